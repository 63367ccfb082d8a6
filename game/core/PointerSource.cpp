/*
 * Keeps the one process-wide pointer source that current() hands out, falling back to a fixed
 * no-input object while none is installed.
 */
#include "game/core/PointerSource.hpp"

namespace {

class NoPointer : public PointerSource {
 public:
  bool pointerDown() const override { return false; }
  bool pointerHeld() const override { return false; }
  bool pointerUp() const override { return false; }
  engine::Vec2 pointerPosition() const override { return engine::Vec2(0.0f); }
  float screenWidth() const override { return 1080.0f; }
};

// Built on first use, so current() does not depend on static initialisation order.
NoPointer& standIn() {
  static NoPointer source;
  return source;
}

PointerSource* installed = nullptr;

}  // namespace

PointerSource& PointerSource::current() { return installed ? *installed : standIn(); }

void PointerSource::install(PointerSource* source) { installed = source; }
