#pragma once
// The tendrils command line. Parsing never exits the process: main() decides what to print and return.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/types.hpp"

namespace app {

// The smallest --fixed-dt accepted, in seconds.
inline constexpr double kMinFixedFrameTime = 0.001;

// --drag: the pointer goes down at `from` on frame 2 (the scene's first frame has run), moves in a straight line to
// `to` over the next 30 frames, one event a frame, and lifts on the frame after.
struct DragScript {
  engine::Vec2 from{0.0f};  // screen pixels, y up
  engine::Vec2 to{0.0f};
};

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<std::uint64_t> frames;   // stop after this many frames
  std::optional<double> fixedFrameTime;  // seconds per frame; headless runs default to 1/60
  std::optional<std::uint32_t> seed;
  std::optional<std::string> dataDir;
  std::optional<std::string> contentDir;
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  // Rendering quality; left out, the renderer chooses (lighter on a software rasteriser).
  std::optional<int> msaaSamples;
  std::optional<int> shadowMapSize;
  std::optional<std::string> screenshotFile;
  std::optional<std::string> audioOutFile;  // headless only: the mixed sound as a 16-bit WAV
  std::uint64_t screenshotFrame = 1;
  bool autoplay = false;
  std::optional<int> levels;
  bool bench = false;
  bool stateHash = false;  // print the state hash every 60 frames and at the end (headless)
  bool quiet = false;      // only warnings and errors on stderr (also the default)
  bool verbose = false;    // information lines too
  int startScene = 0;      // build index to start from
  bool listScenes = false;
  std::optional<DragScript> drag;         // a scripted drag for screenshot runs
  std::optional<std::string> recordFile;  // --record: every input event of the run, for a replay
  std::optional<std::string> replayFile;  // --replay: a recording's input in place of live input
  // Not on the command line: a replay's stored progress at the recorded run's start (key, value). When set, the run
  // plays on an in-memory store holding exactly these, so a replay never touches the player's saved progress.
  std::optional<std::vector<std::pair<std::string, double>>> replayStore;
  // Not on the command line: the content tools' baker sets it. The game never rewrites its content.
  bool writeNavigationBakes = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is valid
};

ParseResult parseCommandLine(const std::vector<std::string>& arguments);
std::string usageText();

}  // namespace app
