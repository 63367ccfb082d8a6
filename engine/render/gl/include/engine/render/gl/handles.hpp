#pragma once
// Handles to GPU resources owned by the Renderer: an index plus a generation, zero as none. A handle
// to a destroyed resource stays safe to pass around and reads as absent (the renderer falls back to
// a white texture, or skips the draw with one error log).
#include <cstdint>

namespace engine::render {

template <typename Tag>
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: none

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const Handle&, const Handle&) = default;
};

using MeshHandle = Handle<struct MeshTag>;
using TextureHandle = Handle<struct TextureTag>;

}  // namespace engine::render
