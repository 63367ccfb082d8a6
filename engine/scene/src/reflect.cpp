/*
 * Moves authored fields between JSON and C++ instances. readFields and writeFields walk a
 * TypeInfo's field list and call the read and write functions of each field. The detail readers
 * parse floats, colors and rotations. On failure they return false, and those that take an error
 * string put the expected form in it, which readFields turns into a message naming the field.
 */
#include "engine/scene/reflect.hpp"

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace engine {
namespace detail {

bool readFloat(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  const auto value = j.get<double>();
  // The range is checked on the double, because narrowing a value beyond FLT_MAX to float is
  // undefined. 1e39 is refused here, while 0.1 passes and is merely rounded.
  if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) return false;
  out = static_cast<float>(value);
  return true;
}

bool readFloats(const nlohmann::json& j, float* out, int count, std::string& error, const char* what) {
  // The comma expression sets the error and then yields false as the return value.
  if (!j.is_array() || static_cast<int>(j.size()) != count) return error = what, false;
  for (int i = 0; i < count; ++i) {
    const nlohmann::json& element = j[static_cast<std::size_t>(i)];
    if (!element.is_number()) return error = what, false;
    // Elements before the bad one have already been written, so `out` may be partly changed when
    // this returns false.
    if (!readFloat(element, out[i])) {
      return error = std::string(what) + " within the range of float (" + element.dump() + " is out of range)", false;
    }
  }
  return true;
}

bool readColor(const nlohmann::json& j, Color& out, std::string& error) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length is tested as well because sscanf ignores trailing text. "#ff8000" has 7
    // characters and gives 255, 128, 0 with alpha left at 255, so the color is about (1, 0.5, 0,
    // 1).
    const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
                    (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
    if (!ok) return error = FieldCodec<Color>::name, false;
    out = Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // An array of three leaves alpha at 1. Unlike the hex form, array values are taken as they
    // are: neither divided by 255 nor clamped.
    float v[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return error = FieldCodec<Color>::name, false;
      if (!readFloat(j[i], v[i])) {
        return error = std::string(FieldCodec<Color>::name) + " within the range of float (" + j[i].dump() +
                       " is out of range)",
               false;
      }
    }
    out = Color{v[0], v[1], v[2], v[3]};
    return true;
  }
  return error = FieldCodec<Color>::name, false;
}

bool readQuat(const nlohmann::json& j, Quat& out, std::string& error) {
  if (j.is_array() && j.size() == 3) {
    float e[3];
    // Read into a local array first, so a failure leaves `out` untouched.
    if (!readFloats(j, e, 3, error, FieldCodec<Quat>::name)) return false;
    out = quaternion::fromEuler(e[0], e[1], e[2]);
    return true;
  }
  if (j.is_object() && j.contains("x") && j.contains("y") && j.contains("z") && j.contains("w") && j["x"].is_number() &&
      j["y"].is_number() && j["z"].is_number() && j["w"].is_number()) {
    float x = 0, y = 0, z = 0, w = 0;
    if (!readFloat(j["x"], x) || !readFloat(j["y"], y) || !readFloat(j["z"], z) || !readFloat(j["w"], w)) {
      return error = std::string(FieldCodec<Quat>::name) + " within the range of float", false;
    }
    // Authored components need not have unit length; they are normalized before being stored.
    out = quaternion::normalize(quat(x, y, z, w));
    return true;
  }
  return error = FieldCodec<Quat>::name, false;
}

}  // namespace detail

bool readFields(const TypeInfo& type, const nlohmann::json& object, void* instance, LoadContext& context,
                std::string& error) {
  // Members the type does not declare are ignored; fields the JSON does not name keep their values.
  for (const FieldInfo& field : type.fields) {
    auto it = object.find(field.name);
    if (it == object.end()) continue;
    std::string why;
    // Stops at the first bad field. Fields read before it keep their new values, so a failed read
    // can leave the instance partly updated.
    if (!field.read(*it, instance, context, why)) {
      error = "field '" + field.name + "': expected " + why;
      return false;
    }
  }
  return true;
}

nlohmann::json writeFields(const TypeInfo& type, const void* instance, SaveContext* context) {
  // Starts as an object so that a type without fields is written as {} and not null.
  nlohmann::json out = nlohmann::json::object();
  for (const FieldInfo& field : type.fields) out[field.name] = field.write(instance, context);
  return out;
}

}  // namespace engine
