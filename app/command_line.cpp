#include "command_line.hpp"

#include <charconv>
#include <cstdlib>
#include <type_traits>

#include "engine/math/number_text.hpp"
#include "game/game.hpp"

namespace app {
namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    const auto value = engine::number_text::parseFloat(text);
    if (value) out = *value;
    return value.has_value();
  } else {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
  }
}

bool parseDouble(const std::string& text, double& out) {
  const auto value = engine::number_text::parseDouble(text);
  if (value) out = *value;
  return value.has_value();
}

}  // namespace

std::string usageText() {
  return "Usage: tendrils [options]\n"
         "Steer a many-legged creature through a town by dragging; its legs hunt on their own.\n"
         "\n"
         "Options:\n"
         "  -h, --help               show this help and exit\n"
         "      --version            print the version and the build's commit and exit\n"
         "      --headless           run without a window (fixed frame time, no rendering)\n"
         "      --frames N           stop after N frames\n"
         "      --fixed-dt SECONDS   use a fixed frame time, 0.001 to 1 (headless default 1/60)\n"
         "      --seed S             seed the shared random generator (repeatable runs)\n"
         "      --data-dir DIR       where progress is stored (also TENDRILS_DATA_DIR)\n"
         "      --content DIR        the content folder (also TENDRILS_CONTENT_DIR)\n"
         "      --size WxH           window size in pixels (default 540x960)\n"
         "      --fullscreen         start fullscreen (F11 toggles)\n"
         "      --msaa N             multisampling: 0 (none), 2, 4, 8 (default 4; 0 on a software rasteriser)\n"
         "      --shadow-map N       shadow map texels per side, 256..8192 (default 2048; 1024 in software)\n"
         "      --screenshot FILE    write a PNG of frame --screenshot-frame (default 1)\n"
         "      --screenshot-frame N\n"
         "      --audio-out FILE     with --headless: mix the sound offline in step with the frames and write\n"
         "                           it to FILE as a 16-bit PCM WAV (the same seed gives the same file)\n"
         "      --autoplay           play by itself through the same pointer input a finger uses\n"
         "      --levels N           with --autoplay: stop after N levels\n"
         "      --bench              print whole-frame timing statistics at the end\n"
         "      --state-hash         print a hash of the whole game state every 60 frames and at the end\n"
         "      --record FILE        write every input event, with each frame's time step, the seed and the\n"
         "                           scene, to FILE (attach it to a bug report)\n"
         "      --replay FILE        play a recording back in place of live input; it ends with the recorded\n"
         "                           run's state hash (a damaged or foreign file exits with 2)\n"
         "      --verbose            also write information lines on stderr (by default only warnings\n"
         "                           and errors are written)\n"
         "      --quiet              only warnings and errors on stderr (the default; wins over --verbose)\n"
         "      --scene INDEX|NAME   start from this scene of the build list (0 start-up, 1 game)\n"
         "      --list-scenes        print the build list (index and name, one a line) and exit\n"
         "      --drag X0,Y0,X1,Y1   press at X0,Y0 (pixels, y up) on frame 2, drag to X1,Y1 over 30 frames, release\n"
         "\n"
         "Exit status: 0 on a normal end, 1 on a runtime failure, 2 on a bad command line.\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& arguments) {
  ParseResult result;
  Options& o = result.options;
  auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) return false;
      out = arguments[++i];
      return true;
    };
    std::string v;
    if (arg == "-h" || arg == "--help") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--frames") {
      std::uint64_t n = 0;
      if (!value(v) || !parseNumber(v, n) || n == 0) return fail("--frames needs a positive whole number");
      o.frames = n;
    } else if (arg == "--fixed-dt") {
      double dt = 0;
      // A millisecond at least: smaller steps only make runs that never end (the frame bound is time / step).
      if (!value(v) || !parseDouble(v, dt) || !(dt >= kMinFixedFrameTime) || dt > 1.0) {
        return fail("--fixed-dt needs a number of seconds from 0.001 to 1");
      }
      o.fixedFrameTime = dt;
    } else if (arg == "--seed") {
      std::uint32_t s = 0;
      if (!value(v) || !parseNumber(v, s)) return fail("--seed needs a whole number from 0 to 4294967295");
      o.seed = s;
    } else if (arg == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
      o.dataDir = v;
    } else if (arg == "--content") {
      if (!value(v) || v.empty()) return fail("--content needs a folder");
      o.contentDir = v;
    } else if (arg == "--size") {
      const auto x = (value(v) ? v.find('x') : std::string::npos);
      int w = 0, h = 0;
      if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 8192 || h > 8192) {
        return fail("--size needs WIDTHxHEIGHT in pixels, for example 540x960");
      }
      o.width = w;
      o.height = h;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
      o.screenshotFile = v;
    } else if (arg == "--screenshot-frame") {
      std::uint64_t n = 0;
      if (!value(v) || !parseNumber(v, n) || n == 0) return fail("--screenshot-frame needs a positive whole number");
      o.screenshotFrame = n;
    } else if (arg == "--audio-out") {
      if (!value(v) || v.empty()) return fail("--audio-out needs a file name");
      o.audioOutFile = v;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--levels") {
      int n = 0;
      if (!value(v) || !parseNumber(v, n) || n <= 0) return fail("--levels needs a positive whole number");
      o.levels = n;
    } else if (arg == "--msaa") {
      int n = 0;
      if (!value(v) || !parseNumber(v, n) || n < 0 || n > 16) return fail("--msaa needs a sample count from 0 to 16");
      o.msaaSamples = n;
    } else if (arg == "--shadow-map") {
      int n = 0;
      if (!value(v) || !parseNumber(v, n) || n < 256 || n > 8192) {
        return fail("--shadow-map needs a size in texels from 256 to 8192");
      }
      o.shadowMapSize = n;
    } else if (arg == "--bench") {
      o.bench = true;
    } else if (arg == "--state-hash") {
      o.stateHash = true;
    } else if (arg == "--scene") {
      if (!value(v) || v.empty()) return fail("--scene needs a build index or a scene name (see --list-scenes)");
      const std::optional<int> index = game::findBuildScene(v);
      if (!index) return fail("--scene: no scene '" + v + "' in the build list (see --list-scenes)");
      o.startScene = *index;
    } else if (arg == "--list-scenes") {
      o.listScenes = true;
    } else if (arg == "--drag") {
      float c[4] = {};
      std::size_t start = 0;
      bool ok = value(v);
      for (int k = 0; ok && k < 4; ++k) {
        const std::size_t comma = k < 3 ? v.find(',', start) : v.size();
        ok = comma != std::string::npos && parseNumber(v.substr(start, comma - start), c[k]);
        start = comma + 1;
      }
      if (!ok) return fail("--drag needs X0,Y0,X1,Y1 in pixels, for example 150,420,400,700");
      o.drag = DragScript{engine::Vec2(c[0], c[1]), engine::Vec2(c[2], c[3])};
    } else if (arg == "--record") {
      if (!value(v) || v.empty()) return fail("--record needs a file name");
      o.recordFile = v;
    } else if (arg == "--replay") {
      if (!value(v) || v.empty()) return fail("--replay needs a file name");
      o.replayFile = v;
    } else if (arg == "--quiet") {
      o.quiet = true;
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else {
      return fail("unknown option '" + arg + "' (see --help)");
    }
  }
  if (o.audioOutFile && !o.headless) return fail("--audio-out needs --headless (the window plays its sound live)");
  if (o.replayFile && (o.autoplay || o.drag)) {
    return fail("--replay plays the recorded input: it cannot be combined with --autoplay or --drag");
  }
  if (o.replayFile && o.recordFile && *o.replayFile == *o.recordFile) {
    return fail("--record and --replay name the same file");
  }
  return result;
}

}  // namespace app
