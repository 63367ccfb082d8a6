#pragma once
// Declaring authored fields. Include this in the .cpp that registers a type, not in headers.
//
//   void registerHumanScriptTypes(engine::TypeRegistry& registry) {
//     engine::registerType<HumanScript>(registry, "HumanScript", [](auto& t) {
//       t.field("runSpeed", &HumanScript::runSpeed);
//       t.field("body", &HumanScript::body);  // Ref<SceneObject>
//     });
//   }
//
// Registration is explicit: each module's registerTypes(TypeRegistry&) is called by the app (and by each test that
// reads files), lower layers first, so a type is known exactly when its module was asked to register it.
//
// Supported field types: bool, integers, float, double, std::string, Vec2/3/4, Quat (JSON: Euler degrees [x,y,z]
// or {"x","y","z","w"}), Color ([r,g,b,a] or "#rrggbb[aa]"), enums (integer, or a name when EnumNames is
// specialised), Ref<T> (a reference resolved by the loader), std::vector and std::array of these, and records
// (plain structs registered with their own fields). Specialise FieldCodec<T> for anything else.
#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/type_info.hpp"
#include "engine/scene/type_of.hpp"

namespace engine {

// Optional names for an enum's values in files: specialise with a static `names` array of {value, "Name"}.
template <class E>
struct EnumNames {
  // Without a specialisation the list is empty, so the enum codec accepts and writes integers
  // only.
  static constexpr std::array<std::pair<E, const char*>, 0> names{};
};

// Left undefined, so a field of an unsupported type fails to compile. Enable lets partial
// specialisations select whole families of types through enable_if; two of them matching the same
// type would be ambiguous, so their conditions must exclude each other.
template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
// These traits choose the container codecs and keep references and containers out of the record
// codec, which would otherwise match them as plain classes.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// Numbers are range-checked against the field's type: a value the field cannot hold (an int beyond 32 bits, a float
// beyond FLT_MAX that would become infinity) is refused like a value of the wrong type.
bool readFloat(const nlohmann::json& j, float& out);
// Expects `out` to point at `count` consecutive floats.
bool readFloats(const nlohmann::json& j, float* out, int count, std::string& error, const char* what);
// The integer in `j` when it fits T (false for non-integers and for values out of T's range).
template <class T>
bool readInteger(const nlohmann::json& j, T& out) {
  // The parser stores non-negative integers as unsigned, and those above the int64 maximum would
  // not survive a read as int64, so the two kinds are fetched separately.
  if (j.is_number_unsigned()) {
    const auto value = j.get<std::uint64_t>();
    // Compares by mathematical value, so 300 is refused for an 8-bit unsigned field instead of
    // wrapping to 44. std::in_range does not accept bool or character types such as char, which
    // therefore cannot be used as T.
    if (!std::in_range<T>(value)) return false;
    out = static_cast<T>(value);
    return true;
  }
  if (!j.is_number_integer()) return false;
  const auto value = j.get<std::int64_t>();
  if (!std::in_range<T>(value)) return false;
  out = static_cast<T>(value);
  return true;
}
// Text for range errors; for an 8-bit unsigned type it reads "integer from 0 to 255".
template <class T>
std::string integerRange() {
  return "integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
         std::to_string(std::numeric_limits<T>::max());
}
bool readColor(const nlohmann::json& j, Color& out, std::string& error);
bool readQuat(const nlohmann::json& j, Quat& out, std::string& error);
Object* resolveAs(Object* resolved, bool wantsSceneObject, bool wantsTransform);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static constexpr const char* name = "bool";
  static bool read(const nlohmann::json& j, bool& v, LoadContext&, std::string& e) {
    // The comma operator sets the error and then returns false; the other codecs use the same
    // form. Numbers are not converted, so 0 and 1 are refused here.
    if (!j.is_boolean()) return e = "bool", false;
    v = j.get<bool>();
    return true;
  }
  static nlohmann::json write(const bool& v, SaveContext*) { return v; }
  static void copy(const bool& s, bool& d, const CloneMap&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr const char* name = "integer";
  static bool read(const nlohmann::json& j, T& v, LoadContext&, std::string& e) {
    // Checked apart from the range so that the message fits the mistake: for an 8-bit unsigned
    // field, 1.5 reports "integer", while 300 reports the range and the value. A number written as
    // 2.0 is a floating-point value to the parser and is refused too.
    if (!j.is_number_integer()) return e = "integer", false;
    if (!detail::readInteger(j, v)) return e = detail::integerRange<T>() + " (" + j.dump() + " is out of range)", false;
    return true;
  }
  static nlohmann::json write(const T& v, SaveContext*) { return v; }
  static void copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr const char* name = "number";
  static bool read(const nlohmann::json& j, T& v, LoadContext&, std::string& e) {
    // Integers pass this test as well, so a file may say 5 for a float field.
    if (!j.is_number()) return e = "number", false;
    if constexpr (std::is_same_v<T, float>) {
      if (!detail::readFloat(j, v))
        return e = "number within the range of float (" + j.dump() + " is out of range)", false;
    } else {
      v = j.get<T>();  // the parser already refuses numbers beyond the range of double
    }
    return true;
  }
  static nlohmann::json write(const T& v, SaveContext*) { return v; }
  static void copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static constexpr const char* name = "string";
  static bool read(const nlohmann::json& j, std::string& v, LoadContext&, std::string& e) {
    if (!j.is_string()) return e = "string", false;
    v = j.get<std::string>();
    return true;
  }
  static nlohmann::json write(const std::string& v, SaveContext*) { return v; }
  static void copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

// Shared by Vec2, Vec3 and Vec4. Reading goes through a pointer to the first component and relies
// on glm storing the components next to each other.
template <int N>
struct VecCodec {
  using V = glm::vec<N, float, glm::defaultp>;
  static constexpr const char* name = N == 2   ? "vector of 2 numbers"
                                      : N == 3 ? "vector of 3 numbers"
                                               : "vector of 4 numbers";
  static bool read(const nlohmann::json& j, V& v, LoadContext&, std::string& e) {
    return detail::readFloats(j, &v[0], N, e, name);
  }
  static nlohmann::json write(const V& v, SaveContext*) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static void copy(const V& s, V& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<Vec2> : VecCodec<2> {};
template <>
struct FieldCodec<Vec3> : VecCodec<3> {};
template <>
struct FieldCodec<Vec4> : VecCodec<4> {};

template <>
struct FieldCodec<Quat> {
  static constexpr const char* name = "rotation (Euler degrees [x, y, z] or {x, y, z, w})";
  static bool read(const nlohmann::json& j, Quat& v, LoadContext&, std::string& e) { return detail::readQuat(j, v, e); }
  // Rotations are written as the four components, whichever form they were read from, so saving
  // involves no conversion to angles. The JSON library makes an object from a braced list of pairs
  // that start with a string.
  static nlohmann::json write(const Quat& v, SaveContext*) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}}; }
  static void copy(const Quat& s, Quat& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Color> {
  static constexpr const char* name = "colour ([r, g, b, a] or \"#rrggbb\")";
  static bool read(const nlohmann::json& j, Color& v, LoadContext&, std::string& e) {
    return detail::readColor(j, v, e);
  }
  // A braced list of plain numbers becomes a JSON array, so a colour read from hex text is saved
  // as four numbers.
  static nlohmann::json write(const Color& v, SaveContext*) { return {v.r, v.g, v.b, v.a}; }
  static void copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const char* name = "enumeration value (integer or name)";
  static bool read(const nlohmann::json& j, E& v, LoadContext&, std::string& e) {
    if (j.is_number_integer()) {
      // Reading into the underlying type catches values the enum cannot store. An integer that
      // fits is accepted even if no enumerator has that value.
      std::underlying_type_t<E> value{};
      if (!detail::readInteger(j, value)) {
        return e = std::string(name) + " (" + j.dump() + " is out of range)", false;
      }
      v = static_cast<E>(value);
      return true;
    }
    if (j.is_string()) {
      // The match is exact and case-sensitive. With an empty name list the loop does nothing, and
      // the string is refused below.
      for (const auto& [value, label] : EnumNames<E>::names) {
        if (j.get<std::string>() == label) {
          v = value;
          return true;
        }
      }
    }
    e = name;
    return false;
  }
  static nlohmann::json write(const E& v, SaveContext*) {
    // The first matching name is used, so if two labels share a value only the earlier is ever
    // written. Values without a name fall through to the integer, which read accepts too.
    for (const auto& [value, label] : EnumNames<E>::names) {
      if (value == v) return label;
    }
    return static_cast<std::int64_t>(v);
  }
  static void copy(const E& s, E& d, const CloneMap&) { d = s; }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr const char* name = "reference";
  static bool read(const nlohmann::json& j, Ref<T>& v, LoadContext& context, std::string& e) {
    // Null is a valid value: it resets the reference to "never assigned" and is not an error.
    if (j.is_null()) {
      v.reset();
      return true;
    }
    std::string why;
    Object* resolved = context.resolveReference(j, why);
    if (!resolved) return e = "reference to " + typeOf<T>().shortName + (why.empty() ? "" : " (" + why + ")"), false;
    T* typed = nullptr;
    // The target need not be of the field's exact kind. A scene object field also accepts a
    // component and takes the object it sits on; a component field also accepts a scene object, or
    // another component, and looks for a T there. Other targets must be a T themselves.
    if constexpr (std::is_same_v<T, SceneObject>) {
      if (auto* c = dynamic_cast<Component*>(resolved)) resolved = &c->sceneObject();
      typed = dynamic_cast<T*>(resolved);
    } else if constexpr (std::is_base_of_v<Component, T>) {
      if (auto* o = dynamic_cast<SceneObject*>(resolved)) {
        typed = o->template getComponent<T>();
      } else if (auto* c = dynamic_cast<Component*>(resolved)) {
        typed = dynamic_cast<T*>(c);
        // Reached when the named component is not a T itself; a sibling on the same scene object
        // then serves.
        if (!typed) typed = c->sceneObject().template getComponent<T>();
      }
    } else {
      typed = dynamic_cast<T*>(resolved);
    }
    // The reference was resolved, but nothing of the wanted type was found; v keeps its old value.
    if (!typed) return e = "reference to " + typeOf<T>().shortName + " (the target has none)", false;
    v = Ref<T>(typed);
    return true;
  }
  static nlohmann::json write(const Ref<T>& v, SaveContext* context) {
    // A destroyed target counts as absent, so it is saved as null and loads as never assigned.
    // Without a save context references cannot be expressed and are written as null too.
    if (!v || !context) return nullptr;
    return context->referenceTo(v.get());
  }
  static void copy(const Ref<T>& s, Ref<T>& d, const CloneMap& map) {
    T* target = s.get();
    if (!target) {
      d = s;  // keeps "destroyed" distinct from "never set"
      return;
    }
    // When the map gives back the same object, the copy keeps pointing at the original target.
    // Otherwise the mapped object is cast to T, and if that fails the copy is left unassigned.
    Object* mapped = map.remap(target);
    d = Ref<T>(mapped == target ? target : dynamic_cast<T*>(mapped));
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<detail::IsVector<T>::value>> {
  using Element = typename T::value_type;
  static constexpr const char* name = "array";
  static bool read(const nlohmann::json& j, T& v, LoadContext& context, std::string& e) {
    if (!j.is_array()) return e = std::string("array of ") + FieldCodec<Element>::name, false;
    // Elements are read into a temporary, so a bad element leaves v as it was. On success the old
    // contents are replaced, not appended to.
    T result;
    result.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      std::string why;
      if (!FieldCodec<Element>::read(j[i], result[i], context, why)) {
        // Adds the position to the element's own message: text in the third place of an integer
        // array gives "array of integer (element 2)".
        return e = "array of " + why + " (element " + std::to_string(i) + ")", false;
      }
    }
    v = std::move(result);
    return true;
  }
  static nlohmann::json write(const T& v, SaveContext* context) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& x : v) a.push_back(FieldCodec<Element>::write(x, context));
    return a;
  }
  static void copy(const T& s, T& d, const CloneMap& map) {
    d.resize(s.size());
    // Copied through the element codec rather than by assigning the vector, so that references
    // inside the elements are remapped.
    for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<Element>::copy(s[i], d[i], map);
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<detail::IsArray<T>::value>> {
  using Element = typename T::value_type;
  static constexpr const char* name = "fixed array";
  static bool read(const nlohmann::json& j, T& v, LoadContext& context, std::string& e) {
    // The length must match exactly; missing elements are not filled in and extra ones are not
    // ignored.
    if (!j.is_array() || j.size() != v.size()) {
      return e = "array of " + std::to_string(v.size()) + " " + FieldCodec<Element>::name, false;
    }
    // Elements are read in place: if element 2 fails, elements 0 and 1 already hold their new
    // values.
    for (std::size_t i = 0; i < v.size(); ++i) {
      std::string why;
      if (!FieldCodec<Element>::read(j[i], v[i], context, why)) return e = why, false;
    }
    return true;
  }
  static nlohmann::json write(const T& v, SaveContext* context) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& x : v) a.push_back(FieldCodec<Element>::write(x, context));
    return a;
  }
  static void copy(const T& s, T& d, const CloneMap& map) {
    for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<Element>::copy(s[i], d[i], map);
  }
};

// Reads and writes a JSON object field by field through a type's registered fields: records and data assets.
bool readFields(const TypeInfo& type, const nlohmann::json& object, void* instance, LoadContext& context,
                std::string& error);
// As with readFields, `instance` must point at an object of the very type that `type` describes,
// because the stored field functions cast the void pointer without a check.
nlohmann::json writeFields(const TypeInfo& type, const void* instance, SaveContext* context);

// Records: plain structs with registered fields.
template <class T>
struct FieldCodec<
    T, std::enable_if_t<std::is_class_v<T> && !std::is_base_of_v<Object, T> && !detail::IsRef<T>::value &&
                        !detail::IsVector<T>::value && !detail::IsArray<T>::value && !std::is_same_v<T, std::string> &&
                        !std::is_same_v<T, Color> && !std::is_same_v<T, Quat> && !std::is_same_v<T, Vec2> &&
                        !std::is_same_v<T, Vec3> && !std::is_same_v<T, Vec4>>> {
  static constexpr const char* name = "object";
  static bool read(const nlohmann::json& j, T& v, LoadContext& context, std::string& e) {
    if (!j.is_object()) return e = "object (" + typeOf<T>().shortName + ")", false;
    return readFields(typeOf<T>(), j, &v, context, e);
  }
  static nlohmann::json write(const T& v, SaveContext* context) { return writeFields(typeOf<T>(), &v, context); }
  static void copy(const T& s, T& d, const CloneMap& map) {
    const auto& fields = typeOf<T>().fields;
    // A record without registered fields is assigned whole, so references inside it are not
    // remapped. Once it has fields, only those are copied, and its other members keep the values
    // the destination already had.
    if (fields.empty()) {
      d = s;
      return;
    }
    for (const FieldInfo& f : fields) f.copy(&s, &d, map);
  }
};

// Collects the fields of one type. Fields of a base class are added with the same call, through the base's member
// pointer (t.field("speed", &Base::speed)), or with inherit<Base>() once the base is registered.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class Owner, class M>
  TypeBuilder& field(std::string name, M Owner::*member) {
    // Owner can be a base of T, since a pointer to an inherited member has the base as its class.
    static_assert(std::is_base_of_v<Owner, T>, "the member must belong to the type or a base");
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldCodec<M>::name;
    // Only the member pointer is captured, so one function serves every instance. The object must
    // arrive as a pointer to T, even for a base's member; the member access then finds the base
    // part.
    f.read = [member](const nlohmann::json& j, void* object, LoadContext& context, std::string& error) {
      return FieldCodec<M>::read(j, static_cast<T*>(object)->*member, context, error);
    };
    f.write = [member](const void* object, SaveContext* context) {
      return FieldCodec<M>::write(static_cast<const T*>(object)->*member, context);
    };
    f.copy = [member](const void* source, void* destination, const CloneMap& map) {
      FieldCodec<M>::copy(static_cast<const T*>(source)->*member, static_cast<T*>(destination)->*member, map);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Copies the base type's registered fields (register the base first).
  template <class Base>
  TypeBuilder& inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    // Takes the base's fields as they stand at this moment; any registered later are not picked
    // up. The order of static initialisation between .cpp files is not specified, so the base has
    // to be registered earlier by some certain means, such as higher up in the same .cpp.
    for (const FieldInfo& baseField : typeOf<Base>().fields) {
      // The copy keeps the name and type name; the three functions are then wrapped, because the
      // base's versions expect a pointer to the Base part.
      FieldInfo f = baseField;
      // Adjust the object pointer from T to Base (matters with multiple inheritance).
      f.read = [inner = baseField.read](const nlohmann::json& j, void* o, LoadContext& c, std::string& e) {
        return inner(j, static_cast<Base*>(static_cast<T*>(o)), c, e);
      };
      f.write = [inner = baseField.write](const void* o, SaveContext* c) {
        return inner(static_cast<const Base*>(static_cast<const T*>(o)), c);
      };
      f.copy = [inner = baseField.copy](const void* s, void* d, const CloneMap& m) {
        inner(static_cast<const Base*>(static_cast<const T*>(s)), static_cast<Base*>(static_cast<T*>(d)), m);
      };
      info_.fields.push_back(std::move(f));
    }
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  TypeInfo& info_;
};

// Registers T under its printed name (namespace dotted, then class) with its fields, and makes the registry find it
// by that name and by its class name. Idempotent: the fields are described once per process.
template <class T, class Describe>
TypeInfo& registerType(TypeRegistry& registry, const std::string& printedName, Describe&& describe) {
  TypeInfo& info = typeOf<T>();
  if (!info.registered) {
    info.registered = true;
    info.name = printedName;
    const auto dot = printedName.rfind('.');
    info.shortName = dot == std::string::npos ? printedName : printedName.substr(dot + 1);
    TypeBuilder<T> builder(info);
    describe(builder);
  }
  registry.add(&info, info.shortName);
  return info;
}

template <class T>
TypeInfo& registerType(TypeRegistry& registry, const std::string& printedName) {
  return registerType<T>(registry, printedName, [](TypeBuilder<T>&) {});
}

}  // namespace engine
