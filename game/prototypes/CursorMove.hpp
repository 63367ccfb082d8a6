#pragma once
// CursorMove: a cursor image that follows the pointer. Every frame it sits at (pointer x + x, pointer y - y, 0)
// in screen pixels, turns 40 degrees about Z while the primary pointer is held (0 otherwise), and takes colour
// c[1] while the space key is held, c[0] otherwise. With fewer than two colours, or no image widget on its object,
// that is reported once; a single colour then serves for both (the space key changes nothing), and without a
// colour or an image the colouring is skipped.
#include <vector>

#include "engine/math/color.hpp"
#include "engine/scene/component.hpp"

class CursorMove : public engine::Component {
 public:
  float x = 0.0f;
  float y = 0.0f;
  std::vector<engine::Color> c;  // 0: normal; 1: while the space key is held

  void onUpdate() override;

 private:
  void colour(bool spaceHeld);
  bool reportedColours_ = false;
};
