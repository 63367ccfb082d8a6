#pragma once
// AudioRecording: --audio-out for headless runs. Installs an offline audio device before the first scene loads (so
// the music of its first frame is heard too), mixes after every frame up to the game time reached, and writes the
// WAV file at the end.
#include <optional>
#include <string>

#include "engine/audio/offline_recorder.hpp"

namespace app {

class AudioRecording {
 public:
  // Does nothing at all without a file.
  explicit AudioRecording(std::optional<std::string> file);
  bool active() const { return file_.has_value(); }
  // After each frame: `frameTime` is the frame's game-time length in seconds.
  void afterFrame(double frameTime);
  // Writes the file (before the session shuts the device down). False, with the reason on stderr, on failure.
  bool finish();

 private:
  std::optional<std::string> file_;
  engine::OfflineRecorder recorder_;
  double elapsed_ = 0.0;
};

}  // namespace app
