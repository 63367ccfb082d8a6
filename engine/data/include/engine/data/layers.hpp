#pragma once
// Named layers 0..31. "Default" is 0; scenes may name more ("layers": {"Ground": 8} at the top of a scene file).
#include <string>

namespace engine::layers {

int nameToLayer(const std::string& name);  // -1 when unknown
std::string layerToName(int layer);        // "" when unnamed
void define(const std::string& name, int layer);
// A mask with the bits of the named layers.
unsigned mask(std::initializer_list<const char*> names);

}  // namespace engine::layers
