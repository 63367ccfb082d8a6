// The Lit shader's see-through: a wall between the camera and a point opens a round window onto the point, ringed
// with light, and stays whole elsewhere; without a point the whole wall is thinned out.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/primitives.hpp"
#include "gl_fixture.hpp"

namespace engine::render {
namespace {

class SeeThrough : public testing::GlTest {
 protected:
  // A red lit wall at z = 0 in front of a green backdrop at z = 5, seen from z = -10 (41.6 pixels a metre at the
  // wall). Returns the picture.
  FrameCapture draw(const Material& wall) {
    const MeshHandle plane = renderer_->createMesh(primitives::plane(1.0f, 1.0f, 1));
    const auto facing = [](const Vec3& at, float size) {
      return glm::rotate(glm::scale(glm::translate(Mat4(1.0f), at), Vec3(size)), glm::radians(-90.0f), Vec3(1, 0, 0));
    };
    CameraView camera;
    camera.position = {0, 0, -10};
    camera.clearColor = {0, 0, 0, 1};
    begin();
    renderer_->submitCamera(camera);
    renderer_->setDirectionalLight({});
    renderer_->submitMesh(plane, Material(Shader(ShaderKind::Unlit), Color{0, 1, 0, 1}), facing(Vec3(0, 0, 5), 30));
    renderer_->submitMesh(plane, wall, facing(Vec3(0, 0, 0), 8));
    renderer_->endFrame();
    return renderer_->readPixels();
  }
  static Material redWall() { return Material(Shader(ShaderKind::Lit), Color{0.8f, 0.1f, 0.1f, 1}); }
  static constexpr int kCx = kWidth / 2;
  static constexpr int kCy = kHeight / 2;
};

TEST_F(SeeThrough, AWindowOpensOntoThePointWithALitRingAndTheRestOfTheWallStaysWhole) {
  const FrameCapture whole = draw(redWall());
  Material wall = redWall();
  wall.setFloat("_SeeThrough", 1.0f);
  // The backdrop's centre, 1 m kept clear there: 0.67 m (28 pixels) at the wall.
  wall.setVector("_SeeThroughAround", Vec4(0.0f, 0.0f, 5.0f, 1.0f));
  const FrameCapture window = draw(wall);

  EXPECT_GT(window.at(kCx, kCy)[1], 200) << "the backdrop in the window";
  EXPECT_GT(window.at(kCx + 12, kCy + 12)[1], 200);
  for (const int dx : {-80, 80}) {
    EXPECT_LT(window.at(kCx + dx, kCy)[1], 60) << "the wall beside the window, " << dx;
    EXPECT_EQ(window.at(kCx + dx, kCy)[0], whole.at(kCx + dx, kCy)[0]) << "drawn as without the window";
  }
  int ring = 0;
  for (int dx = 26; dx <= 36; ++dx) ring = std::max(ring, int{window.at(kCx + dx, kCy)[2]});
  EXPECT_GT(ring, whole.at(kCx + 31, kCy)[2] + 20) << "a lit ring round the window";

  // No point: the old thinning of the whole wall, here all of it.
  Material thinned = redWall();
  thinned.setFloat("_SeeThrough", 1.0f);
  EXPECT_GT(draw(thinned).at(kCx + 80, kCy)[1], 200);
}

TEST_F(SeeThrough, OnlyTheSurfaceInFrontOfThePointOpens) {
  Material wall = redWall();
  wall.setFloat("_SeeThrough", 1.0f);
  wall.setVector("_SeeThroughAround", Vec4(0.0f, 0.0f, -2.0f, 1.0f));  // between the camera and the wall
  EXPECT_LT(draw(wall).at(kCx, kCy)[1], 60) << "a wall behind the point hides nothing of it";
}

}  // namespace
}  // namespace engine::render
