#pragma once
// Geometry of a filled image: the part of its rectangle that a fill amount uncovers, as triangles.
//
// | method     | origins (value: where the fill starts)                    | shape                                  |
// |------------|-----------------------------------------------------------|----------------------------------------|
// | Horizontal | 0 left, 1 right                                           | a strip amount x width wide            |
// | Vertical   | 0 bottom, 1 top                                           | a strip amount x height high           |
// | Radial90   | 0 lower left, 1 upper left, 2 upper right, 3 lower right  | sector round that corner, amount x 90  |
// | Radial180  | 0 bottom, 1 left, 2 top, 3 right                          | sector round that edge's middle, x 180 |
// | Radial360  | 0 bottom, 1 right, 2 top, 3 left                          | sector round the centre, x 360         |
//
// Radial sectors start along the origin edge (Radial90, Radial180) or at the middle of the origin edge (Radial360)
// and sweep clockwise on the screen when `clockwise` is set. Angles are measured in the rectangle normalised to a
// unit square, so a Radial360 fill of 1/8 always reaches a corner. An amount of 0 or NaN uncovers nothing; an origin
// outside the method's range counts as 0.
#include "engine/ui/rect.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine::ui {

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

struct FillSettings {
  FillMethod method = FillMethod::Radial360;
  int origin = 0;
  float amount = 1.0f;  // 0..1
  bool clockwise = true;
};

// Appends the uncovered part of `rect` to `mesh`; uvs map `rect` onto the uv rectangle (u0, v0, u1, v1).
void appendFill(UiMesh& mesh, const Rect& rect, const Vec4& uv, const Color& color, const FillSettings& fill);

}  // namespace engine::ui
