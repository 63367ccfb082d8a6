#pragma once
// RectClip: clips the drawing and the raycasts of everything below its object to its rectangle (the screen bounds
// of its corners). Nested clips intersect.
#include "engine/scene/component.hpp"

namespace engine::ui {

class RectClip final : public Component {
 public:
  void onCreate() override;

  template <class Fields>
  static void describe(Fields&) {}
};

}  // namespace engine::ui
