#pragma once
// Registers the rendering components ("Camera", "MeshRenderer", "SkinnedMeshRenderer", "LineRenderer",
// "SpriteRenderer", "Light") and the "MeshShape" record with the registry scene and data files are read through.
// Idempotent; call it (after the modules this one builds on) before loading files that name them.
namespace engine {
class TypeRegistry;
}  // namespace engine

namespace engine::render_components {

void registerTypes(TypeRegistry& registry);

}  // namespace engine::render_components
