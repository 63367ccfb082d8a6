#pragma once
// MoveWithMouse: an object that glides after the pointer in the world, through a camera. The pointer's world
// point is the camera's screen-to-world mapping of (pointer x, pointer y, d) with d = |camera z - overrideZValue|,
// so the object moves in the plane z = overrideZValue. That depth is, each frame: the z of the point where a ray
// from the camera through the pointer (at most 1000 m) hits the layer of overrideTargetZValue's object, when
// overrideTargetZ is set (a miss keeps the last depth); else the object's own z, unless overrideZ keeps the
// authored value.
//
// The object follows only while the pointer is above screenLimit x the screen height; objectToHide shows and
// hides with that limit when hideIfOffLimit is set. A glide moves the object by (world point + offset - position)
// x clamp(speedMove x frame time, 0, 1). Before the first frame it glides once, from the live pointer position.
// A missing camera is reported once and nothing moves.
#include "engine/math/types.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"

class MoveWithMouse : public engine::Component {
 public:
  engine::Ref<engine::Camera> cameraRef;
  float speedMove = 10.0f;  // glide factor per second
  engine::Vec3 offset{0.0f};
  float screenLimit = 0.0f;  // fraction of the screen height
  bool hideIfOffLimit = false;
  engine::Ref<engine::SceneObject> objectToHide;
  bool isInScreenLimit = false;
  bool overrideZ = false;
  float overrideZValue = 0.0f;
  bool overrideTargetZ = false;
  engine::Ref<engine::Transform> overrideTargetZValue;
  engine::Vec3 m_v3MousePosition{0.0f};

  void onStart() override;
  void onUpdate() override;
  // Puts the object at the pointer's world point plus offset at once.
  void InstantMove();

 private:
  void readPointer();
  bool worldPoint(engine::Vec3& point);
  void glide();
  void showObject(bool shown);
  bool reportedMissingCamera_ = false;
  bool reportedMissingTarget_ = false;
};
