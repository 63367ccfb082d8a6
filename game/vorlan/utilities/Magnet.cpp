/*
 * Draws a fixed list of objects towards this component's position and destroys those that get
 * close enough. The list is built once at start from the active transforms, filtered by layer and
 * by kinship with the magnet. Each frame then moves the listed items, and destroys and removes the
 * arrived ones only after the loop, so the stored indices stay valid.
 */
#include "game/vorlan/utilities/Magnet.hpp"

#include <algorithm>
#include <cstddef>

#include "engine/math/vector.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/world.hpp"
#include "game/type_registration.hpp"
#include "game/vorlan/utilities/LayerMaskExtensions.hpp"

namespace VorlanLibrary::Tools::Physics {

MagnetItem::MagnetItem(engine::SceneObject& _target) : sceneObject(&_target), transform(&_target.transform()) {}

std::vector<MagnetItem> Magnet::FindSceneObjectsWithLayers() const {
  std::vector<MagnetItem> found;
  const engine::Transform& own = transform();
  const auto mask = static_cast<std::uint32_t>(m_LayerMask);
  // Every active object has exactly one transform, so this walks the active objects in the world's order.
  for (engine::Transform* candidate : world().findObjectsOfType<engine::Transform>()) {
    engine::SceneObject& object = candidate->sceneObject();
    if (!LayerMaskExtensions::Contains(mask, object.layer())) continue;
    if (candidate->isChildOf(own) || own.isChildOf(*candidate)) continue;
    found.emplace_back(object);
  }
  return found;
}

void Magnet::onStart() { m_listItems = FindSceneObjectsWithLayers(); }

void Magnet::onUpdate() { MagnetProcess(); }

void Magnet::MagnetProcess() {
  if (!m_enableMagnet) return;
  const engine::Vec3 magnet = transform().position();
  const float frameTime = engine::Time::frameTime();
  std::vector<std::size_t> arrived;
  bool anyGone = false;
  for (std::size_t i = 0; i < m_listItems.size(); ++i) {
    MagnetItem& item = m_listItems[i];
    engine::Transform* target = item.transform.get();
    if (!target) {
      anyGone = true;
      continue;
    }
    const engine::Vec3 position = target->position();
    const float d = engine::vector::distance(position, magnet);
    // Written as a negated comparison so that a distance that is not a number also leaves the item
    // alone.
    if (!(d < distanceToMagnet)) continue;
    if (d < distanceToDestroy) {
      arrived.push_back(i);
      continue;
    }
    // At speed 3 and a frame of 0.02 s, f is 0.06, so an item 4 m away moves 0.24 m. The upper
    // limit of 1 keeps a long frame from carrying it past the magnet.
    const float f = std::clamp(frameTime * item.speed, 0.0f, 1.0f);
    target->setPosition(position + f * (magnet - position));
    item.speed += speedIncreaseMagnet;
  }
  for (std::size_t i : arrived) {
    MagnetItem& item = m_listItems[i];
    if (engine::SceneObject* object = item.sceneObject.get()) world().destroy(object);
    // Clearing the reference marks the item for the erase below, whether or not destroy has
    // already emptied it.
    item.transform = nullptr;
  }
  if (!arrived.empty() || anyGone) {
    std::erase_if(m_listItems, [](const MagnetItem& item) { return !item.transform; });
  }
}

}  // namespace VorlanLibrary::Tools::Physics

void game::detail::registerMagnetTypes(engine::TypeRegistry& registry) {
  engine::registerType<VorlanLibrary::Tools::Physics::Magnet>(
      registry, "VorlanLibrary.Tools.Physics.Magnet",
      [](auto& t) { VorlanLibrary::Tools::Physics::Magnet::describe(t); });
}
