#pragma once
// HostLoop: the one frame loop every host drives (headless, windowed, the browser). What differs between hosts is
// only how time and raw events come in and how a frame is presented; everything a frame does is here.
//
// Contract, in call order:
//   HostLoop loop(options, settings);   reads --replay (refusing a damaged or foreign file), picks the seed a
//                                       recording needs, installs the offline sound device for --audio-out;
//   if (!loop.ok())                     print loop.error(), exit with loop.exitCode() (2 for a bad recording);
//   Session session(loop.options(), loop.firstFrameTime(hostDefault));
//                                       the options to run with: a replay's seed, scene and screen size win;
//   loop.begin(session);                after the host set the session's real screen size: opens --record,
//                                       prepares --autoplay / --drag;
//   while (loop.frame(dt)) {...}        one frame per call; the host queues that frame's raw events into
//                                       session.input() before the call, and presents the frame after it;
//   loop.end();                         once, after the last frame (whether frame() said stop or the host did,
//                                       e.g. its window was closed): finishes the files, prints the summaries,
//                                       shuts the session down and returns the exit status (0, or 1 on a failure).
//
// frame(dt): dt is the real time the frame stands for, seconds (the headless host's fixed step; a window's measured
// time). In it, in order: a replay puts the recorded frame's events and time step in place of the live ones (the
// live events are dropped); the scripted inputs (--autoplay, --drag) queue theirs; focus changes among the frame's
// events pause or resume game time; --record writes the frame's events and step; the world ticks (timed for
// --bench); the offline sound is mixed up to the new game time; autoplay reads the result; --state-hash prints
// every 60 frames; a --screenshot is taken through the host's hook. It returns false when the run should end:
// quit requested, SIGINT/SIGTERM, --frames reached, the replay or autoplay finished, the screenshot taken (without
// --frames), a scene failed to load (when the settings say so), or the headless run's time bound. It never sleeps
// or waits, so a host called back by its platform can drive it; a frame-rate cap is the host's business.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "command_line.hpp"

namespace app {

class Session;

struct HostSettings {
  // Without --frames, end after a bounded amount of game time (the headless host; a window runs until closed).
  bool boundRun = false;
  // End the run when a scene fails to load (headless, autoplay); otherwise the host shows the failure and goes on.
  bool endOnSceneFailure = true;
  // Writes a PNG of the frame just drawn; returns false with a reason. Empty: --screenshot is not possible here.
  std::function<bool(const std::string& file, std::string& error)> saveScreenshot;
};

class HostLoop {
 public:
  HostLoop(const Options& options, HostSettings settings);
  ~HostLoop();
  HostLoop(const HostLoop&) = delete;
  HostLoop& operator=(const HostLoop&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  int exitCode() const { return exitCode_; }
  // The options the session is made with.
  const Options& options() const { return options_; }
  // The world's first frame time: a replay's recorded one, else `hostDefault`.
  double firstFrameTime(double hostDefault) const;

  // False (with error()) when --record cannot be written.
  bool begin(Session& session);
  bool frame(double dt);
  int end();

  // Frames run so far.
  std::uint64_t frameCount() const { return frame_; }
  // Game time stands still because the window lost focus (hosts idle meanwhile).
  bool paused() const;
  // The first scene failure, once one happened (the host shows it).
  bool sceneFailed() const { return sceneFailed_; }

 private:
  struct State;
  Options options_;
  HostSettings settings_;
  std::string error_;
  int exitCode_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t frameLimit_ = 0;  // 0: none
  bool sceneFailed_ = false;
  bool ended_ = false;
  Session* session_ = nullptr;
  std::unique_ptr<State> state_;
};

}  // namespace app
