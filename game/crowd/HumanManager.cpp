/*
 * Populates the scene in one pass when the manager is created: it settles how many types are
 * unlocked, then for each place picks a type, looks for a mesh point and clones that type's
 * template there. A failed point search ends the whole pass, while a missing template costs only
 * its own place. LootScript::onStart later reads maxHumanType to size its counters, so the value
 * must be settled by then.
 */
#include "game/crowd/HumanManager.hpp"

#include <string>

#include "engine/log/log.hpp"
#include "engine/math/random.hpp"
#include "engine/nav/components/navigation.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/crowd/HumanScript.hpp"
#include "game/type_registration.hpp"

using engine::Preferences;

void HumanManager::onCreate() {
  if (Preferences::hasKey(PreferenceKeys::HumanType)) {
    maxHumanType = Preferences::getInt(PreferenceKeys::HumanType);
  } else {
    Preferences::setInt(PreferenceKeys::HumanType, 1);
    maxHumanType = 1;
  }

  spawned_ = 0;
  for (int i = 0; i < maxHumanInScene; ++i) {
    // With maxHumanType 3, places 0, 2 and 4 get type 0 while places 1 and 3 draw from 0 to 2, so
    // about two thirds of a large crowd is type 0.
    const int type = i % 2 == 0 ? 0 : engine::random::range(0, maxHumanType);
    engine::Vec3 point;
    if (!findSpawnPoint(point)) {
      engine::log::error("HumanManager: no navigation mesh within " + std::to_string(radius) + " m after " +
                         std::to_string(kMaxSpawnDraws) + " draws; spawned " + std::to_string(spawned_) + " of " +
                         std::to_string(maxHumanInScene) + " humans");
      return;
    }
    if (type < 0 || type >= static_cast<int>(humanType.size()) || !humanType[static_cast<std::size_t>(type)]) {
      engine::log::error("HumanManager: no template for human type " + std::to_string(type));
      continue;
    }
    engine::SceneObject& human = world().instantiate(*humanType[static_cast<std::size_t>(type)], point,
                                                     engine::identityQuat(), humanParent.get());
    // HumanScript::onStart derives level, scale and weapon from this number, so it must be set
    // before the human's first frame.
    if (auto* script = human.getComponent<HumanScript>()) script->humanTypeNumber = type;
    ++spawned_;
  }
}

bool HumanManager::findSpawnPoint(engine::Vec3& point) const {
  const engine::Vec3 centre = transform().position();
  for (int draw = 0; draw < kMaxSpawnDraws; ++draw) {
    engine::NavHit hit;
    // The drawn point lies within radius of the manager and the hit within radius of that point,
    // so with radius 10 a human can stand nearly 20 m away.
    if (engine::Navigation::nearestPoint(centre + engine::random::insideUnitSphere() * radius, hit, radius,
                                         engine::Navigation::kAllAreas)) {
      point = hit.position;
      return true;
    }
  }
  return false;
}

void game::detail::registerHumanManagerTypes(engine::TypeRegistry& registry) {
  engine::registerType<HumanManager>(registry, "HumanManager", [](auto& t) {
    t.field("humanParent", &HumanManager::humanParent);
    t.field("humanType", &HumanManager::humanType);
    t.field("maxHumanType", &HumanManager::maxHumanType);
    t.field("maxHumanInScene", &HumanManager::maxHumanInScene);
    t.field("radius", &HumanManager::radius);
  });
}
