#pragma once
// What a colour tween works on: any component that has a colour to tint (a renderer, a UI image, a light)
// implements this, and the authored tween finds it on its scene object. The tween module knows no renderer.
#include "engine/math/color.hpp"

namespace engine::tween {

class ColorTweenTarget {
 public:
  virtual ~ColorTweenTarget() = default;
  virtual Color tweenColor() const = 0;
  virtual void setTweenColor(const Color& color) = 0;

 protected:
  ColorTweenTarget() = default;
  ColorTweenTarget(const ColorTweenTarget&) = default;
  ColorTweenTarget& operator=(const ColorTweenTarget&) = default;
};

}  // namespace engine::tween
