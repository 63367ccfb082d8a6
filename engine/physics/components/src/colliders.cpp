#include "engine/physics/components/colliders.hpp"

#include "engine/physics/components/physics_service.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

// Without a service there is nothing to keep in step; a service made later takes the collider in.
void Collider::onEnable() {
  if (PhysicsService* service = PhysicsService::of(world())) service->markDirty(sceneObject());
}
void Collider::onDisable() {
  if (PhysicsService* service = PhysicsService::of(world())) service->markDirty(sceneObject());
}

}  // namespace engine
