/*
 * Runs a game session frame by frame for a host and reports how it went. The constructor settles
 * the options, loading a replay or drawing a seed; begin() then attaches the session, opens the
 * recorder and sets the frame limit. Each frame() gathers input, ticks the world and lets the
 * helpers in State see the result, and end() closes the files, shuts the session down and prints
 * the summaries. State is created only when the constructor accepts the options, so ok() has to
 * hold before begin().
 */
#include "host_loop.hpp"

#include <algorithm>
#include <cstdio>
#include <random>

#include "audio_recording.hpp"
#include "autoplay.hpp"
#include "engine/input/scripted_pointer.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/application.hpp"
#include "focus_pause.hpp"
#include "frame_stats.hpp"
#include "game/game.hpp"
#include "input_recording.hpp"
#include "session.hpp"
#include "state_hash.hpp"

namespace app {
namespace {
constexpr std::uint64_t kStateHashEvery = 60;
// Autoplay's progress lines, in seconds of frame time.
constexpr double kReportEvery = 10.0;
// The --drag gesture.
constexpr int kDragMoveFrames = 30;

void printStateHash(const engine::World& world, std::uint64_t frame) {
  std::printf("state-hash frame %llu: %016llx\n", static_cast<unsigned long long>(frame),
              static_cast<unsigned long long>(stateHash(world)));
}
}  // namespace

struct HostLoop::State {
  explicit State(const Options& options) : audio(options.audioOutFile) {}
  AudioRecording audio;
  FocusPause focus;
  std::optional<FrameTimer> timer;
  std::optional<AutoplayDriver> autoplay;
  std::optional<engine::ScriptedPointer> drag;
  std::optional<Recording> replay;
  RecordingWriter recorder;
  double sinceReport = 0.0;
};

HostLoop::HostLoop(const Options& options, HostSettings settings) : options_(options), settings_(std::move(settings)) {
  if (options_.replayFile) {
    Recording recording;
    std::string why;
    if (!readRecording(*options_.replayFile, recording, why)) {
      error_ = "--replay: " + why;
      exitCode_ = 2;
      return;
    }
    // The parser admits scenes 0 to 1000, so only the upper end is left to check against this
    // build's list.
    if (recording.header.scene >= static_cast<int>(game::buildList().size())) {
      error_ = "--replay: '" + *options_.replayFile + "' starts from scene " + std::to_string(recording.header.scene) +
               ", which this build does not have";
      exitCode_ = 2;
      return;
    }
    // The recorded run's start, whatever this command line says.
    options_.seed = recording.header.seed;
    options_.startScene = recording.header.scene;
    options_.width = recording.header.width;
    options_.height = recording.header.height;
    options_.replayStore = recording.header.store;
    // A refusal above returns before this and leaves state_ null; firstFrameTime() and paused()
    // test for that. The header's values are copied before the recording is moved.
    state_ = std::make_unique<State>(options_);
    state_->replay = std::move(recording);
  } else {
    // A recording needs the seed, so a run without one draws it here.
    if (options_.recordFile && !options_.seed) options_.seed = std::random_device{}();
    state_ = std::make_unique<State>(options_);
  }
}

HostLoop::~HostLoop() = default;

double HostLoop::firstFrameTime(double hostDefault) const {
  return state_ && state_->replay ? state_->replay->header.firstFrameTime : hostDefault;
}

bool HostLoop::paused() const { return state_ && state_->focus.paused(); }

bool HostLoop::begin(Session& session) {
  session_ = &session;
  State& s = *state_;
  engine::Input& input = session.input();
  const engine::Vec2 screen = input.screenSize();
  if (options_.recordFile) {
    const RecordingHeader header{options_.seed.value_or(0),  options_.startScene,      static_cast<int>(screen.x),
                                 static_cast<int>(screen.y), session.firstFrameTime(), session.startStore()};
    std::string why;
    if (!s.recorder.open(*options_.recordFile, header, why)) {
      error_ = "--record: " + why;
      exitCode_ = 1;
      return false;
    }
  }
  if (options_.bench) s.timer.emplace();
  const int levels = options_.autoplay ? options_.levels.value_or(0) : 0;
  if (options_.autoplay) {
    s.autoplay.emplace(input, static_cast<int>(screen.x), static_cast<int>(screen.y), levels);
  }
  if (options_.drag) {
    s.drag.emplace();
    s.drag->hold(1).press(options_.drag->from).dragTo(options_.drag->to, kDragMoveFrames).release();
  }
  if (s.replay) {
    // A recording's length takes precedence over --frames.
    frameLimit_ = s.replay->frames.size();
  } else if (options_.frames) {
    frameLimit_ = *options_.frames;
  } else if (settings_.boundRun) {
    // Without --frames a headless run is bounded anyway: ten minutes of game time, or three per level asked for.
    const double frameTime = options_.fixedFrameTime.value_or(1.0 / 60.0);
    // Five levels give max(600, 900) = 900 seconds, about 54000 frames at 1/60; two give 360, so
    // the 600 holds.
    const double bound = std::max(600.0, 180.0 * levels);
    frameLimit_ = static_cast<std::uint64_t>(bound / frameTime);
  }
  return true;
}

bool HostLoop::frame(double dt) {
  if (!session_ || ended_) return false;
  State& s = *state_;
  Session& session = *session_;
  engine::Input& input = session.input();
  engine::World& world = session.world();
  const std::uint64_t frame = ++frame_;

  if (s.replay) {
    // An empty recording leaves frameLimit_ at 0, which means no limit, so this test is what ends
    // that run, before any tick.
    if (frame > s.replay->frames.size()) return false;
    const RecordedFrame& recorded = s.replay->frames[frame - 1];
    input.clearQueued();
    for (const engine::InputEvent& e : recorded.events) input.queue(e);
    // Replacing dt here gives the recorder, the tick and the sound mix the recorded step, whatever
    // the host measured.
    dt = recorded.dt;
  }
  if (s.autoplay) s.autoplay->beforeTick(world);
  if (s.drag) s.drag->step(input);
  // Read after the replay and the scripts have queued their events and before the tick, so a
  // change of focus already applies to this frame. With several in one frame the last one decides.
  for (const engine::InputEvent& e : input.queued()) {
    if (e.kind == engine::InputEventKind::FocusLost) s.focus.setFocused(false);
    if (e.kind == engine::InputEventKind::FocusGained) s.focus.setFocused(true);
  }
  // The queue and dt are final at this point, so recording a replayed run writes the replayed
  // input, not the live one.
  if (s.recorder.isOpen()) s.recorder.frame(input.queued(), dt);

  if (s.timer) s.timer->begin();
  world.tick(dt);
  if (s.timer) s.timer->end();
  s.audio.afterFrame(dt);

  s.sinceReport += dt;
  const bool report = s.sinceReport >= kReportEvery;
  // Subtracting keeps the remainder, so the interval does not drift: a sum of 10.25 reports and
  // carries 0.25 on.
  if (report) s.sinceReport -= kReportEvery;
  if (s.autoplay) s.autoplay->afterTick(world, frame, report);
  if (options_.stateHash && frame % kStateHashEvery == 0) printStateHash(world, frame);

  bool keepGoing = true;
  if (!sceneFailed_ && !session.sceneFailure().empty()) {
    // Without its scene the game cannot go on: say why (the windowed host also shows it).
    std::fprintf(stderr, "tendrils: a scene could not be loaded: %s\n", session.sceneFailure().c_str());
    // Latched so that the message is printed once; the exit status stays 1 even if the run goes
    // on.
    sceneFailed_ = true;
    exitCode_ = 1;
    if (settings_.endOnSceneFailure || s.autoplay) keepGoing = false;
  }
  if (options_.screenshotFile && frame == options_.screenshotFrame) {
    std::string why;
    if (!settings_.saveScreenshot) {
      std::fprintf(stderr, "tendrils: --screenshot needs a rendering host\n");
      exitCode_ = 1;
    } else if (!settings_.saveScreenshot(*options_.screenshotFile, why)) {
      std::fprintf(stderr, "tendrils: could not write the screenshot '%s': %s\n", options_.screenshotFile->c_str(),
                   why.c_str());
      exitCode_ = 1;
    } else {
      engine::log::info("Screenshot written to " + *options_.screenshotFile);
    }
    // A failed screenshot ends the run here as well, with status 1. With --frames the run goes on
    // to its limit.
    if (!options_.frames) keepGoing = false;
  }
  // These tests only clear the flag, after the frame's work, so a limit of 3 runs three full
  // frames and the third call returns false.
  if (engine::Application::quitRequested() || stopRequested()) keepGoing = false;
  if (s.autoplay && s.autoplay->finished()) keepGoing = false;
  if (frameLimit_ > 0 && frame >= frameLimit_) keepGoing = false;
  return keepGoing;
}

int HostLoop::end() {
  // A second call returns the stored status without finishing the files again; with no session
  // begun it is the constructor's status.
  if (ended_ || !session_) return exitCode_;
  ended_ = true;
  State& s = *state_;
  Session& session = *session_;
  int exitCode = exitCode_;
  // A failure only sets the status, so the later files, the store and the summaries are still
  // dealt with.
  if (!s.audio.finish()) exitCode = 1;
  std::string why;
  if (!s.recorder.finish(why)) {
    std::fprintf(stderr, "tendrils: --record: %s\n", why.c_str());
    exitCode = 1;
  }
  // The hash of the state the run ended in, before the shutdown writes the store; only when it is printed.
  std::optional<std::uint64_t> finalHash;
  if (options_.bench || options_.stateHash) finalHash = stateHash(session.world());
  session.shutdown();
  // Asked after shutdown(), which writes the store.
  if (!session.saved()) exitCode = 1;
  if (s.autoplay) {
    std::printf("%s\n", s.autoplay->summary().c_str());
    const int levels = options_.levels.value_or(0);
    const int played = s.autoplay->progress().levels;
    // Falling short is a warning and leaves the exit status as it was.
    if (levels > 0 && played < levels) {
      engine::log::warning("autoplay: stopped after " + std::to_string(played) + " of " + std::to_string(levels) +
                           " levels");
    }
  }
  if (s.replay && frame_ < s.replay->frames.size()) {
    engine::log::warning("replay: stopped after " + std::to_string(frame_) + " of " +
                         std::to_string(s.replay->frames.size()) + " recorded frames");
  }
  if (s.timer) std::printf("bench: %s\n", s.timer->summary().c_str());
  if (finalHash) std::printf("state-hash: %016llx\n", static_cast<unsigned long long>(*finalHash));
  std::fflush(stdout);
  exitCode_ = exitCode;
  return exitCode;
}

}  // namespace app
