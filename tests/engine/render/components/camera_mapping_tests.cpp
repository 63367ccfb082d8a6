/*
 * Checks how a camera maps between screen pixels and world points, in both perspective and
 * orthographic mode. A parameterised fixture places one tilted camera in a world, and its cases
 * map points out and back, compare them with the camera's own axes and test pixel rays against
 * them. Screen points carry x and y in pixels and the depth along the forward axis in z. A last
 * test uses an untransformed camera, where the expected coordinates can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/math/quaternion.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

using namespace engine;

namespace {

// Width and height in pixels, a portrait screen whose centre is (270, 480). Points in the tests
// below are written against these numbers.
const Vec2 kScreen{540.0f, 960.0f};

// Compares each component by itself, so the tolerance is per axis and not a distance. A tolerance
// of 0 asks for equality.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A camera tilted and turned, away from the origin, so no axis lines up by accident.
class CameraMappingTest : public ::testing::TestWithParam<bool> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so GetParam can be read here.
  // Both lens settings are filled in, and the flag decides which one applies.
  CameraMappingTest() {
    world.createEmptyScene();
    SceneObject& object = world.createObject("Camera");
    object.transform().setPosition(Vec3(3.0f, 12.0f, -8.0f));
    object.transform().setRotation(quaternion::fromEuler(35.0f, -20.0f, 0.0f));
    camera = &object.addComponent<Camera>();
    camera->fieldOfView = 50.0f;
    camera->orthographic = GetParam();
    camera->orthographicSize = 6.0f;
  }

  World world;
  // Points at the component inside the world above; the fixture doesn't own it.
  Camera* camera = nullptr;
};

TEST_P(CameraMappingTest, ScreenToWorldAndBackIsTheSamePoint) {
  // The centre, two opposite corners and a point off both axes, at depths from 0.5 to 25.
  const Vec3 screens[] = {{270.0f, 480.0f, 10.0f}, {0.0f, 0.0f, 4.0f}, {540.0f, 960.0f, 25.0f}, {100.0f, 800.0f, 0.5f}};
  for (const Vec3& screen : screens) {
    const Vec3 point = camera->screenToWorldPoint(screen, kScreen);
    const Vec3 back = camera->worldToScreenPoint(point, kScreen);
    // The tolerance counts in pixels for x and y but in world units for the depth.
    expectNear(back, screen, 2e-3f,
               "round trip of (" + std::to_string(screen.x) + ", " + std::to_string(screen.y) + ", " +
                   std::to_string(screen.z) + ")");
    // The depth is measured along the forward axis, not along the ray.
    EXPECT_NEAR(glm::dot(point - camera->transform().position(), camera->transform().forward()), screen.z, 1e-3f);
  }
}

TEST_P(CameraMappingTest, TheScreenCentreLiesOnTheForwardAxisAndTheOriginIsBottomLeft) {
  const Transform& t = camera->transform();
  expectNear(camera->screenToWorldPoint(Vec3(270.0f, 480.0f, 7.0f), kScreen), t.position() + t.forward() * 7.0f, 1e-4f,
             "centre");
  // Screen y grows upwards and x to the right, as the camera's own up and right.
  const Vec3 lowerLeft = camera->screenToWorldPoint(Vec3(0.0f, 0.0f, 7.0f), kScreen);
  const Vec3 centre = camera->screenToWorldPoint(Vec3(270.0f, 480.0f, 7.0f), kScreen);
  // Negative dot products put the lower-left point to the left of the centre and below it in the
  // camera's own frame, however the camera is turned.
  EXPECT_LT(glm::dot(lowerLeft - centre, t.right()), 0.0f);
  EXPECT_LT(glm::dot(lowerLeft - centre, t.up()), 0.0f);
}

TEST_P(CameraMappingTest, RaysThroughAPixelPassThroughItsWorldPoints) {
  const Vec2 pixel(400.0f, 150.0f);
  const render::Ray ray = camera->screenPointToRay(pixel, kScreen);
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  for (float depth : {2.0f, 30.0f}) {
    const Vec3 point = camera->screenToWorldPoint(Vec3(pixel, depth), kScreen);
    const Vec3 toPoint = point - ray.origin;
    // Takes away the part of the vector that runs along the ray, which leaves the perpendicular
    // offset of the point. This needs a unit direction, checked above. Measuring from the ray's
    // own origin, not from the camera position, keeps the check valid for parallel orthographic
    // rays.
    const Vec3 offRay = toPoint - ray.direction * glm::dot(toPoint, ray.direction);
    EXPECT_LT(glm::length(offRay), 2e-3f) << "depth " << depth;
  }
  if (camera->orthographic) {
    expectNear(ray.direction, camera->transform().forward(), 1e-5f, "orthographic rays run along the forward axis");
  }
}

INSTANTIATE_TEST_SUITE_P(PerspectiveAndOrthographic, CameraMappingTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "Orthographic" : "Perspective");
                         });

TEST(CameraMapping, APerspectiveViewWidensWithDepthAndAnOrthographicOneDoesNot) {
  World world;
  world.createEmptyScene();
  auto& camera = world.createObject("Camera").addComponent<Camera>();  // at the origin, looking along +Z
  camera.fieldOfView = 90.0f;
  const Vec2 square(100.0f, 100.0f);
  // With a 90-degree view the top edge at depth d is d above the axis.
  expectNear(camera.screenToWorldPoint(Vec3(50.0f, 100.0f, 3.0f), square), Vec3(0.0f, 3.0f, 3.0f), 1e-5f, "fov 90");
  camera.orthographic = true;
  camera.orthographicSize = 2.0f;
  // The size is half the view height, so on a square screen the top-right corner lies 2 to the
  // right and 2 up. The next check repeats this at depth 9 and only z changes.
  expectNear(camera.screenToWorldPoint(Vec3(100.0f, 100.0f, 3.0f), square), Vec3(2.0f, 2.0f, 3.0f), 1e-5f, "ortho");
  expectNear(camera.screenToWorldPoint(Vec3(100.0f, 100.0f, 9.0f), square), Vec3(2.0f, 2.0f, 9.0f), 1e-5f, "ortho");
  // Without a screen size there is nothing to map: the camera's own position.
  expectNear(camera.screenToWorldPoint(Vec3(10.0f, 10.0f, 3.0f), Vec2(0.0f)), Vec3(0.0f), 0.0f, "no screen");
}

}  // namespace
