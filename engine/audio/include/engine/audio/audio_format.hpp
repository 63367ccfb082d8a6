#pragma once
// The device format the mixer writes: 32-bit float, stereo interleaved (left, right), 48 kHz. Clips are stored at
// the same rate in 16 bits, mono or stereo (see AudioClip), and converted to it as they are mixed.
namespace engine::audio_format {

inline constexpr int kSampleRate = 48000;  // frames per second
inline constexpr int kChannels = 2;

}  // namespace engine::audio_format
