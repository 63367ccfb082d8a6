#include "autoplay.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/prefs/preferences.hpp"
#include "engine/scene/world.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/creature/PlayerAttack.hpp"
#include "game/crowd/HumanScript.hpp"
#include "game/crowd/LootScript.hpp"
#include "input_service.hpp"

namespace app {
namespace {
// A loop round the town's edge streets, visited in order when no prey is near.
constexpr engine::Vec3 kPatrol[] = {{-30, 0, -30}, {30, 0, -30}, {30, 0, 30}, {-30, 0, 30}};
constexpr float kPreyRadius = 30.0f;  // prey beyond this is ignored in favour of the patrol
}  // namespace

AutoplayDriver::AutoplayDriver(InputService& input, int screenWidth, int screenHeight)
    : input_(input),
      centre_(static_cast<float>(screenWidth) * 0.5f, static_cast<float>(screenHeight) * 0.5f),
      dragRadius_(static_cast<float>(std::min(screenWidth, screenHeight)) * 0.2f) {}

bool AutoplayDriver::findTarget(engine::World& world, engine::Vec3& direction) {
  engine::SceneObject* body = world.findWithTag("CharacterBody");
  if (!body) return false;
  const engine::Vec3 from = body->transform().position();
  const auto* attack = body->getComponent<PlayerAttack>();
  const float power = attack ? attack->alienPower : 0.0f;
  progress_.power = power;

  float best = std::numeric_limits<float>::infinity();
  engine::Vec3 bestPoint{0.0f};
  for (engine::SceneObject* human : world.findAllWithTag("Human")) {
    const auto* script = human->getComponent<HumanScript>();
    if (!script || script->isUnderAttack || !(script->humanLevel < power)) continue;
    const engine::Vec3 p = human->transform().position();
    const float d = std::hypot(p.x - from.x, p.z - from.z);
    if (d < best) {
      best = d;
      bestPoint = p;
    }
  }
  engine::Vec3 goal = bestPoint;
  if (best > kPreyRadius) {
    goal = kPatrol[waypoint_];
    if (std::hypot(goal.x - from.x, goal.z - from.z) < 3.0f) {
      waypoint_ = (waypoint_ + 1) % 4;
      goal = kPatrol[waypoint_];
    }
  }
  direction = goal - from;
  direction.y = 0.0f;
  const float length = std::hypot(direction.x, direction.z);
  if (length < 0.5f) return false;  // close enough: let the legs work
  direction /= length;
  return true;
}

void AutoplayDriver::beforeTick(engine::World& world) {
  engine::Vec3 direction;
  const bool steer = findTarget(world, direction);
  if (!pressed_) {
    input_.pointerDown(0, centre_);
    pressed_ = true;
    return;
  }
  // Screen right is world +X and screen up is world +Z: drag that way from the press point.
  const engine::Vec2 offset = steer ? engine::Vec2(direction.x, direction.z) * dragRadius_ : engine::Vec2(0.0f);
  input_.pointerMove(0, centre_ + offset);
}

void AutoplayDriver::afterTick(engine::World& world, std::uint64_t frame, std::uint64_t reportEvery) {
  progress_.frame = frame;
  progress_.money = static_cast<float>(engine::Preferences::getInt(PreferenceKeys::TotalMoney));
  int kills = 0;
  if (const auto* loot = world.findObjectOfType<LootScript>()) {
    for (int count : loot->numberForLoot) kills += count;
  }
  progress_.kills = std::max(progress_.kills, kills);
  if (reportEvery > 0 && frame % reportEvery == 0) {
    std::printf("autoplay: frame %llu, kills %d, money %.0f, power %.2f\n", static_cast<unsigned long long>(frame),
                progress_.kills, static_cast<double>(progress_.money), static_cast<double>(progress_.power));
    std::fflush(stdout);
  }
}

std::string AutoplayDriver::summary() const {
  char line[200];
  std::snprintf(line, sizeof line, "autoplay: done after %llu frames: %d kills, money %.0f, alien power %.2f",
                static_cast<unsigned long long>(progress_.frame), progress_.kills, static_cast<double>(progress_.money),
                static_cast<double>(progress_.power));
  return line;
}

}  // namespace app
