/*
 * Logs once where an object stands relative to its path object, rounded to two decimals.
 */
#include "game/prototypes/RunnerPathLimiter.hpp"

#include <cstdio>

#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "game/prototypes/ControlsDemo.hpp"
#include "game/type_registration.hpp"

void RunnerPathLimiter::onStart() {
  engine::SceneObject* pathObject = path.get();
  if (!pathObject) {
    engine::log::error("RunnerPathLimiter on " + sceneObject().describe() + ": no path");
    return;
  }
  const engine::Vec3 local = pathObject->transform().inverseTransformPoint(transform().position());
  char text[96];
  // snprintf cuts a text longer than the buffer and still terminates it. The casts spell out the
  // promotion to double that variadic arguments undergo anyway.
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(local.x), static_cast<double>(local.y),
                static_cast<double>(local.z));
  engine::log::info(text);
}

void game::detail::registerRunnerPathLimiterTypes(engine::TypeRegistry& registry) {
  engine::registerType<RunnerPathLimiter>(registry, "RunnerPathLimiter",
                                          [](auto& t) { t.field("path", &RunnerPathLimiter::path); });
  // ControlsDemo gets its registration here, without a field list, so removing this line would
  // leave it out.
  engine::registerType<ControlsDemo>(registry, "ControlsDemo");
}
