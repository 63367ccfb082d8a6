#pragma once
// Textured quads in world space (decals, markers, gradient glows). The quad lies in the local XY
// plane of world, facing -Z; billboards turn to face each camera instead (keeping world's position
// and scale).
#include "engine/math/color.hpp"
#include "engine/math/types.hpp"
#include "engine/render/gl/handles.hpp"
#include "engine/render/gl/material.hpp"

namespace engine::render {

struct SpriteDraw {
  TextureHandle texture;  // none: white
  Material material{Shader(ShaderKind::Sprite)};
  Mat4 world{1.0f};
  Vec2 size{1.0f, 1.0f};                // metres
  Vec2 pivot{0.5f, 0.5f};               // in the quad, 0..1
  Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1
  Color color = Color::white();
  bool billboard = false;
  int sortingOrder = 0;  // higher draws later (on top); ties go back to front
};

}  // namespace engine::render
