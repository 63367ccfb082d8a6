#pragma once
// The one sample format the audio module works in, from clip storage to the device: 32-bit float,
// stereo interleaved (left, right), 48 kHz. Clips are converted to it when loaded or made.
namespace engine::audio_format {

inline constexpr int kSampleRate = 48000;  // frames per second
inline constexpr int kChannels = 2;

}  // namespace engine::audio_format
