/*
 * Converts between a render::Material and the shader name and property values a UI graphic stores,
 * so that a material given to a graphic can be rebuilt when it is drawn.
 */
#include "engine/render/components/ui_material.hpp"

#include <optional>
#include <string>
#include <utility>

namespace engine {

// The values are copied, so later changes to the material do not reach the graphic until this is
// called again.
void setGraphicMaterial(ui::Graphic& graphic, const render::Material& material) {
  const render::Material::Data& data = material.data();
  ui::MaterialProperties properties;
  properties.floats.insert(data.floats.begin(), data.floats.end());
  properties.colors.insert(data.colors.begin(), data.colors.end());
  properties.floatArrays.insert(data.floatArrays.begin(), data.floatArrays.end());
  properties.colorArrays.insert(data.colorArrays.begin(), data.colorArrays.end());
  graphic.setMaterial(std::string(material.shader().name()));
  graphic.setMaterialProperties(std::move(properties));
}

render::Material graphicMaterial(std::string_view name, const ui::MaterialProperties* properties) {
  std::optional<render::Material> made;
  // An empty name skips the lookup and goes straight to the UI shader.
  if (!name.empty()) made = render::Material::create(name);
  render::Material material = made ? *made : render::Material(render::Shader(render::ShaderKind::UI));
  if (!properties) return material;
  // Properties are written over the new material's values; whatever they do not name keeps its
  // initial value.
  for (const auto& [key, value] : properties->floats) material.setFloat(key, value);
  for (const auto& [key, value] : properties->colors) material.setColor(key, value);
  for (const auto& [key, values] : properties->floatArrays) material.setFloatArray(key, values);
  for (const auto& [key, values] : properties->colorArrays) material.setColorArray(key, values);
  return material;
}

}  // namespace engine
