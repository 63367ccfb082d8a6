#pragma once
// Physics: static access to the simulation of the current world (World::current()) through its PhysicsService.
// Without a world or a service the calls log an error; gravity() then reads the default and raycast misses.
#include <limits>
#include <optional>

#include "engine/math/types.hpp"
#include "engine/scene/object.hpp"

namespace engine {

class SceneObject;
class Collider;
class Rigidbody;
class CharacterController;

struct RaycastHit {
  Vec3 point{0.0f, 0.0f, 0.0f};
  // Unit length, facing the ray's origin.
  Vec3 normal{0.0f, 1.0f, 0.0f};
  // Metres from the origin along the ray.
  float distance = 0.0f;
  // The object whose shape was hit; exactly one of collider, characterController, or (a shapeless body)
  // rigidbody alone is set beside it.
  Ref<SceneObject> object;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Ref<CharacterController> characterController;
};

struct Physics {
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr int kAllLayers = -1;

  // Metres per second squared; default (0, -9.81, 0).
  static Vec3 gravity();
  static void setGravity(const Vec3& gravity);
  // The nearest shape along the ray within maxDistance (at most 10 km) whose object's layer is in layerMask
  // (bit n = layer n; -1 for all). direction need not be unit length; a zero direction misses. A ray that
  // starts inside a shape does not hit that shape.
  static std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                           int layerMask = kAllLayers);
};

}  // namespace engine
