#pragma once
// Registers the tween module's authored types ("SplinePath", "TweenRunner", "TweenAnimation") with the registry scene
// and data files are read through. Idempotent; call it (after the modules this one builds on) before loading files that
// name them.
namespace engine {
class TypeRegistry;
}  // namespace engine

namespace engine::tween {

void registerTypes(TypeRegistry& registry);

}  // namespace engine::tween
