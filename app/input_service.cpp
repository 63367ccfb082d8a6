/*
 * Passes pointer and screen changes both to the game's input state and to the current world's UI.
 * Services form a stack through previous_: construction makes the new one the source that the game
 * reads, and destruction puts the earlier one back.
 */
#include "input_service.hpp"

#include "engine/input/current_input.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/event_system.hpp"

namespace app {
namespace {
InputService*& slot() {
  static InputService* current = nullptr;
  return current;
}
}  // namespace

InputService::InputService() : previous_(slot()) {
  slot() = this;
  PointerSource::install(&pointer_);
  engine::installInput(&input_);
}

// Nested services must be destroyed in the reverse order of their creation, or an older one would
// be installed over one still in use. With none before it, both sources become null.
InputService::~InputService() {
  PointerSource::install(previous_ ? &previous_->pointer_ : nullptr);
  engine::installInput(previous_ ? &previous_->input_ : nullptr);
  slot() = previous_;
}

InputService* InputService::current() { return slot(); }

namespace {
void toUi(int id, engine::Vec2 position, engine::ui::PointerPhase phase) {
  // Without a current world only the input state gets the event.
  if (engine::World* world = engine::World::current()) {
    engine::ui::UiEventSystem::ensure(*world).processPointer(engine::ui::UiPointerEvent{id, position, phase});
  }
}
}  // namespace

void InputService::pointerDown(int id, engine::Vec2 position) {
  input_.onPointerDown(id, position);
  toUi(id, position, engine::ui::PointerPhase::Down);
}
void InputService::pointerMove(int id, engine::Vec2 position) {
  input_.onPointerMove(id, position);
  toUi(id, position, engine::ui::PointerPhase::Move);
}
void InputService::pointerUp(int id, engine::Vec2 position) {
  input_.onPointerUp(id, position);
  toUi(id, position, engine::ui::PointerPhase::Up);
}

void InputService::setScreen(int width, int height) {
  input_.setScreenSize(engine::Vec2(static_cast<float>(width), static_cast<float>(height)));
  if (engine::World* world = engine::World::current()) {
    // Read after the input state has been given the new size, since the UI gets its area from
    // there.
    const auto area = input_.safeArea();
    engine::ui::UiEventSystem::ensure(*world).setScreen(width, height,
                                                        engine::ui::Rect{area.x, area.y, area.width, area.height});
  }
}

}  // namespace app
