/*
 * Keeps the device in a function-local static and fills an empty slot with a silent one, so
 * device() never dereferences null.
 */
#include "engine/audio/audio.hpp"

namespace engine {

namespace {

std::unique_ptr<AudioDevice>& slot() {
  static std::unique_ptr<AudioDevice> device;
  return device;
}

}  // namespace

void Audio::install(std::unique_ptr<AudioDevice> device) {
  slot() = device ? std::move(device) : AudioDevice::silent();
}

AudioDevice& Audio::device() {
  if (!slot()) slot() = AudioDevice::silent();
  return *slot();
}

}  // namespace engine
