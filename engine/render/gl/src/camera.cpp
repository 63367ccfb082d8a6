/*
 * Converts points between world space and frame pixels for one camera, and builds the view and
 * projection matrices this takes. Axes are left-handed with +Z forward, and clip depth runs from
 * -1 to 1. The conversions first scale the camera's fractional viewport to pixels, so the aspect
 * comes from that rectangle and not from the whole frame.
 */
#include "engine/render/gl/camera.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

Mat4 viewMatrix(const Vec3& position, const Quat& rotation) {
  const Mat4 world = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::inverse(world);
}

Mat4 projectionMatrix(const CameraView& camera, float aspect) {
  // orthographicSize is half the view's height: size 5 at aspect 2 covers 20 by 10 units.
  if (camera.orthographic) {
    const float h = camera.orthographicSize;
    const float w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, camera.nearPlane, camera.farPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(camera.fieldOfViewDegrees), aspect, camera.nearPlane, camera.farPlane);
}

namespace {

struct PixelViewport {
  float x, y, width, height;
};

PixelViewport pixelViewport(const CameraView& camera, int frameWidth, int frameHeight) {
  return {camera.viewport.x * static_cast<float>(frameWidth), camera.viewport.y * static_cast<float>(frameHeight),
          camera.viewport.width * static_cast<float>(frameWidth),
          camera.viewport.height * static_cast<float>(frameHeight)};
}

}  // namespace

// The returned z is the depth along the camera's forward axis, which screenToWorldPoint takes
// back. It is negative behind the camera, where a perspective x and y come out mirrored.
Vec3 worldToScreenPoint(const CameraView& camera, int frameWidth, int frameHeight, const Vec3& world) {
  const PixelViewport vp = pixelViewport(camera, frameWidth, frameHeight);
  const Mat4 view = viewMatrix(camera.position, camera.rotation);
  const Vec4 viewPoint = view * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix(camera, vp.width / vp.height) * viewPoint;
  // A perspective w equals the view depth, so a point level with the camera would divide by zero.
  const float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
  const Vec2 ndc(clip.x / w, clip.y / w);
  return {vp.x + (ndc.x * 0.5f + 0.5f) * vp.width, vp.y + (ndc.y * 0.5f + 0.5f) * vp.height, viewPoint.z};
}

Ray screenPointToRay(const CameraView& camera, int frameWidth, int frameHeight, const Vec2& screen) {
  const PixelViewport vp = pixelViewport(camera, frameWidth, frameHeight);
  const Vec2 ndc((screen.x - vp.x) / vp.width * 2.0f - 1.0f, (screen.y - vp.y) / vp.height * 2.0f - 1.0f);
  const Mat4 inverse =
      glm::inverse(projectionMatrix(camera, vp.width / vp.height) * viewMatrix(camera.position, camera.rotation));
  Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
  Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
  // Undoing a perspective projection leaves w other than 1, so both points need this divide before
  // they are subtracted. The ray starts on the near plane, not at the camera.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return {Vec3(nearPoint), glm::normalize(Vec3(farPoint - nearPoint))};
}

Vec3 screenToWorldPoint(const CameraView& camera, int frameWidth, int frameHeight, const Vec3& screen) {
  const PixelViewport vp = pixelViewport(camera, frameWidth, frameHeight);
  const Vec2 ndc((screen.x - vp.x) / vp.width * 2.0f - 1.0f, (screen.y - vp.y) / vp.height * 2.0f - 1.0f);
  const float aspect = vp.width / vp.height;
  // In camera space (+Z forward): the view volume's half extents at the asked depth.
  Vec2 halfExtent;
  if (camera.orthographic) {
    halfExtent = Vec2(camera.orthographicSize * aspect, camera.orthographicSize);
  } else {
    // At 90 degrees tanHalf is 1, so depth 10 gives a half height of 10.
    const float tanHalf = std::tan(glm::radians(camera.fieldOfViewDegrees) * 0.5f);
    halfExtent = Vec2(tanHalf * aspect, tanHalf) * screen.z;
  }
  const Vec3 local(ndc * halfExtent, screen.z);
  return camera.position + camera.rotation * local;
}

}  // namespace engine::render
