/*
 * Runs the game without a window, at a fixed time step and without waiting between frames. A pass
 * of the loop opens the input frame, lets the autoplay driver and the scripted drag act, ticks the
 * world, then records sound and checks the reasons to stop. After the loop the recording is
 * finished, the final hash taken and the session shut down, in that order, before the results are
 * printed. A run that wants a screenshot is handed to the offscreen host instead.
 */
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "audio_recording.hpp"
#include "autoplay.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/application.hpp"
#include "frame_stats.hpp"
#include "host.hpp"
#include "scripted_drag.hpp"
#include "session.hpp"
#include "state_hash.hpp"

namespace app {
namespace {
constexpr std::uint64_t kStateHashEvery = 60;

void printStateHash(const engine::World& world, std::uint64_t frame) {
  std::printf("state-hash frame %llu: %016llx\n", static_cast<unsigned long long>(frame),
              static_cast<unsigned long long>(stateHash(world)));
}
}  // namespace

int runHeadless(const Options& options) {
  if (options.screenshotFile) return runOffscreen(options);
  const double frameTime = options.fixedFrameTime.value_or(1.0 / 60.0);
  AudioRecording recording(options.audioOutFile);
  Session session(options, frameTime);
  if (!session.ok()) {
    std::fprintf(stderr, "tendrils: %s\n", session.error().c_str());
    return session.exitCode();
  }
  int exitCode = 0;
  installStopSignals();
  // Without --frames a headless run is bounded anyway: ten minutes of game time, or three per level asked for.
  const int levels = options.autoplay ? options.levels.value_or(0) : 0;
  // At 1/60 s a frame, 600 s is about 36000 frames. The bound grows from the fourth level on:
  // three levels need 540 s and stay at 600, four give 720.
  const double bound = std::max(600.0, 180.0 * levels);
  const std::uint64_t frames = options.frames.value_or(static_cast<std::uint64_t>(bound / frameTime));
  FrameTimer timer;
  std::optional<AutoplayDriver> autoplay;
  if (options.autoplay) autoplay.emplace(session.input(), options.width, options.height, levels);
  std::optional<ScriptedDrag> drag;
  if (options.drag) drag.emplace(session.input(), *options.drag);
  // A progress line every ten seconds of game time.
  const auto reportEvery = static_cast<std::uint64_t>(10.0 / frameTime);
  for (std::uint64_t i = 0; i < frames; ++i) {
    session.input().input().beginFrame(static_cast<float>(frameTime));
    if (autoplay) autoplay->beforeTick(session.world());
    // The drag counts frames from 1, the loop from 0.
    if (drag) drag->beforeTick(i + 1);
    // Only the tick is timed; scripted input, recording and hashing stay out of the figures.
    timer.begin();
    session.world().tick(frameTime);
    timer.end();
    recording.afterFrame(frameTime);
    if (autoplay) autoplay->afterTick(session.world(), i + 1, reportEvery);
    if (options.stateHash && (i + 1) % kStateHashEvery == 0) printStateHash(session.world(), i + 1);
    if (!session.sceneFailure().empty()) {
      // Without its scene the game cannot go on: say why and end, rather than idle on the previous screen.
      std::fprintf(stderr, "tendrils: a scene could not be loaded: %s\n", session.sceneFailure().c_str());
      exitCode = 1;
      break;
    }
    if (engine::Application::quitRequested() || stopRequested()) break;
    if (autoplay && autoplay->finished()) break;
  }
  const bool recorded = recording.finish();
  // Taken before shutdown, so that whatever the quit notice sets off cannot change the hash of the
  // state the loop ended in.
  const std::uint64_t finalHash = stateHash(session.world());
  session.shutdown();
  if (!session.saved()) exitCode = 1;
  if (autoplay) {
    std::printf("%s\n", autoplay->summary().c_str());
    const int played = autoplay->progress().levels;
    // Falling short of the levels asked for only warns; the exit status is left as it is.
    if (levels > 0 && played < levels) {
      engine::log::warning("autoplay: stopped after " + std::to_string(played) + " of " + std::to_string(levels) +
                           " levels");
    }
  }
  if (options.bench) std::printf("bench: %s\n", timer.summary().c_str());
  if (options.bench || options.stateHash) {
    std::printf("state-hash: %016llx\n", static_cast<unsigned long long>(finalHash));
  }
  if (!recorded) exitCode = 1;
  return exitCode;
}

}  // namespace app
