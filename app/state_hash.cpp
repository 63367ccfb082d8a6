#include "state_hash.hpp"

#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/fnv1a.hpp"
#include "engine/math/random.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/game.hpp"

namespace app {
namespace {

// Order-sensitive and cheap; enough to tell runs apart.
using Hasher = engine::Fnv1a64;

void hashObject(Hasher& h, const engine::SceneObject& object) {
  if (!object.activeInHierarchy()) return;
  h.text(object.name());
  const engine::Transform& t = object.transform();
  h.pod(t.localPosition());
  h.pod(t.localRotation());
  h.pod(t.localScale());
  for (const auto& component : object.components()) {
    if (!component->alive() || !component->enabled()) continue;
    const engine::TypeInfo& type = component->typeInfo();
    h.text(type.name);
    if (!type.fields.empty()) h.text(engine::writeFields(type, component.get(), nullptr).dump());
  }
  // Dormant children are inactive, which the hash skips: no need to make them.
  for (const engine::Transform* child : t.madeChildren()) hashObject(h, child->sceneObject());
}

}  // namespace

std::uint64_t stateHash(const engine::World& world) {
  Hasher h;
  h.pod(world.time().gameTime);
  h.pod(world.time().frameCount);
  // The generator's next draw stands for its state (drawn from a copy, so the run is not disturbed).
  engine::Xorshift128 generator = engine::random::shared();
  h.pod(generator.next());
  h.pod(generator.next());
  auto& mutableWorld = const_cast<engine::World&>(world);
  for (engine::Scene* scene : {&mutableWorld.keepAliveScene(), world.activeScene()}) {
    if (!scene) continue;
    for (const engine::SceneObject* root : world.rootObjects(*scene)) hashObject(h, *root);
  }
  for (const PreferenceKeys::Entry& entry : PreferenceKeys::kPreferenceKeys) {
    // The key is hashed even when nothing is stored under it, and a stored 0 still adds its bytes,
    // so the two cases differ.
    h.text(entry.key);
    if (!engine::Preferences::hasKey(entry.key)) continue;
    if (entry.kind == PreferenceKeys::Kind::Int) {
      h.pod(engine::Preferences::getInt(entry.key));
    } else {
      h.pod(engine::Preferences::getFloat(entry.key));
    }
  }
  return h.value();
}

}  // namespace app
