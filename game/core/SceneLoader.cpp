/*
 * Carries its own object across the switch of scenes: onCreate marks it kept before onStart loads.
 */
#include "game/core/SceneLoader.hpp"

#include "engine/scene/reflect.hpp"
#include "engine/scene/world.hpp"

void SceneLoader::onCreate() { world().keepAlive(sceneObject()); }

void SceneLoader::onStart() { world().loadScene(kGameSceneBuildIndex); }

ENGINE_REGISTER_TYPE(SceneLoader, "SceneLoader")
