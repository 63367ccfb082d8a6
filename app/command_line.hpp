#pragma once
// The tendrils command line. Parsing never exits the process: main() decides what to print and return.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool headless = false;
  std::optional<std::uint64_t> frames;   // stop after this many frames
  std::optional<double> fixedFrameTime;  // seconds per frame; headless runs default to 1/60
  std::optional<std::uint32_t> seed;
  std::optional<std::string> dataDir;
  std::optional<std::string> contentDir;
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  std::optional<std::string> screenshotFile;
  std::uint64_t screenshotFrame = 1;
  bool autoplay = false;
  std::optional<int> levels;
  bool bench = false;
  bool quiet = false;    // only warnings and errors on stderr (also the default)
  bool verbose = false;  // information lines too
  int startScene = 0;    // build index to start from
  bool listScenes = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is valid
};

ParseResult parseCommandLine(const std::vector<std::string>& arguments);
std::string usageText();

}  // namespace app
