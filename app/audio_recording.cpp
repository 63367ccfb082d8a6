/*
 * Adds up frame times into a running total that the recorder mixes up to, then writes it out once;
 * with file_ unset, every step is skipped.
 */
#include "audio_recording.hpp"

#include <cstdio>

#include "engine/audio/audio.hpp"
#include "engine/log/log.hpp"

namespace app {

AudioRecording::AudioRecording(std::optional<std::string> file) : file_(std::move(file)) {
  if (file_) engine::Audio::install(engine::AudioDevice::offline());
}

void AudioRecording::afterFrame(double frameTime) {
  if (!file_) return;
  elapsed_ += frameTime;
  recorder_.advanceTo(elapsed_);
}

bool AudioRecording::finish() {
  if (!file_) return true;
  std::string error;
  if (!recorder_.writeWav(*file_, error)) {
    std::fprintf(stderr, "tendrils: --audio-out: %s\n", error.c_str());
    return false;
  }
  engine::log::info("audio: wrote " + std::to_string(recorder_.durationSeconds()) + " s to " + *file_);
  // Clearing file_ makes active() false, so a second finish() returns true without writing again.
  file_.reset();
  return true;
}

}  // namespace app
