#pragma once
// How the components reach their world's PhysicsService.
#include <string_view>

#include "engine/log/log.hpp"
#include "engine/physics/components/physics_service.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine::physics_components_detail {

// The service, or nullptr after logging that `what` on `component` needs one.
inline PhysicsService* requireService(const Component& component, std::string_view what) {
  PhysicsService* service = PhysicsService::of(component.world());
  if (!service) {
    log::error(std::string(what) + " on " + component.sceneObject().describe() + ": this world has no PhysicsService");
  }
  return service;
}

}  // namespace engine::physics_components_detail
