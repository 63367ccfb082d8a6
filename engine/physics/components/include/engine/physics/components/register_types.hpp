#pragma once
// Registers the physics components (bodies, colliders, constant force, character controller, wheel) with the registry
// scene and data files are read through. Idempotent; call it (after the modules this one builds on) before loading
// files that name them.
namespace engine {
class TypeRegistry;
}  // namespace engine

namespace engine::physics_components {

void registerTypes(TypeRegistry& registry);

}  // namespace engine::physics_components
