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
  // Screen pixels; pointer 0 is the mouse, fingers are 1 and up.
  void pressAt(Vec2 p, int id = 0) {
    pending.push_back([this, p, id] {
      input.onPointerDown(id, p);
      events->processPointer({id, p, PointerPhase::Down});
    });
  }
  void moveTo(Vec2 p, int id = 0) {
    pending.push_back([this, p, id] {
      input.onPointerMove(id, p);
      events->processPointer({id, p, PointerPhase::Move});
    });
  }
  void releaseAt(Vec2 p, int id = 0) {
    pending.push_back([this, p, id] {
      input.onPointerUp(id, p);
      events->processPointer({id, p, PointerPhase::Up});
    });
  }
  void key(Key k, bool down) {
    pending.push_back([this, k, down] { down ? input.onKeyDown(k) : input.onKeyUp(k); });
  }

  Input input;
  std::vector<std::function<void()>> pending;
};

}  // namespace widgettest
