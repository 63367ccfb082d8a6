#pragma once
// Handles to GPU resources owned by the Renderer (engine/core/handle.hpp). A handle to a destroyed resource stays
// safe to pass around and reads as absent (the renderer falls back to a white texture, or skips the draw with one
// error log).
#include "engine/core/handle.hpp"

namespace engine::render {

using MeshHandle = Handle<struct MeshTag>;
using TextureHandle = Handle<struct TextureTag>;

}  // namespace engine::render
