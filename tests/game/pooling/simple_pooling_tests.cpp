// SimplePooling: filling on enable (once), hand-out of the earliest inactive clone, growth, and foreign objects.
#include <gtest/gtest.h>

#include "game/pooling/SimplePooling.hpp"
#include "pool_fixture.hpp"

namespace {

using ManagerPooling::SimplePooling;

// Adds a SimplePooling to the pool fixture. The prefab is set while the object is inactive,
// because enabling is what fills the pool.
class SimplePools : public pooltest::PoolTest {
 protected:
  SimplePooling& makePool() {
    engine::SceneObject& object = inactiveObject("Simple");
    SimplePooling& pool = object.addComponent<SimplePooling>();
    pool.setPrefab(coin);
    object.setActive(true);
    return pool;
  }
};

// A clone's own active flag is its only free mark: Spawn returns the first inactive clone in list
// order and switches it on.
TEST_F(SimplePools, EnablingFillsAHundredInactiveClonesAndSpawnHandsOutTheFirst) {
  SimplePooling& pool = makePool();
  ASSERT_EQ(pool.Pool.size(), 100u);
  for (const auto& clone : pool.Pool) {
    EXPECT_FALSE(clone->activeSelf());
    EXPECT_EQ(clone->transform().parent(), &pool.transform());
  }
  engine::SceneObject* first = pool.Spawn();
  EXPECT_EQ(first, pool.Pool[0].get());
  EXPECT_TRUE(first->activeSelf());

  // Any deactivation frees a clone, with or without BackToPool.
  pool.Pool[1]->setActive(true);
  first->setActive(false);
  EXPECT_EQ(pool.Spawn(), first);
  // Clone 0 was just handed out and clone 1 was switched on by hand, so clone 2 is the first
  // inactive one.
  EXPECT_EQ(pool.Spawn(), pool.Pool[2].get());
}

// Growth adds one clone at the end, index 100, and returns it already active from the same call.
TEST_F(SimplePools, WithEveryCloneActiveSpawnMakesAHundredAndFirst) {
  SimplePooling& pool = makePool();
  for (int i = 0; i < 100; ++i) pool.Spawn();
  engine::SceneObject* extra = pool.Spawn();
  ASSERT_EQ(pool.Pool.size(), 101u);
  EXPECT_EQ(extra, pool.Pool[100].get());
  EXPECT_TRUE(extra->activeSelf());
}

TEST_F(SimplePools, EnablingAgainDoesNotAddAnotherHundred) {
  SimplePooling& pool = makePool();
  // Both ways of enabling are tried, the component and its object. Three rounds make 6 enablings,
  // which would give 700 clones if each added a hundred.
  for (int round = 0; round < 3; ++round) {
    pool.setEnabled(false);
    pool.setEnabled(true);
    pool.sceneObject().setActive(false);
    pool.sceneObject().setActive(true);
  }
  EXPECT_EQ(pool.Pool.size(), 100u);
  EXPECT_EQ(pool.transform().children().size(), 100u);

  // Clones destroyed elsewhere are dropped and made up for on the next enabling.
  world.destroyNow(pool.Pool[0].get());
  world.destroyNow(pool.Pool[5].get());
  EXPECT_NE(pool.Spawn(), nullptr);
  // Spawn drops the 2 dead entries, 100 - 2 = 98, without replacing them; the next enabling tops
  // the pool up by 2.
  EXPECT_EQ(pool.Pool.size(), 98u);
  pool.setEnabled(false);
  pool.setEnabled(true);
  EXPECT_EQ(pool.Pool.size(), 100u);
}

// A stranger stays active and only causes a warning, while the pool's own clone is switched off by
// the same call.
TEST_F(SimplePools, GivingBackAForeignObjectWarnsWithItsNameAndChangesNothing) {
  SimplePooling& pool = makePool();
  engine::SceneObject& stranger = world.createObject("Stranger");
  pool.BackToPool(&stranger);
  EXPECT_EQ(logs.count("Element - Stranger not contains in pool!"), 1);
  EXPECT_TRUE(stranger.activeSelf());
  engine::SceneObject* clone = pool.Spawn();
  pool.BackToPool(clone);
  EXPECT_FALSE(clone->activeSelf());
}

// The missing template is reported once when enabling, not once for each of the hundred clones,
// and Spawn then returns null.
TEST_F(SimplePools, WithoutATemplateTheErrorIsLoggedOnceAndNothingIsMade) {
  engine::SceneObject& object = inactiveObject("Empty");
  SimplePooling& pool = object.addComponent<SimplePooling>();
  object.setActive(true);
  EXPECT_TRUE(pool.Pool.empty());
  EXPECT_EQ(logs.countAt(engine::log::Level::Error), 1);
  EXPECT_EQ(pool.Spawn(), nullptr);
}

}  // namespace
