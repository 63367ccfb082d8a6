/*
 * Runs a foot with a root and a wiggle child for two frames, checking that FootAim turns the
 * foot's right axis towards the root and then adds the wiggle's own rotation.
 */
#include <gtest/gtest.h>

#include "engine/math/quaternion.hpp"
#include "engine/scene/world.hpp"
#include "game/creature/FootAim.hpp"

using engine::Vec3;

TEST(FootAim, TurnsTheFootsRightAxisTowardsTheRootSwayedByTheWiggle) {
  engine::World world;
  world.createEmptyScene();
  engine::SceneObject& root = world.createObject("root");
  // The root is raised by 0.5, yet right.y is expected to stay 0: the aim ignores height.
  root.transform().setPosition(Vec3(0, 0.5f, 5));
  engine::SceneObject& foot = world.createObject("foot");
  engine::SceneObject& wiggle = world.createObject("wiggle");
  wiggle.transform().setParent(&foot.transform(), false);
  auto& aim = foot.addComponent<FootAim>();
  aim.root = &root.transform();
  aim.wiggle = &wiggle.transform();

  world.tick(1.0 / 60.0);
  const Vec3 right = foot.transform().right();
  EXPECT_NEAR(right.x, 0.0f, 1e-5f);
  EXPECT_NEAR(right.y, 0.0f, 1e-5f);
  EXPECT_NEAR(right.z, 1.0f, 1e-5f);

  // A wiggle of 30 degrees about the local Z lifts the chain's direction out of the ground plane.
  wiggle.transform().setLocalRotation(engine::quaternion::fromEuler(0, 0, 30));
  world.tick(1.0 / 60.0);
  // The sine of 30 degrees is 0.5.
  EXPECT_NEAR(foot.transform().right().y, 0.5f, 1e-4f);
}
