/*
 * Stores a material as a shader plus named values, kept in maps inside storage that several
 * Material instances can share. Setters go through mutableData(), which gives an instance its own
 * storage first if another still uses the current one, while getters only look names up. A name
 * that was not set comes back as nullopt, an empty span or a default handle, so the caller picks
 * the fallback.
 */
#include "engine/render/gl/material.hpp"

#include "engine/log/log.hpp"

namespace engine::render {

namespace {

// Gives a pointer into the map, or null for an absent name, so lookups by string_view need no
// second search.
template <typename Map>
auto* findIn(const Map& map, std::string_view name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

// Keeps the first kMaxGradientKeys entries in order and drops the rest with a warning; a shorter
// array passes through unchanged.
template <typename T>
std::vector<T> limitKeys(std::string_view name, std::vector<T> values) {
  if (values.size() > static_cast<std::size_t>(kMaxGradientKeys)) {
    log::warning("Material: '" + std::string(name) + "' has " + std::to_string(values.size()) +
                 " entries; the shaders read the first 8");
    values.resize(kMaxGradientKeys);
  }
  return values;
}

}  // namespace

Material::Material() : Material(Shader(ShaderKind::Lit)) {}

Material::Material(Shader shader, const Color& color) : data_(std::make_shared<Data>()) {
  data_->shader = shader;
  data_->colors.emplace("_Color", color);
}

std::optional<Material> Material::create(std::string_view shaderName) {
  // This name yields the Lit shader with _GroundTint at 1, and it is tested before the library is
  // asked.
  if (shaderName == "Lit/Ground") {
    Material ground{Shader(ShaderKind::Lit)};
    ground.setFloat("_GroundTint", 1.0f);
    return ground;
  }
  auto shader = ShaderLibrary::find(shaderName);
  if (!shader) return std::nullopt;
  return Material(*shader);
}

// Setters must write through here: the renderer queues material copies, so a value changed after a
// submit goes to fresh storage and the queued draw keeps the old one.
Material::Data& Material::mutableData() {
  // Copy on write: another instance still reading this storage keeps its own values.
  if (data_.use_count() > 1) data_ = std::make_shared<Data>(*data_);
  return *data_;
}

Shader Material::shader() const { return data_->shader; }
void Material::setShader(Shader shader) { mutableData().shader = shader; }
Color Material::color() const { return getColor("_Color").value_or(Color::white()); }
void Material::setColor(const Color& color) { setColor("_Color", color); }

void Material::setFloat(std::string_view name, float value) { mutableData().floats[std::string(name)] = value; }
void Material::setColor(std::string_view name, const Color& value) { mutableData().colors[std::string(name)] = value; }
// Vectors live in the colour map, x as r through w as a, so a colour set under the same name
// replaces the vector.
void Material::setVector(std::string_view name, const Vec4& value) {
  setColor(name, Color{value.x, value.y, value.z, value.w});
}
void Material::setFloatArray(std::string_view name, std::vector<float> values) {
  mutableData().floatArrays[std::string(name)] = limitKeys(name, std::move(values));
}
void Material::setColorArray(std::string_view name, std::vector<Color> values) {
  mutableData().colorArrays[std::string(name)] = limitKeys(name, std::move(values));
}
void Material::setTexture(std::string_view name, TextureHandle texture) {
  mutableData().textures[std::string(name)] = texture;
}

std::optional<float> Material::getFloat(std::string_view name) const {
  if (const float* v = findIn(data_->floats, name)) return *v;
  return std::nullopt;
}
std::optional<Color> Material::getColor(std::string_view name) const {
  if (const Color* v = findIn(data_->colors, name)) return *v;
  return std::nullopt;
}
// The span points into this material's storage, so setting the same name again can invalidate it.
std::span<const float> Material::getFloatArray(std::string_view name) const {
  if (const auto* v = findIn(data_->floatArrays, name)) return *v;
  return {};
}
std::span<const Color> Material::getColorArray(std::string_view name) const {
  if (const auto* v = findIn(data_->colorArrays, name)) return *v;
  return {};
}
TextureHandle Material::getTexture(std::string_view name) const {
  if (const TextureHandle* v = findIn(data_->textures, name)) return *v;
  return {};
}
bool Material::hasProperty(std::string_view name) const {
  return findIn(data_->floats, name) || findIn(data_->colors, name) || findIn(data_->floatArrays, name) ||
         findIn(data_->colorArrays, name) || findIn(data_->textures, name);
}

}  // namespace engine::render
