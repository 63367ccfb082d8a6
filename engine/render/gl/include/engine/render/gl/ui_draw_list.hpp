#pragma once
// 2D draw lists for the UI, in screen pixels with y up (origin bottom-left): textured, coloured
// triangles in submission order, each run with a texture, an optional clip rectangle and a material
// ("UI" by default; the gradient shaders work too). Consecutive triangles with the same state
// share one draw call. The UI module emits widgets (images, fills, text) into these.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/types.hpp"
#include "engine/render/gl/handles.hpp"
#include "engine/render/gl/material.hpp"

namespace engine::render {

struct UiRect {
  float x = 0.0f;  // left
  float y = 0.0f;  // bottom
  float width = 0.0f;
  float height = 0.0f;
  float right() const { return x + width; }
  float top() const { return y + height; }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

struct UiDrawState {
  TextureHandle texture;             // none: white
  std::optional<UiRect> clip;        // pixels; none: unclipped
  std::optional<Material> material;  // none: "UI"
};

class UiDrawList {
 public:
  struct Command {
    UiDrawState state;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
  };

  // indices refer to the given vertices (0-based) and are rebased into the list.
  void addTriangles(std::span<const UiVertex> vertices, std::span<const std::uint32_t> indices,
                    const UiDrawState& state = {});
  // An axis-aligned quad; uv is (u0, v0, u1, v1) with v0 at the bottom edge.
  void addQuad(const UiRect& rect, const Color& color, const UiDrawState& state = {},
               const Vec4& uv = Vec4(0.0f, 0.0f, 1.0f, 1.0f));
  // An image filled horizontally from the left by amount (0..1): the quad and its uvs are cut.
  void addHorizontalFill(const UiRect& rect, float amount, const Color& color, const UiDrawState& state = {});
  // An image filled radially (a pie), clockwise from the top, by amount (0..1).
  void addRadialFill(const UiRect& rect, float amount, const Color& color, const UiDrawState& state = {});
  void clear();

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<Command>& commands() const { return commands_; }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Command> commands_;
};

}  // namespace engine::render
