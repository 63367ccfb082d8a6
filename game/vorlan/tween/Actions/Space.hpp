#pragma once
// The space in which an operation reads and writes a transform: the parent's (local) or the world's. One
// implementation serves both spaces of an operation; InSpace<S> is the only place where they differ.
#include "engine/math/types.hpp"
#include "engine/scene/transform.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

enum class Space { Local, World };

// A transform's position and rotation in space S.
template <Space S>
struct InSpace;

template <>
struct InSpace<Space::Local> {
  static engine::Vec3 position(const engine::Transform& t) { return t.localPosition(); }
  static void setPosition(engine::Transform& t, const engine::Vec3& value) { t.setLocalPosition(value); }
  // Degrees.
  static engine::Vec3 eulerAngles(const engine::Transform& t) { return t.localEulerAngles(); }
  static void setRotation(engine::Transform& t, const engine::Quat& value) { t.setLocalRotation(value); }
};

template <>
struct InSpace<Space::World> {
  static engine::Vec3 position(const engine::Transform& t) { return t.position(); }
  static void setPosition(engine::Transform& t, const engine::Vec3& value) { t.setPosition(value); }
  // Degrees.
  static engine::Vec3 eulerAngles(const engine::Transform& t) { return t.eulerAngles(); }
  static void setRotation(engine::Transform& t, const engine::Quat& value) { t.setRotation(value); }
};

}  // namespace VorlanLibrary::Core::Actions
