// Transform: infinite and NaN values are refused at every setter, the last value kept, the fault reported once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using namespace scenetest;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class TransformFiniteTest : public SceneTest {
 protected:
  void SetUp() override {
    world.createEmptyScene();
    parent = &world.createObject("Parent").transform();
    parent->setPosition(Vec3(1, 2, 3));
    parent->setRotation(quaternion::fromEuler(0, 90, 0));
    parent->setLocalScale(Vec3(2));
    child = &world.createObject("Child").transform();
    child->setParent(parent, false);
    child->setLocalPosition(Vec3(1, 0, 0));
  }
  Transform* parent = nullptr;
  Transform* child = nullptr;
};

TEST_F(TransformFiniteTest, EverySetterKeepsTheLastValueAndTheChildStaysPut) {
  const Vec3 childWorld = child->position();
  const Quat rotation = parent->rotation();
  log::LogCapture log;
  const Vec3 badVectors[] = {Vec3(kInf, 0, 0), Vec3(0, -kInf, 0), Vec3(0, 0, kNaN)};
  for (const Vec3& bad : badVectors) {
    parent->setPosition(bad);
    parent->setLocalPosition(bad);
    parent->setLocalScale(bad);
    parent->setEulerAngles(bad);
    parent->translate(bad, true);
  }
  parent->setRotation(Quat(kNaN, 0, 0, 1));
  parent->setLocalRotation(Quat(0, 0, 0, kInf));
  parent->setPositionAndRotation(Vec3(kNaN), Quat(kNaN, kNaN, kNaN, kNaN));

  EXPECT_EQ(parent->position(), Vec3(1, 2, 3));
  EXPECT_EQ(parent->localScale(), Vec3(2));
  EXPECT_EQ(parent->rotation(), rotation);
  EXPECT_EQ(child->position(), childWorld);
  EXPECT_EQ(log.countContaining("non-finite"), 1) << "once per transform";

  // A child set to a world position its parent cannot reach finitely is refused too, and reports for itself.
  child->setPosition(Vec3(kInf));
  child->setPositionAndRotation(Vec3(kNaN), Quat(1, 0, 0, 0));
  EXPECT_EQ(child->position(), childWorld);
  EXPECT_EQ(log.countContaining("non-finite"), 2);
  EXPECT_TRUE(log.contains("Child"));

  // Finite values still go through.
  parent->setPosition(Vec3(4, 5, 6));
  EXPECT_EQ(parent->position(), Vec3(4, 5, 6));
}

}  // namespace
