#include "game/core/BuildList.hpp"

#include <charconv>

namespace game {

const std::vector<BuildScene>& buildList() {
  // Order matters: scenes are loaded by index, and the first two indices are fixed by the game flow.
  static const std::vector<BuildScene> scenes{
      {"Startup", "startup.json"},
      {"Game", "game.json"},
      {"WidgetDemo", "widget_demo.json"},
      {"PoolingDemo", "pooling_demo.json"},
      // The framework's tools and movement prototypes, one building block each (tools/make_demos.py).
      {"CarDemo", "demo_car.json"},
      {"RunnerDemo", "demo_runner.json"},
      {"PathDemo", "demo_path.json"},
      {"MagnetDemo", "demo_magnet.json"},
      {"GravityDemo", "demo_gravity.json"},
      {"LightDemo", "demo_light.json"},
  };
  return scenes;
}

std::optional<int> findBuildScene(const std::string& indexOrName) {
  const auto& scenes = buildList();
  int index = -1;
  const char* end = indexOrName.data() + indexOrName.size();
  if (auto [ptr, ec] = std::from_chars(indexOrName.data(), end, index); ec == std::errc() && ptr == end) {
    if (index >= 0 && index < static_cast<int>(scenes.size())) return index;
    return std::nullopt;
  }
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].name == indexOrName) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace game
