#pragma once
// One-coordinate setters for transforms, and following a path of child indices. Nothing is checked: a child
// index out of range is the caller's bug (Transform::child asserts on it).
#include <vector>

#include "engine/scene/transform.hpp"

class TransformExtensions {
 public:
  TransformExtensions() = delete;

  // World position, keeping the other two coordinates.
  static void setPosX(engine::Transform& trans, float x);
  static void setPosY(engine::Transform& trans, float y);
  static void setPosZ(engine::Transform& trans, float z);
  // Local position.
  static void setPosLocX(engine::Transform& trans, float x);
  static void setPosLocY(engine::Transform& trans, float y);
  static void setPosLocZ(engine::Transform& trans, float z);
  // World Euler angles, degrees.
  static void setRotX(engine::Transform& trans, float degrees);
  static void setRotY(engine::Transform& trans, float degrees);
  static void setRotZ(engine::Transform& trans, float degrees);
  // Local Euler angles, degrees.
  static void setRotLocX(engine::Transform& trans, float degrees);
  static void setRotLocY(engine::Transform& trans, float degrees);
  static void setRotLocZ(engine::Transform& trans, float degrees);
  // Local scale.
  static void setScaleX(engine::Transform& trans, float x);
  static void setScaleY(engine::Transform& trans, float y);
  static void setScaleZ(engine::Transform& trans, float z);

  // World position zero, local rotation identity, local scale one.
  static void ResetTransformation(engine::Transform& trans);
  // Follows the indices one level each; an empty path returns trans itself.
  static engine::Transform& GetChild(engine::Transform& trans, const std::vector<int>& childrenIndex);
};
