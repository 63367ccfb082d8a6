#pragma once
// A headless world with a PhysicsService and helpers to build colliders and run fixed-step frames.
#include <functional>
#include <string>

#include "engine/physics/components/colliders.hpp"
#include "engine/physics/components/physics_service.hpp"
#include "engine/physics/components/register_types.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace engine::testing {

// Runs a callback in onUpdate: stands for a tween or a game script acting between physics steps.
class FrameHook : public Component {
 public:
  std::function<void()> update;
  void onUpdate() override {
    if (update) update();
  }
};

class PhysicsScene {
 public:
  static constexpr float kStep = 0.02f;

  PhysicsScene() {
    physics_components::registerTypes(TypeRegistry::global());
    world.createEmptyScene("Physics");
  }

  SceneObject& box(const std::string& name, const Vec3& position, const Vec3& size) {
    SceneObject& object = world.createObject(name);
    object.transform().setPosition(position);
    object.addComponent<BoxCollider>().size = size;
    return object;
  }
  // A dynamic box: the Rigidbody is added after the collider, as a scene file would list them.
  Rigidbody& dynamicBox(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.0f)) {
    return box(name, position, size).addComponent<Rigidbody>();
  }
  // A 20 x 20 m floor whose top is at y = 0.
  SceneObject& floor() { return box("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f)); }

  // One frame of one fixed step each.
  void frames(int count) {
    for (int i = 0; i < count; ++i) world.tick(kStep);
  }
  void seconds(float s) { frames(static_cast<int>(s / kStep + 0.5f)); }

  World world;
  PhysicsService& physics{world.service<PhysicsService>()};
};

}  // namespace engine::testing
