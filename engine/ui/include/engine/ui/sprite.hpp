#pragma once
// Sprite: which part of which texture an image shows. A plain value authored inline; the renderer looks the
// texture up by name.
#include <string>

#include "engine/math/types.hpp"

namespace engine::ui {

struct Sprite {
  std::string texture;              // texture name; empty: plain white (the image's colour alone)
  Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 with v0 on the lower edge

  bool empty() const { return texture.empty(); }
  friend bool operator==(const Sprite&, const Sprite&) = default;

  template <class Fields>
  static void describe(Fields& t) {
    t.field("texture", &Sprite::texture);
    t.field("uv", &Sprite::uv);
  }
};

}  // namespace engine::ui
