#pragma once
// AudioDevice: the sound output. Owns a Mixer and feeds it to the default SDL output from SDL's audio thread.
//
// Promises:
// - open() never fails, crashes or waits on missing hardware: when there is no output (no sound card, no sound
//   server), or when asked with TENDRILS_AUDIO=silent or SDL_AUDIODRIVER=dummy, it returns a silent device that
//   accepts every call and mixes nothing. Either way it logs exactly one information line saying what it opened.
// - The stream is float32 stereo at 48 kHz; SDL converts if the hardware wants another format.
// - Calls come from the game thread; each one holds the device lock only for the mixer call it wraps.
// - An offline device (offline()) has no output and no thread: the caller pulls the mix with renderOffline().
// - Hold it by unique_ptr (SDL's callback keeps its address). Destroy it before SDL_Quit.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/mixer.hpp"

namespace engine {

class AudioDevice {
 public:
  // Starts SDL's audio subsystem (reference counted with any other user) and opens the default output.
  static std::unique_ptr<AudioDevice> open(int voiceCount = Mixer::kDefaultVoiceCount);
  // A silent device without touching SDL: for tests and tools.
  static std::unique_ptr<AudioDevice> silent();
  // A device without any output that mixes only when asked (renderOffline), on the calling thread: for recording a
  // headless run in step with its frame clock, so the same run always gives the same samples. No SDL.
  static std::unique_ptr<AudioDevice> offline(int voiceCount = Mixer::kDefaultVoiceCount);

  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool isSilent() const;
  bool isOffline() const;
  // SDL's driver name ("pulseaudio", "alsa", ...), "offline" or "silent".
  const std::string& driverName() const;

  // See Mixer for the mixing rules. Ignored by a silent device.
  void playOneShot(const AudioClip& clip, float volume = 1.0f, float pitch = 1.0f);
  void stopAll();
  // The looping music track (see Mixer::playMusic).
  void playMusic(const AudioClip& clip, float volume = 1.0f);
  void stopMusic();
  // Kept by a silent device too, so settings screens read back what they set.
  void setMasterVolume(float volume);
  float masterVolume() const;
  void setMuted(bool muted);
  bool muted() const;
  // Voices still playing; always 0 on a silent device.
  int activeVoiceCount() const;

  // Offline devices only: overwrites `frameCount` frames of interleaved stereo at `out` with the next part of the
  // mix. Any other device writes silence (its mix belongs to SDL's thread).
  void renderOffline(float* out, int frameCount);

 private:
  struct Impl;
  explicit AudioDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
