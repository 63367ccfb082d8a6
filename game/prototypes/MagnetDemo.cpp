/*
 * Replays a scene by replacing the running copy of a template object with a new one. The update
 * keeps two clocks, the round's age and the time with no coin in reach, and restarts on input or
 * when the second reaches the delay. Starting a round resets both.
 */
#include "game/prototypes/MagnetDemo.hpp"

#include <algorithm>
#include <string>

#include "engine/input/current_input.hpp"
#include "engine/log/log.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "game/type_registration.hpp"
#include "game/vorlan/utilities/Magnet.hpp"

namespace {

// The magnet lists its coins before its first frame; a round younger than this has not listed them yet.
constexpr float kSettle = 0.2f;

}  // namespace

void MagnetDemo::onStart() {
  if (!round) {
    engine::log::error("MagnetDemo on " + sceneObject().describe() + ": no round to copy");
    return;
  }
  startRound();
}

void MagnetDemo::onUpdate() {
  if (!round) return;
  const engine::Input& input = engine::CurrentInput::get();
  const bool again = input.keyDown(engine::Key::Space) || input.keyDown(engine::Key::Enter) ||
                     input.keyDown(engine::Key::PadA) || input.pointerDown();
  age_ += engine::Time::frameTime();
  // Idle time has to be unbroken: a coin in reach sets it back to 0. With restartDelay 1, the
  // earliest automatic restart comes about 1.2 s into a round, because the first 0.2 s do not
  // count. Without that wait, a magnet with no coins listed yet would pass for a finished one.
  idle_ = age_ > kSettle && !pulling() ? idle_ + engine::Time::frameTime() : 0.0f;
  if (again || idle_ >= restartDelay) startRound();
}

void MagnetDemo::startRound() {
  if (current_) world().destroy(current_.get());
  engine::SceneObject& copy = world().instantiate(*round);
  copy.setName(round->name() + " " + std::to_string(++rounds_));
  // The template is kept inactive, so the copy is switched on explicitly, after it has its name.
  copy.setActive(true);
  current_ = &copy;
  age_ = 0.0f;
  idle_ = 0.0f;
}

bool MagnetDemo::pulling() const {
  const auto* magnet = current_ ? current_->getComponentInChildren<VorlanLibrary::Tools::Physics::Magnet>() : nullptr;
  if (!magnet) return false;
  const engine::Vec3 at = magnet->transform().position();
  // Entries whose transform is gone are skipped, and coins at or beyond the reach do not count, so
  // leftover distant coins cannot hold up the next round.
  return std::any_of(magnet->items().begin(), magnet->items().end(), [&](const auto& item) {
    const engine::Transform* coin = item.transform.get();
    return coin && engine::vector::distance(coin->position(), at) < magnet->distanceToMagnet;
  });
}

void game::detail::registerMagnetDemoTypes(engine::TypeRegistry& registry) {
  engine::registerType<MagnetDemo>(registry, "MagnetDemo", [](auto& t) {
    t.field("round", &MagnetDemo::round);
    t.field("restartDelay", &MagnetDemo::restartDelay);
  });
}
