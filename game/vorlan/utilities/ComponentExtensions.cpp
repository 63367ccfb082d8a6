/*
 * Runs a callback after a delay by moving it into a coroutine, whose frame keeps it alive
 * meanwhile.
 */
#include "game/vorlan/utilities/ComponentExtensions.hpp"

void ComponentExtensions::Invoke(engine::Component& me, std::function<void()> theDelegate, float time) {
  me.startRoutine(ExecuteAfterTime(std::move(theDelegate), time));
}

engine::Routine ComponentExtensions::ExecuteAfterTime(std::function<void()> theDelegate, float time) {
  co_await engine::waitSeconds(time);
  theDelegate();
}
