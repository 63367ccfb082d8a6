#pragma once
// The widget fixture plus a live input state installed as CurrentInput, fed together with the event system the
// way the host feeds them: every pointer change goes to the input first, then to the UI.
#include <functional>
#include <vector>

#include "engine/input/current_input.hpp"
#include "engine/input/input.hpp"
#include "widget_fixture.hpp"

namespace widgettest {

class PointerTest : public WidgetTest {
 protected:
  PointerTest() {
    input.setScreenSize(Vec2(kScreenWidth, kScreenHeight));
    CurrentInput::install(&input);
  }
  ~PointerTest() override { CurrentInput::install(nullptr); }

  // One frame: the input frame begins, the frame's pointer and key events arrive, then the world ticks.
  void frame(double dt = kFrame) {
    input.beginFrame(static_cast<float>(dt));
    for (const auto& event : pending) event();
    pending.clear();
    world.tick(dt);
  }
  // Screen pixels.
  void pressAt(Vec2 p) {
    pending.push_back([this, p] {
      input.onPointerDown(0, p);
      events->processPointer({0, p, PointerPhase::Down});
    });
  }
  void moveTo(Vec2 p) {
    pending.push_back([this, p] {
      input.onPointerMove(0, p);
      events->processPointer({0, p, PointerPhase::Move});
    });
  }
  void releaseAt(Vec2 p) {
    pending.push_back([this, p] {
      input.onPointerUp(0, p);
      events->processPointer({0, p, PointerPhase::Up});
    });
  }
  void key(Key k, bool down) {
    pending.push_back([this, k, down] { down ? input.onKeyDown(k) : input.onKeyUp(k); });
  }

  Input input;
  std::vector<std::function<void()>> pending;
};

}  // namespace widgettest
