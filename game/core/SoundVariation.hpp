#pragma once
// SoundVariation: small random changes of pitch and volume for the sounds a player hears over and over (a kill, a
// coin, a boss hit, a countdown tick, a tap, a strike), so that no two sound quite alike; the one-off cues (time
// up, win, loss, the boss's fall) always play as authored. Kills that follow each other closely also climb in
// pitch, a semitone per kill, and fall back after a pause.
//
// The draws come from a generator of its own (seeded with a fixed value, so a recording repeats): the shared
// generator of the game's rules is never touched, and a seeded level plays out exactly as it did without them.
#include <cstdint>

#include "game/core/eSounds.hpp"

namespace SoundVariation {

inline constexpr float kPitchSemitones = 1.5f;  // the pitch varies within +-this
inline constexpr float kVolumeDecibels = 2.0f;  // and the volume within +-this
inline constexpr float kComboGap = 0.8f;        // seconds of game time between kills that still count as a run
inline constexpr int kComboSteps = 6;           // the run climbs at most this many semitones

struct Shift {
  float pitch = 1.0f;   // playback rate
  float volume = 1.0f;  // multiplies the authored volume
};

// Whether `sound` is one of the repeated ones.
bool Varies(eSounds sound);
// The shift for one play of `sound`, `extraSemitones` added to its pitch (a one-off sound gets only those).
Shift Next(eSounds sound, float extraSemitones = 0.0f);
// A kill at `gameTime`: the semitones its sound climbs, 0 for the first of a run, one more for every kill that
// follows within kComboGap of the one before, up to kComboSteps.
int KillCombo(double gameTime);
// Starts the generator and the kill run afresh (a new process does so too).
void Reset(std::uint32_t seed = 0x5eed);
// Forgets the run of kills (a level starts without one), leaving the generator where it is.
void ResetCombo();

}  // namespace SoundVariation
