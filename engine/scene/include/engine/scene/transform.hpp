#pragma once
// Transform: position, rotation and scale relative to the parent, with the world pose derived on demand.
// World pose = parent world matrix x local translation-rotation-scale. Setting the parent keeps the world pose
// by default; a new child goes last among its siblings. Right/up/forward are the rotated +X/+Y/+Z.
// A position, rotation or scale with an infinite or NaN component is refused: the transform keeps its last value
// (so children and bodies on it never see the fault) and reports the first refusal of each transform as an error.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class SceneObject;

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // Local (parent space) values.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(const Vec3& degrees);

  // World values.
  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quat rotation() const;
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const;
  void setEulerAngles(const Vec3& degrees);
  // World scale (lossy when rotated non-uniform scales combine).
  Vec3 lossyScale() const;
  void setPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 right() const;
  Vec3 up() const;
  Vec3 forward() const;
  void setForward(const Vec3& v);
  void setRight(const Vec3& v);
  void setUp(const Vec3& v);

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  // Points use position, rotation and scale; directions rotation only; vectors rotation and scale.
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const;
  Vec3 inverseTransformDirection(const Vec3& world) const;
  Vec3 transformVector(const Vec3& local) const;
  Vec3 inverseTransformVector(const Vec3& world) const;

  void translate(const Vec3& delta, bool worldSpace = false);
  void rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void lookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Keeps the world pose when keepWorldPose is true (the default), else keeps the local values.
  // While a destroy is under way (from onDisable, onDestroy or a destructor): an object being destroyed cannot be
  // moved (an error is logged and it stays where it was), and an object moved under one being destroyed is
  // destroyed with it, inside this call, like any child of a destroyed object (a warning is logged).
  void setParent(Transform* parent, bool keepWorldPose = true);
  Transform& root();
  // Dormant children (SceneObject::dormant) count and come last, in order; asking for one by index or name, or
  // for the whole list, makes it (and the dormant ones before it).
  int childCount() const { return static_cast<int>(children_.size() + dormantChildCount()); }
  Transform* child(int index) const;
  // A direct child by name; "a/b" walks down. Inactive children are found too.
  Transform* find(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  bool isChildOf(const Transform& ancestor) const;
  const std::vector<Transform*>& children() const {
    if (dormant_) wakeDormantChildren(dormant_->size());
    return children_;
  }
  // The children made so far, without making the dormant ones: for walks that need nothing an inactive object
  // holds (an inactive object's dormant children are inactive too), or that look at dormantSources first.
  const std::vector<Transform*>& madeChildren() const { return children_; }
  std::size_t dormantChildCount() const { return dormant_ ? dormant_->size() : 0; }
  // The template objects the dormant children would be made from (read only), in child order.
  std::vector<const SceneObject*> dormantSources() const;
  // Makes the first `count` dormant children.
  void wakeDormantChildren(std::size_t count) const;

 private:
  friend class World;
  friend class SceneObject;
  void markDirty();
  // False (and the first time an error in the log) when a value to store is not finite.
  bool acceptFinite(bool finite, const char* what);
  // The cached world matrix, brought up to date: recomputed when this transform changed or its parent's world
  // matrix did since (the parent's version then differs from the one it was computed with).
  const Mat4& worldMatrix() const;
  Mat4 localMatrix() const;

  // What a pose or a move writes (the local values and the dirty flag) sits together, in as few cache lines as
  // it can: a crowd's animation writes thousands of transforms a frame.
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  mutable bool worldDirty_ = true;  // local values changed since worldCache_ was computed
  bool reportedNonFinite_ = false;
  mutable std::uint32_t worldVersion_ = 0;   // bumped whenever worldCache_ is recomputed
  mutable std::uint32_t parentVersion_ = 0;  // the parent's worldVersion_ that worldCache_ was computed from
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // Dormant children, owned here until they are made (then the world owns them like any object), with the
  // template objects they are made from.
  struct DormantChild {
    std::unique_ptr<SceneObject> object;
    Ref<SceneObject> source;
  };
  std::unique_ptr<std::vector<DormantChild>> dormant_;
  mutable Mat4 worldCache_{1.0f};
};

}  // namespace engine
