#pragma once
// The runtime's value types. Axes are left-handed: +X right, +Y up, +Z forward.
// Angles at the API are degrees; everything is single precision.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;
// Components x, y, z, w; identity is (0, 0, 0, 1). Note glm's constructor order is (w, x, y, z):
// prefer quat(x, y, z, w) below.
using Quat = glm::quat;

inline Quat quat(float x, float y, float z, float w) { return Quat(w, x, y, z); }
inline Quat identityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

namespace vec3 {
inline constexpr Vec3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 forward{0.0f, 0.0f, 1.0f};
}  // namespace vec3

}  // namespace engine
