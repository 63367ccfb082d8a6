#pragma once
// Audio: the process-wide slot for the audio device, so any game code can make a sound without being handed
// the device. Until the host installs one, a silent device answers.
#include <memory>

#include "engine/audio/audio_device.hpp"

namespace engine {

class Audio {
 public:
  // Replaces (and destroys) the installed device; null installs a silent one.
  static void install(std::unique_ptr<AudioDevice> device);
  // The installed device. Reach it through this call each time rather than keeping the reference:
  // install() and shutdown() destroy the previous device.
  static AudioDevice& device();
  // Destroys the installed device (call before SDL_Quit); a silent one answers afterwards.
  static void shutdown() { install(nullptr); }
};

}  // namespace engine
