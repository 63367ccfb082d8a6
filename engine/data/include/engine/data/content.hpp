#pragma once
// Where authored content lives and how scenes are made from its files.
//
// content/
//   scenes/<name>.json      scenes of the build list
//   templates/<name>.json   templates (one root object each), cloned at run time
//   resources/**/*.json     data assets, found by type or name
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/world.hpp"

namespace engine {

// The content folder: set explicitly, else $TENDRILS_CONTENT_DIR, else the source tree's content/.
std::filesystem::path contentDirectory();
void setContentDirectory(std::filesystem::path path);

// A build-list entry that loads content/scenes/<file>.
SceneSource sceneFromFile(std::string name, std::filesystem::path file);

// Reads a scene file into `scene` (not yet live). The whole file is validated first: on any error nothing is
// left in the scene and `error` names the file, the object path, the field and the expected type.
bool loadSceneFile(World& world, Scene& scene, const std::filesystem::path& file, std::string& error);
// Same, from text (tests); `label` stands for the file name in errors.
bool loadSceneText(World& world, Scene& scene, const std::string& text, const std::string& label, std::string& error);

// The template of that name (content/templates/<name>.json), loaded once into the world's template scene.
// nullptr with an error on failure.
SceneObject* findTemplate(World& world, const std::string& name, std::string& error);
// Registers a template built in code or from text under a name (tests).
SceneObject* loadTemplateText(World& world, const std::string& name, const std::string& text, std::string& error);

}  // namespace engine
