/*
 * Marks its scene object to be kept at creation, before the start hook's load replaces the scene
 * it came from.
 */
#include "game/core/SceneLoader.hpp"

#include "engine/scene/reflect.hpp"
#include "engine/scene/world.hpp"
#include "game/type_registration.hpp"

void SceneLoader::onCreate() { world().keepAlive(sceneObject()); }

void SceneLoader::onStart() { world().loadScene(kGameSceneBuildIndex); }

void game::detail::registerSceneLoaderTypes(engine::TypeRegistry& registry) {
  engine::registerType<SceneLoader>(registry, "SceneLoader");
}
