// The content tools' navigation baker: loads every scene of the build list as the game does and lets each
// NavMeshSurface with a bake file write it when the file is missing or was made from other sources.
//   tendrils_navbake [--content DIR] [--check]
// --check writes nothing and fails (exit 1) when a bake is missing or stale. Run through tools/bake_navmesh.py.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/nav/components/nav_mesh_surface.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/game.hpp"
#include "session.hpp"

int main(int argc, char** argv) {
  app::Options options;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      check = true;
    } else if (arg == "--content" && i + 1 < argc) {
      options.contentDir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: tendrils_navbake [--content DIR] [--check]\n");
      return 2;
    }
  }
  const auto data = std::filesystem::temp_directory_path() / ("tendrils-navbake-" + std::to_string(::getpid()));
  options.headless = true;
  options.quiet = true;
  options.seed = 1;
  options.dataDir = data.string();
  options.writeNavigationBakes = !check;
  int failures = 0;
  const auto& scenes = game::buildList();
  for (int index = 0; index < static_cast<int>(scenes.size()); ++index) {
    options.startScene = index;
    app::Session session(options, 1.0 / 60.0);
    if (!session.ok()) {
      std::fprintf(stderr, "navbake: %s: %s\n", scenes[static_cast<std::size_t>(index)].name.c_str(),
                   session.error().c_str());
      ++failures;
      continue;
    }
    for (engine::NavMeshSurface* surface : session.world().findObjectsOfType<engine::NavMeshSurface>(true)) {
      if (surface->bakeFile.empty()) continue;
      const char* state = surface->loadedFromBakeFile() ? "up to date"
                          : surface->wroteBakeFile()    ? "baked"
                                                        : "NOT BAKED";
      if (!surface->loadedFromBakeFile() && !surface->wroteBakeFile()) ++failures;
      std::printf("navbake: %s: %s: %s (%d polygons)\n", scenes[static_cast<std::size_t>(index)].name.c_str(),
                  surface->bakeFile.c_str(), state, surface->mesh().polygonCount());
    }
  }
  std::filesystem::remove_all(data);
  return failures == 0 ? 0 : 1;
}
