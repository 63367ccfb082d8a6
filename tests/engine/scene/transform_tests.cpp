// Transform: local and world pose through a rotated, scaled parent; re-parenting; child order.
#include <gtest/gtest.h>

#include "engine/math/quaternion.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using namespace scenetest;

namespace {

::testing::AssertionResult near(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}
::testing::AssertionResult near(const Quat& a, const Quat& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. The dot is the
  // cosine of half the angle between the two, so the limit of 1 - 1e-5 lets about half a degree
  // through.
  if (std::fabs(quaternion::dot(a, b)) > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ: dot " << quaternion::dot(a, b);
}

class TransformTest : public SceneTest {
 protected:
  // Parent at (1, 2, 3), turned 90 degrees about +Y, scaled 2; child at local (1, 0, 0).
  void SetUp() override {
    world.createEmptyScene();
    parent = &world.createObject("Parent").transform();
    parent->setPosition(Vec3(1, 2, 3));
    parent->setRotation(quaternion::fromEuler(0, 90, 0));
    parent->setLocalScale(Vec3(2));
    child = &world.createObject("Child").transform();
    // Passing false keeps the local values, so the child's local scale stays 1 and its world scale
    // becomes the parent's 2. Keeping the world pose would turn the local scale into 0.5 and break
    // the scale check.
    child->setParent(parent, false);
    child->setLocalPosition(Vec3(1, 0, 0));
  }
  Transform* parent = nullptr;
  Transform* child = nullptr;
};

TEST_F(TransformTest, WorldPoseAppliesTheParentsScaleRotationAndPosition) {
  // +X turned 90 degrees about +Y points to -Z (left-handed); scaled by 2.
  EXPECT_TRUE(near(child->position(), Vec3(1, 2, 1)));
  EXPECT_TRUE(near(child->rotation(), parent->rotation()));
  child->setLocalRotation(quaternion::fromEuler(0, 0, 45));
  // The local turn is applied first and the parent's after it, so the parent stands on the left;
  // swapping the factors gives another rotation here.
  EXPECT_TRUE(near(child->rotation(), parent->rotation() * quaternion::fromEuler(0, 0, 45)));
  EXPECT_TRUE(near(child->lossyScale(), Vec3(2)));
  EXPECT_TRUE(near(child->forward(), child->rotation() * Vec3(0, 0, 1)));
}

TEST_F(TransformTest, SettingWorldValuesRoundTripsThroughLocalValues) {
  const Vec3 target(-4, 7, 0.5f);
  const Quat turn = quaternion::fromEuler(20, -35, 60);
  child->setPosition(target);
  child->setRotation(turn);
  EXPECT_TRUE(near(child->position(), target));
  EXPECT_TRUE(near(child->rotation(), turn));
  EXPECT_TRUE(near(child->localPosition(), parent->inverseTransformPoint(target)));
  // Moving the parent moves the child with it.
  parent->setPosition(Vec3(0));
  // Only the parent moved, from (1, 2, 3) to the origin, so the child's local position stands and
  // its world position shifts to (-5, 5, -2.5).
  EXPECT_TRUE(near(child->position(), target - Vec3(1, 2, 3)));
}

// setPositionAndRotation reads the parent once for both values; the result is that of the two setters.
TEST_F(TransformTest, SettingPositionAndRotationTogetherMatchesTheTwoSetters) {
  const Vec3 target(-4, 7, 0.5f);
  const Quat turn = quaternion::fromEuler(20, -35, 60);
  // A second child of the same parent serves as the reference; sharing the parent makes its local
  // values directly comparable with the child's.
  Transform& other = world.createObject("Other").transform();
  other.setParent(parent, false);
  child->setPositionAndRotation(target, turn);
  other.setPosition(target);
  other.setRotation(turn);
  EXPECT_TRUE(near(child->position(), target));
  EXPECT_TRUE(near(child->rotation(), turn));
  EXPECT_TRUE(near(child->localPosition(), other.localPosition()));
  EXPECT_TRUE(near(child->localRotation(), other.localRotation()));
  // A root takes the values as they are.
  parent->setPositionAndRotation(Vec3(5, 0, 0), quaternion::fromEuler(0, 10, 0));
  EXPECT_TRUE(near(parent->localPosition(), Vec3(5, 0, 0)));
  EXPECT_TRUE(near(parent->localRotation(), quaternion::fromEuler(0, 10, 0)));
}

// A write marks only the transform written; everything below it must still follow, however deep, whether it was
// read in between or not, and after a move to another parent.
TEST_F(TransformTest, DescendantsFollowEveryChangeAboveThemWhenReadLater) {
  Transform& grandchild = world.createObject("Grandchild").transform();
  grandchild.setParent(child, false);
  grandchild.setLocalPosition(Vec3(0, 1, 0));
  const Vec3 before = grandchild.position();
  // The child sits at (1, 2, 1) and the turn about Y leaves up alone, so local (0, 1, 0) doubled
  // gives 2 + 2 = 4 in height.
  EXPECT_TRUE(near(before, Vec3(1, 4, 1)));

  parent->setPosition(Vec3(11, 2, 3));  // read nothing in between: two levels up
  EXPECT_TRUE(near(grandchild.position(), before + Vec3(10, 0, 0)));
  child->setLocalPosition(Vec3(0));  // the middle one, after the grandchild was read
  EXPECT_TRUE(near(grandchild.position(), Vec3(11, 4, 3)));
  parent->setLocalScale(Vec3(1));
  parent->setLocalScale(Vec3(3));  // two writes, one read
  // Only the last scale counts: 2 + 3 * 1 = 5 in height. A scale of 1 left over from the first
  // write would read 3.
  EXPECT_TRUE(near(grandchild.position(), Vec3(11, 5, 3)));
  EXPECT_TRUE(near(grandchild.transformPoint(Vec3(0)), grandchild.position()));

  Transform& elsewhere = world.createObject("Elsewhere").transform();
  elsewhere.setPosition(Vec3(-50, 0, 0));
  child->setParent(&elsewhere, false);  // local values kept: the subtree moves with its new parent
  EXPECT_TRUE(near(grandchild.position(), Vec3(-50, 1, 0)));
  elsewhere.setPosition(Vec3(-60, 0, 0));
  // Column 3 of the matrix holds the translation. Reading it straight after the write checks that
  // the matrix is refreshed without a position() call first.
  EXPECT_TRUE(near(Vec3(grandchild.localToWorldMatrix()[3]), Vec3(-60, 1, 0)));
}

TEST_F(TransformTest, PointsDirectionsAndVectorsConvertBothWays) {
  const Vec3 p(0.5f, -1, 2);
  EXPECT_TRUE(near(parent->inverseTransformPoint(parent->transformPoint(p)), p));
  // Unlike the direction and vector conversions below, a point also takes the parent's position:
  // (0, 0, -2) + (1, 2, 3) = (1, 2, 1).
  EXPECT_TRUE(near(parent->transformPoint(Vec3(1, 0, 0)), Vec3(1, 2, 1)));
  EXPECT_TRUE(near(parent->transformDirection(Vec3(1, 0, 0)), Vec3(0, 0, -1)));  // rotation only
  EXPECT_TRUE(near(parent->transformVector(Vec3(1, 0, 0)), Vec3(0, 0, -2)));     // rotation and scale
  EXPECT_TRUE(near(parent->inverseTransformDirection(Vec3(0, 0, -1)), Vec3(1, 0, 0)));
  EXPECT_TRUE(near(parent->inverseTransformVector(Vec3(0, 0, -2)), Vec3(1, 0, 0)));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseByDefaultOrTheLocalValuesWhenAsked) {
  Transform& other = world.createObject("Other").transform();
  other.setPosition(Vec3(0, -10, 0));
  other.setRotation(quaternion::fromEuler(90, 0, 0));
  other.setLocalScale(Vec3(4));
  child->setLocalRotation(quaternion::fromEuler(0, 0, 30));
  const Vec3 worldPosition = child->position();
  const Quat worldRotation = child->rotation();
  const Vec3 worldScale = child->lossyScale();

  // The default keeps the world pose, so the local values are worked out anew; under a parent
  // scaled 4 a world scale of 2 needs a local scale of 0.5.
  child->setParent(&other);
  EXPECT_TRUE(near(child->position(), worldPosition));
  EXPECT_TRUE(near(child->rotation(), worldRotation));
  EXPECT_TRUE(near(child->lossyScale(), worldScale));

  const Vec3 local = child->localPosition();
  const Quat localRotation = child->localRotation();
  // The same local numbers now count in another parent's space, so the world pose changes and must
  // equal what that parent makes of them.
  child->setParent(parent, false);
  EXPECT_TRUE(near(child->localPosition(), local));
  EXPECT_TRUE(near(child->localRotation(), localRotation));
  EXPECT_TRUE(near(child->position(), parent->transformPoint(local)));

  child->setParent(nullptr);
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_TRUE(near(child->localPosition(), child->position()));
}

TEST_F(TransformTest, NewChildrenGoLastAndSiblingIndexReorders) {
  Transform& second = world.createObject("Second").transform();
  Transform& third = world.createObject("Third").transform();
  second.setParent(parent);
  third.setParent(parent);
  EXPECT_EQ(parent->childCount(), 3);
  EXPECT_EQ(parent->child(0), child);
  EXPECT_EQ(parent->child(2), &third);
  EXPECT_EQ(third.siblingIndex(), 2);
  // The order goes from child, second, third to third, child, second: the others move back by one
  // and keep their order.
  third.setSiblingIndex(0);
  EXPECT_EQ(parent->child(0), &third);
  EXPECT_EQ(parent->child(1), child);
  EXPECT_EQ(parent->child(3), nullptr);
  second.setParent(nullptr);
  EXPECT_EQ(parent->childCount(), 2);
  EXPECT_TRUE(child->isChildOf(*parent));
  EXPECT_FALSE(second.isChildOf(*parent));
  EXPECT_EQ(&child->root(), parent);
}

TEST_F(TransformTest, ParentingUnderItsOwnDescendantIsRefused) {
  // Accepting this would close a loop between the two, and a walk towards the root would not end.
  // The refused call leaves both links as they were.
  parent->setParent(child);
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_EQ(child->parent(), parent);
}

TEST_F(TransformTest, SettingForwardRightAndUpTurnsTheObject) {
  Transform& t = world.createObject("Free").transform();
  t.setForward(Vec3(1, 0, 0));
  EXPECT_TRUE(near(t.forward(), Vec3(1, 0, 0)));
  EXPECT_TRUE(near(t.up(), Vec3(0, 1, 0)));
  t.setUp(Vec3(0, 0, 1));
  EXPECT_TRUE(near(t.up(), Vec3(0, 0, 1)));
  t.setRight(Vec3(0, 1, 0));
  EXPECT_TRUE(near(t.right(), Vec3(0, 1, 0)));
  t.setPosition(Vec3(0));
  // lookAt takes a point, not a direction: seen from the origin, (0, 0, -5) gives the unit forward
  // (0, 0, -1).
  t.lookAt(Vec3(0, 0, -5));
  EXPECT_TRUE(near(t.forward(), Vec3(0, 0, -1)));
}

TEST_F(TransformTest, EulerAnglesReadBackFolded) {
  Transform& t = world.createObject("Free").transform();
  // An angle below zero comes back a full turn higher: -45 + 360 = 315.
  t.setEulerAngles(Vec3(-45, 0, 0));
  EXPECT_TRUE(near(t.eulerAngles(), Vec3(315, 0, 0), 1e-3f));
  child->setLocalEulerAngles(Vec3(10, 20, 30));
  EXPECT_TRUE(near(child->localEulerAngles(), Vec3(10, 20, 30), 1e-3f));
  // The parent's turn is purely about Y, the outermost axis of the Euler order, so it just adds to
  // the child's Y angle: 20 + 90 = 110.
  EXPECT_TRUE(near(child->eulerAngles(), Vec3(10, 110, 30), 1e-3f));
}

TEST_F(TransformTest, TranslateAndRotateInLocalOrWorldSpace) {
  Transform& t = world.createObject("Free").transform();
  t.setRotation(quaternion::fromEuler(0, 90, 0));
  t.translate(Vec3(0, 0, 1));  // local forward is world +X
  EXPECT_TRUE(near(t.position(), Vec3(1, 0, 0)));
  t.translate(Vec3(0, 0, 1), true);
  EXPECT_TRUE(near(t.position(), Vec3(1, 0, 1)));
  // Both turns are about Y, so they add up to 180 degrees and forward ends on -Z.
  t.rotate(Vec3(0, 90, 0));
  EXPECT_TRUE(near(t.forward(), Vec3(0, 0, -1)));
}

}  // namespace
