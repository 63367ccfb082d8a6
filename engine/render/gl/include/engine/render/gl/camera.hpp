#pragma once
// A camera as the renderer sees it: a world pose and a projection. The camera looks along its local
// +Z with +Y up (left-handed). Several cameras may be submitted per frame; each draws the whole
// submitted world into its viewport, in ascending depth order.
#include "engine/math/color.hpp"
#include "engine/math/types.hpp"

namespace engine::render {

// Normalised to the frame: (0, 0) bottom-left, (1, 1) top-right.
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

enum class CameraClear { SolidColor, DepthOnly, Nothing };

struct CameraView {
  Vec3 position{0.0f, 0.0f, 0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfViewDegrees = 60.0f;  // vertical
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in metres
  Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  // With a solid-colour clear: 0 clears flat; above 0 draws a sky, the clear colour at the middle of the view,
  // lighter towards the bottom and deeper towards the top by this much (1: a clear day's sky).
  float skyGradient = 0.0f;
  CameraClear clear = CameraClear::SolidColor;
  ViewportRect viewport;
  int depth = 0;
};

// World to camera space for a camera at position with rotation.
Mat4 viewMatrix(const Vec3& position, const Quat& rotation);
// Camera to clip space (GL's -1..1 depth range); aspect is width / height of the viewport.
Mat4 projectionMatrix(const CameraView& camera, float aspect);

// Screen pixels (y up, origin bottom-left) of a world point, z the distance along the view axis
// (negative behind the camera). frameWidth/Height: the whole frame, the viewport is applied.
Vec3 worldToScreenPoint(const CameraView& camera, int frameWidth, int frameHeight, const Vec3& world);

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};
// The ray from the camera through a screen pixel (y up). It starts on the near plane; an orthographic camera's rays
// are parallel to its forward axis.
Ray screenPointToRay(const CameraView& camera, int frameWidth, int frameHeight, const Vec2& screen);

// The inverse of worldToScreenPoint: the world point under a screen pixel (x, y, y up) at a depth z along the
// camera's forward axis (metres in front of the camera, not along the ray).
Vec3 screenToWorldPoint(const CameraView& camera, int frameWidth, int frameHeight, const Vec3& screen);

}  // namespace engine::render
