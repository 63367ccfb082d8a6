#pragma once
// Registers the animator, its controller asset and their records with the registry scene and data files are read
// through. Idempotent; call it (after the modules this one builds on) before loading files that name them.
namespace engine {
class TypeRegistry;
}  // namespace engine

namespace engine::anim {

void registerTypes(TypeRegistry& registry);

}  // namespace engine::anim
