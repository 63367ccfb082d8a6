#pragma once
// The bridge between the UI's named materials and the renderer's material values. A UI graphic names its material
// (a shader name) and may carry its own property values (engine/ui/material_properties.hpp); these turn a
// render::Material into that form and back.
#include <string_view>

#include "engine/render/gl/material.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/material_properties.hpp"

namespace engine {

// Gives `graphic` its own copy of `material`: the graphic names the material's shader and carries its floats,
// colours and arrays. Textures are not carried (a UI graphic names its texture through its sprite).
void setGraphicMaterial(ui::Graphic& graphic, const render::Material& material);

// The material a UI draw uses: the shader named `name` ("UI" when empty or unknown; an unknown name is reported by
// the shader lookup), with `properties` set on it when given.
render::Material graphicMaterial(std::string_view name, const ui::MaterialProperties* properties);

}  // namespace engine
