/*
 * Gives static access to the clock of the current World, looked up anew on each call. Without a
 * world the getters return fixed defaults, such as a time scale of 1, and the setters do nothing.
 * Values out of range, NaN among them, are ignored rather than clamped.
 */
#include "engine/scene/time.hpp"

#include <algorithm>

#include "engine/scene/world.hpp"

namespace engine {
namespace {
const TimeState* state() {
  World* w = World::current();
  return w ? &w->time() : nullptr;
}
TimeState* mutableState() {
  World* w = World::current();
  return w ? &w->mutableTime() : nullptr;
}
}  // namespace

float Time::frameTime() {
  const TimeState* t = state();
  if (!t) return 0.0f;
  return t->inPhysicsStep ? t->fixedStep : t->frameTime;
}
float Time::gameTime() { return static_cast<float>(gameTimeExact()); }
double Time::gameTimeExact() {
  const TimeState* t = state();
  if (!t) return 0.0;
  // gameTime already stands at the end of the frame while its fixed steps catch up, so a step
  // reads its own clock.
  return t->inPhysicsStep ? t->stepGameTime : t->gameTime;
}
float Time::realTime() { return state() ? static_cast<float>(state()->realTime) : 0.0f; }
float Time::realFrameTime() { return state() ? state()->realFrameTime : 0.0f; }
float Time::fixedStep() { return state() ? state()->fixedStep : 0.02f; }
void Time::setFixedStep(float seconds) {
  if (TimeState* t = mutableState(); t && seconds > 0.0f) t->fixedStep = seconds;
}
float Time::timeScale() { return state() ? state()->timeScale : 1.0f; }
void Time::setTimeScale(float scale) {
  if (TimeState* t = mutableState(); t && scale >= 0.0f) t->timeScale = scale;
}
void Time::holdFor(float realSeconds) {
  if (TimeState* t = mutableState(); t && realSeconds > 0.0f) {
    // Holds do not add up: with 0.3 s left, 0.1 changes nothing and 0.5 makes it 0.5.
    t->holdRemaining = std::max(t->holdRemaining, static_cast<double>(realSeconds));
  }
}
bool Time::holding() { return state() && state()->holdRemaining > 0.0; }
float Time::maximumFrameTime() { return state() ? state()->maximumFrameTime : 0.3333333f; }
void Time::setMaximumFrameTime(float seconds) {
  if (TimeState* t = mutableState(); t && seconds > 0.0f) t->maximumFrameTime = seconds;
}
std::uint64_t Time::frameCount() { return state() ? state()->frameCount : 0; }

}  // namespace engine
