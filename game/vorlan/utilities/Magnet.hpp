#pragma once
// Magnet: pulls the active scene objects of chosen layers towards itself, faster and faster, and destroys them
// when they arrive.
//
// Before the first frame it lists the objects to attract (FindSceneObjectsWithLayers); objects that appear later
// are never added. Every frame while enableMagnet is set, MagnetProcess takes each listed item in order, with d its
// distance to the magnet:
//   d >= distanceToMagnet   left alone;
//   d <  distanceToDestroy  noted, then removed from the list and its object destroyed after the loop;
//   otherwise               moved by the fraction f = clamp(frame time x speed, 0, 1) of the way to the magnet,
//                           and its speed raised by speedIncreaseMagnet.
// Clearing enableMagnet pauses the pull with items where they are and their speeds kept.
//
// The magnet never lists its own object, its ancestors or its descendants, whatever the mask says: with the
// default mask (every layer) it would otherwise find itself at distance 0 and destroy itself (and its parents)
// on its first enabled frame. An item whose object was destroyed by other code is dropped from the list untouched.
#include <cstdint>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Tools::Physics {  // NOLINT(readability-identifier-naming)

class MagnetItem {
 public:
  static constexpr float kStartSpeed = 3.0f;

  explicit MagnetItem(engine::SceneObject& _target);

  engine::Ref<engine::SceneObject> sceneObject;
  engine::Ref<engine::Transform> transform;
  float speed = kStartSpeed;
};

class Magnet : public engine::Component {
 public:
  // Bit n stands for layer n; -1 (every bit) is every layer.
  std::int32_t layerMask() const { return m_LayerMask; }
  void setLayerMask(std::int32_t mask) { m_LayerMask = mask; }
  bool enableMagnet() const { return m_enableMagnet; }
  void setEnableMagnet(bool enabled) { m_enableMagnet = enabled; }

  // Objects nearer than this are pulled. [m]
  float distanceToMagnet = 5.0f;
  // Objects nearer than this are destroyed. [m]
  float distanceToDestroy = 0.1f;
  // Not read: every item starts at MagnetItem::kStartSpeed.
  float speedMagnet = 3.0f;
  // Added to an item's speed after each frame in which it was pulled.
  float speedIncreaseMagnet = 0.1f;

  // A new list with an item for every active scene object on a layer of the mask, in the world's order, leaving
  // out the magnet's own object, its ancestors and its descendants.
  std::vector<MagnetItem> FindSceneObjectsWithLayers() const;
  // One frame of attraction (see above).
  void MagnetProcess();
  const std::vector<MagnetItem>& items() const { return m_listItems; }

  void onStart() override;
  void onUpdate() override;

  template <class Fields>
  static void describe(Fields& t) {
    t.field("m_LayerMask", &Magnet::m_LayerMask);
    t.field("m_enableMagnet", &Magnet::m_enableMagnet);
    t.field("distanceToMagnet", &Magnet::distanceToMagnet);
    t.field("distanceToDestroy", &Magnet::distanceToDestroy);
    t.field("speedMagnet", &Magnet::speedMagnet);
    t.field("speedIncreaseMagnet", &Magnet::speedIncreaseMagnet);
  }

 private:
  std::int32_t m_LayerMask = -1;
  bool m_enableMagnet = false;
  std::vector<MagnetItem> m_listItems;
};

}  // namespace VorlanLibrary::Tools::Physics
