/*
 * Ticks one component and one routine in a bare World, checking that hooks and routines advance
 * with the ticks and that a destroyed object stays alive until the next tick.
 */
#include <gtest/gtest.h>

#include "engine/scene/world.hpp"

using namespace engine;

namespace {
struct Counter : Component {
  int updates = 0;
  int starts = 0;
  void onStart() override { ++starts; }
  void onUpdate() override { ++updates; }
};
Routine waitTwice(int* hits) {
  ++*hits;
  co_await nextFrame();
  ++*hits;
  co_await waitSeconds(0.1f);
  ++*hits;
}
}  // namespace

TEST(WorldSmoke, UpdatesAndRoutinesRun) {
  World world;
  world.createEmptyScene();
  auto& object = world.createObject("a");
  auto& counter = object.addComponent<Counter>();
  int hits = 0;
  counter.startRoutine(waitTwice(&hits));
  // startRoutine runs the routine up to its first co_await inside the call, so one hit is there
  // before any tick.
  EXPECT_EQ(hits, 1);
  for (int i = 0; i < 10; ++i) world.tick(0.02);
  EXPECT_EQ(counter.starts, 1);
  EXPECT_EQ(counter.updates, 10);
  EXPECT_EQ(hits, 3);
  Ref<Counter> ref(&counter);
  world.destroy(&object);
  EXPECT_TRUE(ref);
  world.tick(0.02);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref == nullptr);
}
