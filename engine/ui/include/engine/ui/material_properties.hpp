#pragma once
// Material values a graphic carries beside its material name: the uniforms the named shader reads (a gradient's
// colour and alpha keys, say), set at run time on one graphic only. The UI module draws nothing itself, so it keeps
// them as plain named values; the renderer's side builds the material from the graphic's material name and sets
// these on it. Arrays follow the shaders' limits (the renderer keeps the first 8 entries).
#include <map>
#include <string>
#include <vector>

#include "engine/math/color.hpp"

namespace engine::ui {

struct MaterialProperties {
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, Color, std::less<>> colors;
  std::map<std::string, std::vector<float>, std::less<>> floatArrays;
  std::map<std::string, std::vector<Color>, std::less<>> colorArrays;
  friend bool operator==(const MaterialProperties&, const MaterialProperties&) = default;
};

}  // namespace engine::ui
