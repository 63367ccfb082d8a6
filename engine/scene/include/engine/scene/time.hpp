#pragma once
// Game time and real time. Game time is scaled by the time scale and capped per frame; real time is not.
// Inside onPhysicsStep (and physics waits) gameTime reads the fixed clock and frameTime the fixed step.
#include <cstdint>

namespace engine {

struct TimeState {
  double gameTime = 0.0;       // seconds of scaled time at the beginning of the frame
  double realTime = 0.0;       // seconds since start, unscaled
  double fixedClock = 0.0;     // game time of the last fixed step
  float frameTime = 0.0f;      // scaled length of this frame
  float realFrameTime = 0.0f;  // unscaled length of this frame
  float fixedStep = 0.02f;
  float maximumFrameTime = 0.3333333f;
  float timeScale = 1.0f;
  double holdRemaining = 0.0;  // real seconds for which game time stands still (holdFor)
  std::uint64_t frameCount = 0;
  bool inPhysicsStep = false;
  double stepGameTime = 0.0;  // game time reported inside a physics step
};

// Static access to the current world's time.
struct Time {
  static float frameTime();
  static float gameTime();
  static double gameTimeExact();
  static float realTime();
  static float realFrameTime();
  static float fixedStep();
  static void setFixedStep(float seconds);
  static float timeScale();
  // Negative values are ignored. Applies from the next frame's time step.
  static void setTimeScale(float scale);
  // Stands the game still for `realSeconds` of real time (a hit stop), from the next frame: the world's frames are
  // skipped whole (no hooks, routines, physics or animation; game time, frame count and the frame time stay put,
  // the frame time reading 0), so the game goes on afterwards exactly as it would have without the hold and a
  // seeded run keeps its results. Apart from the time scale, so a pause that saves and restores the scale is not
  // disturbed. A hold still running is lengthened, never shortened; a scene load ends it.
  static void holdFor(float realSeconds);
  static bool holding();
  static float maximumFrameTime();
  static void setMaximumFrameTime(float seconds);
  static std::uint64_t frameCount();
};

}  // namespace engine
