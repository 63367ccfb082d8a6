/*
 * Keeps one process-wide table of 32 layer names, indexed by layer number, and converts between
 * names, numbers and bit masks. A name set through define() is seen by the lookups that follow.
 */
#include "engine/data/layers.hpp"

#include <array>

namespace engine::layers {
namespace {
std::array<std::string, 32>& names() {
  static std::array<std::string, 32> table = [] {
    std::array<std::string, 32> t{};
    t[0] = "Default";
    t[5] = "UI";
    return t;
  }();
  return table;
}
}  // namespace

int nameToLayer(const std::string& name) {
  const auto& t = names();
  for (int i = 0; i < 32; ++i) {
    if (!name.empty() && t[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string layerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  return names()[static_cast<std::size_t>(layer)];
}

void define(const std::string& name, int layer) {
  if (layer < 0 || layer >= 32) return;
  names()[static_cast<std::size_t>(layer)] = name;
}

// Names that match no layer are skipped: {"Default", "UI"} gives 1 | 32 = 33 with the initial
// table.
unsigned mask(std::initializer_list<const char*> layerNames) {
  unsigned m = 0;
  for (const char* n : layerNames) {
    const int layer = nameToLayer(n);
    if (layer >= 0) m |= 1u << layer;
  }
  return m;
}

}  // namespace engine::layers
