// tendrils: the game's executable. Parses the command line and hands over to a host.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "engine/log/log.hpp"
#include "game/game.hpp"
#include "host.hpp"
#include "version.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const app::ParseResult parsed = app::parseCommandLine(arguments);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tendrils: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::usageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("tendrils %s (commit %s)\n", app::versionNumber(), app::buildCommit());
    return 0;
  }
  if (parsed.options.listScenes) {
    const auto& scenes = game::buildList();
    for (std::size_t i = 0; i < scenes.size(); ++i) std::printf("%zu %s\n", i, scenes[i].name.c_str());
    return 0;
  }
  // Before the host opens anything, so its own lines follow the choice too.
  const app::Options& o = parsed.options;
  engine::log::setConsoleLevel(o.verbose && !o.quiet ? engine::log::Level::Info : engine::log::Level::Warning);
  try {
    return parsed.options.headless ? app::runHeadless(parsed.options) : app::runWindowed(parsed.options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tendrils: %s\n", e.what());
    return 1;
  }
}
