/*
 * Changes one axis of a transform's position, rotation or scale, resets a transform, and follows a
 * path of child indices. The single-axis setters share one helper that reads the whole vector,
 * replaces one component and writes the vector back. They differ only in the axis number and in
 * the getter and setter pair they pass, which must belong to the same property and space.
 */
#include "game/vorlan/utilities/TransformExtensions.hpp"

using engine::Transform;
using engine::Vec3;

namespace {
// Get and Set are member function pointers of Transform. Axis is 0 for x, 1 for y and 2 for z; it
// is not checked.
template <class Get, class Set>
void setComponent(Transform& trans, int axis, float value, Get get, Set set) {
  Vec3 v = (trans.*get)();
  v[axis] = value;
  (trans.*set)(v);
}
}  // namespace

void TransformExtensions::setPosX(Transform& t, float x) {
  setComponent(t, 0, x, &Transform::position, &Transform::setPosition);
}
void TransformExtensions::setPosY(Transform& t, float y) {
  setComponent(t, 1, y, &Transform::position, &Transform::setPosition);
}
void TransformExtensions::setPosZ(Transform& t, float z) {
  setComponent(t, 2, z, &Transform::position, &Transform::setPosition);
}

void TransformExtensions::setPosLocX(Transform& t, float x) {
  setComponent(t, 0, x, &Transform::localPosition, &Transform::setLocalPosition);
}
void TransformExtensions::setPosLocY(Transform& t, float y) {
  setComponent(t, 1, y, &Transform::localPosition, &Transform::setLocalPosition);
}
void TransformExtensions::setPosLocZ(Transform& t, float z) {
  setComponent(t, 2, z, &Transform::localPosition, &Transform::setLocalPosition);
}

// The angles are read back from the transform first, so the other two axes are written as
// eulerAngles() reports them.
void TransformExtensions::setRotX(Transform& t, float d) {
  setComponent(t, 0, d, &Transform::eulerAngles, &Transform::setEulerAngles);
}
void TransformExtensions::setRotY(Transform& t, float d) {
  setComponent(t, 1, d, &Transform::eulerAngles, &Transform::setEulerAngles);
}
void TransformExtensions::setRotZ(Transform& t, float d) {
  setComponent(t, 2, d, &Transform::eulerAngles, &Transform::setEulerAngles);
}

void TransformExtensions::setRotLocX(Transform& t, float d) {
  setComponent(t, 0, d, &Transform::localEulerAngles, &Transform::setLocalEulerAngles);
}
void TransformExtensions::setRotLocY(Transform& t, float d) {
  setComponent(t, 1, d, &Transform::localEulerAngles, &Transform::setLocalEulerAngles);
}
void TransformExtensions::setRotLocZ(Transform& t, float d) {
  setComponent(t, 2, d, &Transform::localEulerAngles, &Transform::setLocalEulerAngles);
}

void TransformExtensions::setScaleX(Transform& t, float x) {
  setComponent(t, 0, x, &Transform::localScale, &Transform::setLocalScale);
}
void TransformExtensions::setScaleY(Transform& t, float y) {
  setComponent(t, 1, y, &Transform::localScale, &Transform::setLocalScale);
}
void TransformExtensions::setScaleZ(Transform& t, float z) {
  setComponent(t, 2, z, &Transform::localScale, &Transform::setLocalScale);
}

void TransformExtensions::ResetTransformation(Transform& trans) {
  // This is the world position, while rotation and scale below are local. Under a parent at (5, 0,
  // 0) the object goes to the world origin, not to its parent.
  trans.setPosition(Vec3(0.0f));
  trans.setLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  trans.setLocalScale(Vec3(1.0f));
}

Transform& TransformExtensions::GetChild(Transform& trans, const std::vector<int>& childrenIndex) {
  Transform* current = &trans;
  // Each index applies to the child reached so far: {2, 0} gives the first child of the third
  // child. An empty path gives trans itself.
  for (int index : childrenIndex) current = current->child(index);
  return *current;
}
