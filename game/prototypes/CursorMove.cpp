/*
 * Places, tilts and colours a cursor image from the current input on each frame. Position and tilt
 * are applied before the colouring and do not depend on it, so a cursor whose colours are not set
 * up still follows the pointer.
 */
#include "game/prototypes/CursorMove.hpp"

#include "engine/input/current_input.hpp"
#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/image.hpp"
#include "game/type_registration.hpp"
#include "game/vorlan/utilities/TransformExtensions.hpp"

namespace {
constexpr float kPressedTilt = 40.0f;  // degrees about Z while the pointer is held
}

void CursorMove::onUpdate() {
  const engine::Input& input = engine::CurrentInput::get();
  const engine::Vec2 pointer = input.pointerPosition();
  // The offsets have opposite signs: with x = 10 and y = 20, a pointer at (100, 200) puts the
  // cursor at (110, 180).
  transform().setPosition(engine::Vec3(pointer.x + x, pointer.y - y, 0.0f));
  TransformExtensions::setRotZ(transform(), input.pointerHeld() ? kPressedTilt : 0.0f);
  colour(input.keyHeld(engine::Key::Space));
}

void CursorMove::colour(bool spaceHeld) {
  auto* image = sceneObject().getComponent<engine::ui::Image>();
  // Must precede the indexing below, which reads c[1] while space is held. The flag limits the
  // warning to one per component, although this runs every frame.
  if (c.size() < 2 || !image) {
    if (!reportedColours_) {
      reportedColours_ = true;
      engine::log::warning("CursorMove '" + sceneObject().name() + "': " +
                           (image ? "needs two colours in c (has " + std::to_string(c.size()) + ")"
                                  : std::string("no image widget to colour")) +
                           "; the cursor keeps its colour");
    }
    return;
  }
  image->setColor(c[spaceHeld ? 1 : 0]);
}

void game::detail::registerCursorMoveTypes(engine::TypeRegistry& registry) {
  engine::registerType<CursorMove>(registry, "CursorMove", [](auto& t) {
    t.field("x", &CursorMove::x);
    t.field("y", &CursorMove::y);
    t.field("c", &CursorMove::c);
  });
}
