#include "engine/ui/input_phase.hpp"

#include "engine/scene/transform.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/joystick.hpp"

namespace engine::ui {
namespace {

PointerPhase phaseOf(InputEventKind kind) {
  switch (kind) {
    case InputEventKind::PointerDown: return PointerPhase::Down;
    case InputEventKind::PointerUp: return PointerPhase::Up;
    default: return PointerPhase::Move;
  }
}

// A press on the joystick (or anything inside it) steers the game, so the UI does not keep it.
bool takenByUi(SceneObject* landed) {
  for (Transform* t = landed ? &landed->transform() : nullptr; t; t = t->parent()) {
    if (t->sceneObject().getComponent<Joystick>()) return false;
  }
  return landed != nullptr;
}

}  // namespace

void InputPhase::applyScreen(World& world, const Input& input) {
  const ScreenRect area = input.safeArea();
  const Vec2 size = input.screenSize();
  UiEventSystem::ensure(world).setScreen(static_cast<int>(size.x), static_cast<int>(size.y),
                                         Rect{area.x, area.y, area.width, area.height});
}

void InputPhase::input() {
  input_.beginFrame(world_.time().realFrameTime);
  input_.takeQueued(applied_);
  UiEventSystem* ui = UiEventSystem::find(world_);
  for (const InputEvent& e : applied_) {
    input_.apply(e);
    if (e.kind == InputEventKind::Screen) {
      applyScreen(world_, input_);
      ui = UiEventSystem::find(world_);
    } else if (e.kind == InputEventKind::FocusLost && ui) {
      // Everything held was let go: the UI hears of it as a cancel (no clicks).
      for (int i = 0; i < input_.touchCount(); ++i) {
        const Touch& t = input_.touch(i);
        if (t.phase == TouchPhase::Ended && ui->isPointerDown(t.id)) {
          ui->processPointer(UiPointerEvent{t.id, t.position, PointerPhase::Cancel});
        }
      }
    } else if (e.isPointer() && ui) {
      const Ref<SceneObject> landed = ui->processPointer(UiPointerEvent{e.id, e.position, phaseOf(e.kind)});
      if (e.kind == InputEventKind::PointerDown && takenByUi(landed.get())) input_.markPointerOnUi(e.id);
      // A handler may have destroyed the event system.
      ui = UiEventSystem::find(world_);
    }
  }
}

}  // namespace engine::ui
