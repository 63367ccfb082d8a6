/*
 * Eases an object towards the place in the world that the pointer indicates. Each update stores
 * the pointer, settles the depth in overrideZValue, and then compares the pointer's height with
 * the screen limit to decide whether to glide. worldPoint combines the stored pointer and depth
 * for both glide and InstantMove, so readPointer has to run before either gives a current result.
 */
#include "game/prototypes/MoveWithMouse.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/current_input.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "game/type_registration.hpp"

namespace {
constexpr float kRayLength = 1000.0f;
}

void MoveWithMouse::readPointer() {
  m_v3MousePosition = engine::Vec3(engine::CurrentInput::get().pointerPosition(), 0.0f);
}

bool MoveWithMouse::worldPoint(engine::Vec3& point) {
  engine::Camera* camera = cameraRef.get();
  if (!camera) {
    if (!reportedMissingCamera_) {
      reportedMissingCamera_ = true;
      engine::log::error("MoveWithMouse '" + sceneObject().name() + "' has no camera: it stays where it is");
    }
    return false;
  }
  // A camera at z = -10 and a plane at z = 2 give a depth of 12. The absolute value keeps the
  // depth positive on whichever side of the plane the camera stands.
  const float depth = std::abs(camera->transform().position().z - overrideZValue);
  point = camera->screenToWorldPoint(engine::Vec3(m_v3MousePosition.x, m_v3MousePosition.y, depth),
                                     engine::CurrentInput::get().screenSize());
  return true;
}

void MoveWithMouse::onStart() {
  readPointer();
  glide();
}

void MoveWithMouse::onUpdate() {
  readPointer();
  if (overrideTargetZ) {
    engine::Transform* target = overrideTargetZValue.get();
    engine::Camera* camera = cameraRef.get();
    if (!target) {
      if (!reportedMissingTarget_) {
        reportedMissingTarget_ = true;
        engine::log::error("MoveWithMouse '" + sceneObject().name() + "' has no target for its depth ray");
      }
    } else if (camera) {
      const engine::render::Ray ray =
          camera->screenPointToRay(engine::Vec2(m_v3MousePosition), engine::CurrentInput::get().screenSize());
      // The mask has a single bit: layer 3 gives 8. The ray can therefore hit other objects on the
      // target's layer too, not just the target.
      const int layerMask = 1 << target->sceneObject().layer();
      if (auto hit = engine::Physics::raycast(ray.origin, ray.direction, kRayLength, layerMask)) {
        overrideZValue = hit->point.z;
      }
    }
  } else if (!overrideZ) {
    overrideZValue = transform().position().z;
  }
  // A screenLimit of 0.25 on a screen 1080 high asks for a pointer y above 270. A pointer exactly
  // on the limit counts as outside.
  const float limit = screenLimit * engine::CurrentInput::get().screenSize().y;
  if (m_v3MousePosition.y > limit) {
    isInScreenLimit = true;
    if (hideIfOffLimit) showObject(true);
    glide();
  } else {
    isInScreenLimit = false;
    if (hideIfOffLimit) showObject(false);
  }
}

void MoveWithMouse::glide() {
  engine::Vec3 point;
  if (!worldPoint(point)) return;
  // With speedMove 10, a frame of 0.016 s closes 16% of the gap and one of 0.1 s or longer closes
  // all of it. Without the upper bound a long frame would carry the object past the point.
  const float factor = std::clamp(speedMove * engine::Time::frameTime(), 0.0f, 1.0f);
  const engine::Vec3 position = transform().position();
  transform().setPosition(position + (point + offset - position) * factor);
}

// Works from the pointer and depth stored last and refreshes neither, so a call between updates
// uses the values of the latest one.
void MoveWithMouse::InstantMove() {
  engine::Vec3 point;
  if (worldPoint(point)) transform().setPosition(point + offset);
}

void MoveWithMouse::showObject(bool shown) {
  if (engine::SceneObject* object = objectToHide.get()) object->setActive(shown);
}

void game::detail::registerMoveWithMouseTypes(engine::TypeRegistry& registry) {
  engine::registerType<MoveWithMouse>(registry, "MoveWithMouse", [](auto& t) {
    t.field("cameraRef", &MoveWithMouse::cameraRef);
    t.field("speedMove", &MoveWithMouse::speedMove);
    t.field("offset", &MoveWithMouse::offset);
    t.field("screenLimit", &MoveWithMouse::screenLimit);
    t.field("hideIfOffLimit", &MoveWithMouse::hideIfOffLimit);
    t.field("objectToHide", &MoveWithMouse::objectToHide);
    t.field("overrideZ", &MoveWithMouse::overrideZ);
    t.field("overrideZValue", &MoveWithMouse::overrideZValue);
    t.field("overrideTargetZ", &MoveWithMouse::overrideTargetZ);
    t.field("overrideTargetZValue", &MoveWithMouse::overrideTargetZValue);
  });
}
