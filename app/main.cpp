// tendrils: the game's executable. Parses the command line and hands over to a host.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "desktop_start.hpp"
#include "engine/log/log.hpp"
#include "game/game.hpp"
#include "host.hpp"

namespace {

// What --help, --version and --list-scenes print: a write that fails (a full disk, a closed pipe) is an error, as
// the output was asked for.
int finishOutput() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const int why = errno;
    std::fprintf(stderr, "tendrils: write error: %s\n", std::strerror(why != 0 ? why : EIO));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const app::ParseResult parsed = app::parseCommandLine(arguments);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tendrils: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::usageText().c_str(), stdout);
    return finishOutput();
  }
  if (parsed.options.version) {
    std::fputs(app::versionText().c_str(), stdout);
    return finishOutput();
  }
  if (parsed.options.listScenes) {
    const auto& scenes = game::buildList();
    for (std::size_t i = 0; i < scenes.size(); ++i) std::printf("%zu %s\n", i, scenes[i].name.c_str());
    return finishOutput();
  }
  // Before the host opens anything, so its own lines follow the choice too.
  const app::Options& o = parsed.options;
  engine::log::setConsoleLevel(o.verbose && !o.quiet ? engine::log::Level::Info : engine::log::Level::Warning);
  if (!o.headless) {
    if (const std::optional<int> refused = app::refuseWindowedStart(o)) return *refused;
  }
  try {
    return parsed.options.headless ? app::runHeadless(parsed.options) : app::runWindowed(parsed.options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tendrils: %s\n", e.what());
    return 1;
  }
}
