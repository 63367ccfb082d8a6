/*
 * Stores a pose relative to the parent and derives world values when they are read. Setters write
 * the local values and mark this transform alone; worldMatrix then climbs to the root and rebuilds
 * each cached matrix whose own flag or parent version shows a change, so const reads may write the
 * cache. World-space setters convert through the parent first. Children are made ones in
 * children_, followed by dormant ones, which are made when an index, a path or a change of order
 * calls for them.
 */
#include "engine/scene/transform.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {

// Only this transform is marked: descendants see the change through the parent's world version when they are
// read next, so a write costs the same whatever the size of the subtree below it.
void Transform::markDirty() { worldDirty_ = true; }

Transform::~Transform() {
  // Dormant children still here go with their parent; references to them read as destroyed.
  if (dormant_) {
    for (const DormantChild& sleeper : *dormant_) {
      if (sleeper.object) ObjectAccess::kill(*sleeper.object);
    }
  }
}

std::vector<const SceneObject*> Transform::dormantSources() const {
  std::vector<const SceneObject*> sources;
  if (!dormant_) return sources;
  for (const DormantChild& sleeper : *dormant_) sources.push_back(sleeper.source.get());
  return sources;
}

void Transform::wakeDormantChildren(std::size_t count) const {
  auto& self = const_cast<Transform&>(*this);
  for (; count > 0 && self.dormant_; --count) {
    DormantChild first = std::move(self.dormant_->front());
    self.dormant_->erase(self.dormant_->begin());
    // The list is dropped before materialise runs, since the constructors called there may reach
    // this parent; the loop tests dormant_ anew each time.
    if (self.dormant_->empty()) self.dormant_.reset();
    world().materialise(std::move(first.object), first.source.get(), self);
  }
}

namespace {
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
}  // namespace

bool Transform::acceptFinite(bool isFinite, const char* what) {
  if (isFinite) return true;
  // One NaN stored here would spread into the matrices of the whole subtree. Later bad values are
  // refused too, just without a log line.
  if (!reportedNonFinite_) {
    reportedNonFinite_ = true;
    log::error(std::string("Transform of ") + sceneObject().describe() + ": a non-finite " + what +
               " was refused; the last value is kept (reported once per transform)");
  }
  return false;
}

void Transform::setLocalPosition(const Vec3& p) {
  if (!acceptFinite(finite(p), "position")) return;
  localPosition_ = p;
  markDirty();
}
void Transform::setLocalRotation(const Quat& q) {
  if (!acceptFinite(finite(q), "rotation")) return;
  // Normalised on each store, so rounding from many rotate calls does not pile up.
  localRotation_ = quaternion::normalize(q);
  markDirty();
}
void Transform::setLocalScale(const Vec3& s) {
  if (!acceptFinite(finite(s), "scale")) return;
  localScale_ = s;
  markDirty();
}
Vec3 Transform::localEulerAngles() const { return quaternion::toEuler(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quaternion::fromEuler(degrees)); }

const Mat4& Transform::worldMatrix() const {
  if (parent_) {
    // The parent goes first, because its version rises only when it rebuilds. If the grandparent
    // moved, the parent goes from version 7 to 8 here, and this transform, which remembers 7,
    // rebuilds too.
    const Mat4& parentWorld = parent_->worldMatrix();
    if (worldDirty_ || parentVersion_ != parent_->worldVersion_) {
      worldCache_ = parentWorld * localMatrix();
      parentVersion_ = parent_->worldVersion_;
      worldDirty_ = false;
      ++worldVersion_;
    }
  } else if (worldDirty_) {
    worldCache_ = localMatrix();
    worldDirty_ = false;
    ++worldVersion_;
  }
  return worldCache_;
}

Mat4 Transform::localMatrix() const {
  return glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
         glm::scale(Mat4(1.0f), localScale_);
}

Mat4 Transform::localToWorldMatrix() const { return worldMatrix(); }
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return Vec3(localToWorldMatrix()[3]);
}
void Transform::setPosition(const Vec3& p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }
// Multiplies rotations up the chain instead of taking them from the world matrix, where scale is
// mixed in.
Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
void Transform::setRotation(const Quat& q) {
  setLocalRotation(parent_ ? quaternion::inverse(parent_->rotation()) * q : q);
}
Vec3 Transform::eulerAngles() const { return quaternion::toEuler(rotation()); }
void Transform::setEulerAngles(const Vec3& degrees) { setRotation(quaternion::fromEuler(degrees)); }
// Per-axis product up the chain: 2 under 3 gives 6. It ignores rotation between the levels, so
// with uneven scales it is an approximation.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }
void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  Vec3 local = p;
  Quat localRotation = q;
  if (parent_) {
    // One read of the parent for both values (agents and bodies write this for every object every frame).
    const Mat4& parentWorld = parent_->worldMatrix();
    // Same result as inverseTransformPoint with a 3x3 inverse: take off the parent's translation,
    // then undo its rotation and scale.
    local = glm::inverse(glm::mat3(parentWorld)) * (p - Vec3(parentWorld[3]));
    localRotation = quaternion::inverse(parent_->rotation()) * q;
  }
  // Both are checked before either is stored, so a bad rotation cannot leave a half-written pose.
  if (!acceptFinite(finite(local) && finite(localRotation), "position or rotation")) return;
  localPosition_ = local;
  localRotation_ = quaternion::normalize(localRotation);
  markDirty();
}

Vec3 Transform::right() const { return rotation() * vec3::right; }
Vec3 Transform::up() const { return rotation() * vec3::up; }
Vec3 Transform::forward() const { return rotation() * vec3::forward; }
void Transform::setForward(const Vec3& v) { setRotation(quaternion::lookRotation(v)); }
void Transform::setRight(const Vec3& v) { setRotation(quaternion::fromToRotation(vec3::right, v)); }
void Transform::setUp(const Vec3& v) { setRotation(quaternion::fromToRotation(vec3::up, v)); }

// w = 1 applies the translation; transformVector uses 0 to leave it out but keeps the scale, and
// transformDirection applies rotation alone.
Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1.0f)); }
Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}
Vec3 Transform::transformDirection(const Vec3& local) const { return rotation() * local; }
Vec3 Transform::inverseTransformDirection(const Vec3& world) const { return quaternion::inverse(rotation()) * world; }
Vec3 Transform::transformVector(const Vec3& local) const { return Vec3(localToWorldMatrix() * Vec4(local, 0.0f)); }
Vec3 Transform::inverseTransformVector(const Vec3& world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 0.0f));
}

void Transform::translate(const Vec3& delta, bool worldSpace) {
  setPosition(position() + (worldSpace ? delta : transformDirection(delta)));
}
void Transform::rotate(const Vec3& eulerDegrees, bool worldSpace) {
  const Quat r = quaternion::fromEuler(eulerDegrees);
  if (worldSpace) {
    // On the left r turns about the world axes; on the right, as below, about the transform's own.
    setRotation(r * rotation());
  } else {
    setLocalRotation(localRotation_ * r);
  }
}
void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  const Vec3 direction = worldTarget - position();
  if (direction == Vec3(0.0f)) return;
  setRotation(quaternion::lookRotation(direction, worldUp));
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  if (sceneObject().destroyQueued_) {
    // Its destroy has begun: the world has already listed it with its old tree, and a new parent would keep a
    // pointer to it after its memory is released.
    log::error("setParent: '" + sceneObject().name() +
               "' is being destroyed and cannot be moved; it stays where it was and is destroyed there");
    return;
  }
  // A link back to this would make a loop, and the climb in worldMatrix and root would never end.
  for (Transform* p = newParent; p; p = p->parent_) {
    if (p == this) {
      log::error("setParent: '" + sceneObject().name() + "' cannot become a child of itself or its descendant");
      return;
    }
  }
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  // A new child goes after every sibling, the dormant ones too.
  if (newParent) newParent->wakeDormantChildren(newParent->dormantChildCount());
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    if (parent_) {
      const Vec3 parentScale = parent_->lossyScale();
      localPosition_ = parent_->inverseTransformPoint(worldPosition);
      localRotation_ = quaternion::normalize(quaternion::inverse(parent_->rotation()) * worldRotation);
      // Undoes the product in lossyScale: world 6 under a parent of 2 stores 3. A zero parent
      // scale cannot be divided out, so the world value is stored as it is.
      localScale_ = Vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                         parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                         parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z);
    } else {
      localPosition_ = worldPosition;
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
  }
  // Needed even if the local values are unchanged: the new parent's version may equal the
  // remembered one, and the old matrix would be kept.
  markDirty();
  // Last, because it may run hooks, which then see the finished move.
  world().onParentChanged(sceneObject());
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  const auto i = static_cast<std::size_t>(index);
  // With 3 made children, index 4 needs 4 - 3 + 1 = 2 sleepers woken.
  if (i >= children_.size()) wakeDormantChildren(i - children_.size() + 1);
  return children_[i];
}

Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  // Takes one name per round, the first match in sibling order, and does not back up to try a
  // namesake. An empty path gives this transform; "a/" gives the same as "a".
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->sceneObject().name() == part) {
        next = c;
        break;
      }
    }
    if (!next && current->dormant_) {
      const auto& sleepers = *current->dormant_;
      for (std::size_t i = 0; i < sleepers.size(); ++i) {
        // One nothing referred to has no object yet: it is named as its template.
        const SceneObject* named = sleepers[i].object ? sleepers[i].object.get() : sleepers[i].source.get();
        if (!named || named->name() != part) continue;
        const std::size_t made = current->children_.size();
        // The i + 1 woken ones land behind the made children: with 2 made and a match at sleeper
        // 1, it is children_[3].
        current->wakeDormantChildren(i + 1);
        next = current->children_[made + i];
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(current);
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  // All sleepers are made first, or the index could not reach a place behind them.
  parent_->wakeDormantChildren(parent_->dormantChildCount());
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  // The list is one shorter here: among 4 siblings, 9 becomes 3, the last place.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

bool Transform::isChildOf(const Transform& ancestor) const {
  // Starts at this, so a transform counts as its own child.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

}  // namespace engine
