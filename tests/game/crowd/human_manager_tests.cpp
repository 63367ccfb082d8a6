/*
 * Checks what HumanManager spawns: how many humans, of which types and where. The fixture sets the
 * manager up on an inactive object; spawn() then activates it and collects the humans found under
 * the shared parent, so position, radius, templates and the stored HumanType preference have to be
 * in place before that call. No frame runs inside spawn(), which lets the tests look at humans
 * before their first frame.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "crowd_fixture.hpp"
#include "engine/math/vector.hpp"
#include "game/crowd/HumanManager.hpp"
#include "game/crowd/HumanScript.hpp"

using namespace crowdtest;
using engine::Vec3;

namespace {

// A manager at the origin of a 60 m plate with one template per type, configured while inactive and then
// activated: it spawns inside that activation, like at scene load.
class HumanManagerTest : public CrowdTest {
 protected:
  HumanManagerTest() {
    buildGround();
    // Near a corner of the plate and about 40 m from the manager, so humans spawned within 20 m of
    // the manager stay well beyond the 12 m at which they would flee.
    creatureBody(Vec3(28.0f, 0.0f, 28.0f));
    parent = &world.createObject("Humans").transform();
    SceneObject& object = inactiveObject("HumanManager");
    object.transform().setPosition(Vec3(2.0f, 0.0f, -3.0f));
    manager = &object.addComponent<HumanManager>();
    manager->humanParent = parent;
    manager->radius = 10.0f;
    for (int type = 0; type < 4; ++type) manager->humanType.emplace_back(&humanTemplate());
  }

  std::vector<HumanScript*> spawn(int count) {
    manager->maxHumanInScene = count;
    manager->sceneObject().setActive(true);
    std::vector<HumanScript*> humans;
    for (Transform* child : parent->children()) humans.push_back(child->sceneObject().getComponent<HumanScript>());
    return humans;
  }

  Transform* parent = nullptr;
  HumanManager* manager = nullptr;
};

TEST_F(HumanManagerTest, AFirstRunUnlocksOneTypeSoEveryHumanIsOfTypeZero) {
  const std::vector<HumanScript*> humans = spawn(8);
  EXPECT_EQ(Preferences::getInt("HumanType", -1), 1) << "created with 1";
  EXPECT_EQ(manager->maxHumanType, 1);
  ASSERT_EQ(humans.size(), 8u);
  for (HumanScript* h : humans) EXPECT_EQ(h->humanTypeNumber, 0);
}

TEST_F(HumanManagerTest, EvenPlacesAreTypeZeroAndOddPlacesDrawAmongTheUnlockedTypes) {
  Preferences::setInt("HumanType", 3);
  std::set<int> oddTypes;
  for (int round = 0; round < 4; ++round) {
    // The loop walks a copy, so destroying a child cannot disturb the list being iterated.
    for (Transform* child : std::vector<Transform*>(parent->children())) world.destroyNow(&child->sceneObject());
    manager->sceneObject().setActive(false);
    world.destroyNow(manager);
    // Spawning happens on activation, so each round builds a new manager. Its radius stays at the
    // default because only types matter here.
    SceneObject& object = inactiveObject("HumanManager");
    manager = &object.addComponent<HumanManager>();
    manager->humanParent = parent;
    for (int type = 0; type < 4; ++type) manager->humanType.emplace_back(&humanTemplate());
    const std::vector<HumanScript*> humans = spawn(10);
    EXPECT_EQ(manager->maxHumanType, 3);
    ASSERT_EQ(humans.size(), 10u);
    // Places 1, 3, 5, 7 and 9 are odd, so four rounds give 20 draws, gathered in one set.
    for (std::size_t i = 0; i < humans.size(); ++i) {
      const int type = humans[i]->humanTypeNumber;
      if (i % 2 == 0) {
        EXPECT_EQ(type, 0) << "place " << i;
      } else {
        EXPECT_GE(type, 0) << "place " << i;
        EXPECT_LT(type, 3) << "place " << i << ": type 3 is not unlocked";
        oddTypes.insert(type);
      }
      EXPECT_EQ(humans[i]->sceneObject().name(), "Human(Clone)");
    }
  }
  EXPECT_EQ(oddTypes.size(), 3u) << "every unlocked type turns up in 20 odd places";
}

TEST_F(HumanManagerTest, HumansStandOnTheMeshNearTheManagerBeforeAnyFirstFrame) {
  const std::vector<HumanScript*> humans = spawn(12);
  EXPECT_EQ(manager->spawnedCount(), 12);
  EXPECT_EQ(world.findAllWithTag("Human").size(), 12u) << "found by tag before any first frame";
  for (HumanScript* h : humans) {
    const Transform& t = h->transform();
    EXPECT_EQ(t.parent(), parent);
    EXPECT_EQ(t.rotation(), engine::identityQuat());
    // With a radius of 10 this allows 20 m, so the test does not pin the exact spread.
    EXPECT_LE(engine::vector::distance(t.position(), Vec3(2.0f, 0.0f, -3.0f)), 2.0f * manager->radius);
    EXPECT_NEAR(t.position().y, 0.0f, 0.3f) << "on the ground plate";
  }
  runFrames(1);
  for (HumanScript* h : humans) {
    EXPECT_TRUE(h->getComponent<engine::NavMeshAgent>()->isOnNavMesh());
  }
}

TEST_F(HumanManagerTest, AMeshOutOfReachEndsTheSpawnWithAnErrorInsteadOfDrawingForever) {
  // Moved before spawn(), since activation already draws the places. The plate ends at 30 m,
  // hundreds of metres away from here.
  manager->transform().setPosition(Vec3(500.0f, 0.0f, 500.0f));
  const std::vector<HumanScript*> humans = spawn(5);
  EXPECT_TRUE(humans.empty());
  EXPECT_EQ(manager->spawnedCount(), 0);
  // Five humans were asked for, so a count of one shows that the first failure ends the whole
  // spawn.
  EXPECT_EQ(logs.countAt(engine::log::Level::Error), 1) << "reported once, not once per human";
  EXPECT_TRUE(logs.contains("after 64 draws"));
}

}  // namespace
