#pragma once
// The game's build list: every scene a player or a developer can open, by index or by name. Index 0 is the
// start-up scene and 1 the game scene; demo scenes of the framework follow. The app turns it into the world's
// scene sources and resolves `--scene` against it.
#include <optional>
#include <string>
#include <vector>

namespace game {

struct BuildScene {
  std::string name;  // what `--scene NAME` and `--list-scenes` use
  std::string file;  // under content/scenes/
};

const std::vector<BuildScene>& buildList();

// The build index of a scene given by index ("1") or by name ("Game", case-sensitive); nothing when unknown.
std::optional<int> findBuildScene(const std::string& indexOrName);

}  // namespace game
