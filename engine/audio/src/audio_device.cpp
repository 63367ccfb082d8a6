/*
 * Drives a Mixer from SDL's callback, from a caller of renderOffline(), or not at all. Two fields
 * decide which: a nonzero id means an SDL output, offline means mixing on request, and neither
 * means silent. Game calls reach the mixer through Impl::locked(), which takes the lock, goes
 * straight through or skips the call accordingly. Volume and mute are also recorded beside the
 * mixer, so they can be read back on every kind of device.
 */
#include "engine/audio/audio_device.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/audio/audio_format.hpp"
#include "engine/log/log.hpp"

namespace engine {

struct AudioDevice::Impl {
  explicit Impl(int voiceCount) : mixer(voiceCount) {}

  Mixer mixer;
  SDL_AudioDeviceID id = 0;  // 0: silent or offline
  bool offline = false;      // mixes on the caller's thread, no lock needed
  bool subsystemStarted = false;
  std::string driver = "silent";
  // The silent device keeps its settings here; a real one keeps them in the mixer.
  float masterVolume = 1.0f;
  bool muted = false;

  // Runs on SDL's audio thread with the device lock held.
  static void callback(void* userdata, Uint8* stream, int length) {
    auto& self = *static_cast<Impl*>(userdata);
    // The length is in bytes and a stereo float frame takes 8, so 8192 bytes ask for 1024 frames.
    const int frames = length / static_cast<int>(sizeof(float) * audio_format::kChannels);
    self.mixer.mix(reinterpret_cast<float*>(stream), frames);
  }

  // Calls `f(mixer)` under the device lock; does nothing on a silent device.
  template <typename F>
  void locked(F&& f) {
    // Tested before the id, because an offline device also has id 0 and would be skipped as
    // silent.
    if (offline) {
      f(mixer);
      return;
    }
    if (id == 0) return;
    SDL_LockAudioDevice(id);
    f(mixer);
    SDL_UnlockAudioDevice(id);
  }
};

namespace {

// An exact, case-sensitive match; an unset variable matches nothing.
bool environmentIs(const char* name, const char* value) {
  const char* set = std::getenv(name);
  return set != nullptr && std::strcmp(set, value) == 0;
}

}  // namespace

AudioDevice::AudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AudioDevice::~AudioDevice() {
  // Must happen while impl_ is still alive, since the callback reaches the mixer through it. The
  // member is destroyed only after this body ends.
  if (impl_->id != 0) SDL_CloseAudioDevice(impl_->id);  // waits for a running callback to return
  if (impl_->subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioDevice> AudioDevice::silent() {
  // One voice is the least a Mixer takes. It is never mixed, because locked() skips a device with
  // id 0 that is not offline.
  return std::unique_ptr<AudioDevice>(new AudioDevice(std::make_unique<Impl>(1)));
}

std::unique_ptr<AudioDevice> AudioDevice::offline(int voiceCount) {
  auto impl = std::make_unique<Impl>(voiceCount);
  impl->offline = true;
  impl->driver = "offline";
  return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
}

std::unique_ptr<AudioDevice> AudioDevice::open(int voiceCount) {
  if (environmentIs("TENDRILS_AUDIO", "silent") || environmentIs("SDL_AUDIODRIVER", "dummy")) {
    log::info("audio: silent output (asked for by the environment)");
    return silent();
  }
  auto impl = std::make_unique<Impl>(voiceCount);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::info(std::string("audio: silent output (no audio driver: ") + SDL_GetError() + ")");
    return silent();
  }
  impl->subsystemStarted = true;

  SDL_AudioSpec wanted{};
  wanted.freq = audio_format::kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = audio_format::kChannels;
  wanted.samples = 1024;  // about 21 ms: short enough for taps to feel immediate
  wanted.callback = &Impl::callback;
  // SDL keeps this raw pointer. It stays valid when the unique_ptr is moved into the device below,
  // as the Impl itself does not move.
  wanted.userdata = impl.get();
  SDL_AudioSpec obtained{};
  // No allowed changes: SDL converts to the hardware format behind the callback.
  impl->id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (impl->id == 0) {
    log::info(std::string("audio: silent output (no output device: ") + SDL_GetError() + ")");
    // No AudioDevice owns this Impl yet, so no destructor would balance the init above. The error
    // text is read first, before shutting down can change it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return silent();
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  impl->driver = driver != nullptr ? driver : "unknown";
  log::info("audio: " + impl->driver + " output, 48000 Hz float stereo, " + std::to_string(voiceCount) + " voices");
  // Copied now because impl is null after the move on the next line.
  const SDL_AudioDeviceID id = impl->id;
  auto device = std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
  // SDL opens a device paused, so the callback starts running only here, once everything it uses
  // is in place.
  SDL_PauseAudioDevice(id, 0);
  return device;
}

bool AudioDevice::isSilent() const { return impl_->id == 0 && !impl_->offline; }
bool AudioDevice::isOffline() const { return impl_->offline; }
const std::string& AudioDevice::driverName() const { return impl_->driver; }

void AudioDevice::playOneShot(const AudioClip& clip, float volume, float pitch) {
  impl_->locked([&](Mixer& m) { m.playOneShot(clip, volume, pitch); });
}

void AudioDevice::stopAll() {
  impl_->locked([](Mixer& m) { m.stopAll(); });
}

void AudioDevice::playMusic(const AudioClip& clip, float volume) {
  impl_->locked([&](Mixer& m) { m.playMusic(clip, volume); });
}

void AudioDevice::stopMusic() {
  impl_->locked([](Mixer& m) { m.stopMusic(); });
}

void AudioDevice::renderOffline(float* out, int frameCount) {
  if (frameCount <= 0) return;
  if (impl_->offline) {
    impl_->mixer.mix(out, frameCount);
  } else {
    std::fill_n(out, static_cast<std::size_t>(frameCount) * audio_format::kChannels, 0.0f);
  }
}

void AudioDevice::setMasterVolume(float volume) {
  // Written on the game side for every kind of device, which lets masterVolume() answer without
  // taking the lock. The mixer clamps its own copy.
  impl_->masterVolume = std::clamp(volume, 0.0f, 1.0f);
  impl_->locked([&](Mixer& m) { m.setMasterVolume(volume); });
}

float AudioDevice::masterVolume() const { return impl_->masterVolume; }

void AudioDevice::setMuted(bool muted) {
  impl_->muted = muted;
  impl_->locked([&](Mixer& m) { m.setMuted(muted); });
}

bool AudioDevice::muted() const { return impl_->muted; }

int AudioDevice::activeVoiceCount() const {
  int count = 0;
  // The count stays 0 when locked() skips the call on a silent device.
  impl_->locked([&](Mixer& m) { count = m.activeVoiceCount(); });
  return count;
}

}  // namespace engine
