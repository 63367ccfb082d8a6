#pragma once
// Registers the navigation components ("NavMeshSurface", "NavMeshSource", "NavMeshAgent") with the registry scene and
// data files are read through. Idempotent; call it (after the modules this one builds on) before loading files that
// name them.
namespace engine {
class TypeRegistry;
}  // namespace engine

namespace engine::nav_components {

void registerTypes(TypeRegistry& registry);

}  // namespace engine::nav_components
