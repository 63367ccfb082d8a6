#pragma once
// Registers every authored type of the game (components, data assets, records) with the registry that scene and
// data files are read through. Call it after the engine modules' own registerTypes, once per process; a file
// naming a type that was never registered is refused as "unknown component type".
namespace engine {
class TypeRegistry;
}  // namespace engine

namespace game {

// The engine modules' own types (UI, animation, tweens, rendering, navigation, physics components), lower layers
// first: the one list of them, for the app and for suites that read the game's files.
void registerEngineTypes(engine::TypeRegistry& registry);

void registerTypes(engine::TypeRegistry& registry);

}  // namespace game
