#pragma once
// Layer masks: bit n stands for layer n (0 to 31).
#include <cstdint>

class LayerMaskExtensions {
 public:
  LayerMaskExtensions() = delete;

  static bool Contains(std::uint32_t mask, int layer) { return mask == (mask | (1u << layer)); }
};
