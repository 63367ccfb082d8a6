/*
 * Draws the random pitch and volume shift for each play of a sound and counts runs of kills. One
 * function-local State holds the generator and the kill run for the functions here. KillCombo
 * returns semitones, the unit Next takes as extraSemitones.
 */
#include "game/core/SoundVariation.hpp"

#include <algorithm>
#include <cmath>
#include <random>

namespace SoundVariation {
namespace {

struct State {
  std::minstd_rand generator{0x5eed};
  double lastKill = -1.0e9;
  int combo = 0;
};

State& state() {
  static State s;
  return s;
}

float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(state().generator); }

}  // namespace

bool Varies(eSounds sound) {
  switch (sound) {
    case eSounds::Squelch:
    case eSounds::Money:
    case eSounds::Collectible:
    case eSounds::BossHit:
    case eSounds::CountdownTick:
    case eSounds::ButtonTap:
    case eSounds::Strike:
    case eSounds::LeftStep:
    case eSounds::RightStep:
    case eSounds::LeftHit:
    case eSounds::RightHit:
    case eSounds::Shoot: return true;
    default: return false;
  }
}

Shift Next(eSounds sound, float extraSemitones) {
  float semitones = extraSemitones;
  float decibels = 0.0f;
  if (Varies(sound)) {
    // Pitch is drawn before volume; swapping the draws changes what a seed produces.
    semitones += uniform(-kPitchSemitones, kPitchSemitones);
    decibels = uniform(-kVolumeDecibels, kVolumeDecibels);
  }
  // Twelve semitones double the rate; 2 dB is a factor of about 1.26.
  return Shift{std::exp2(semitones / 12.0f), std::pow(10.0f, decibels / 20.0f)};
}

int KillCombo(double gameTime) {
  State& s = state();
  // Kills at 0.0, 0.5, 1.0 and 2.0 seconds return 0, 1, 2 and 0.
  s.combo = gameTime - s.lastKill <= static_cast<double>(kComboGap) ? std::min(s.combo + 1, kComboSteps) : 0;
  s.lastKill = gameTime;
  return s.combo;
}

void Reset(std::uint32_t seed) { state() = State{std::minstd_rand(seed)}; }

void ResetCombo() {
  state().lastKill = -1.0e9;
  state().combo = 0;
}

}  // namespace SoundVariation
