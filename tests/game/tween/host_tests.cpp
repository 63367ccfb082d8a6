/*
 * Checks the life of the CoroutineInstance host that runs the tween operations: it appears with
 * the first operation, serves later ones in the same scene and goes when that scene goes. Stopping
 * the host's routines, or losing the host, ends its operations without their completion callbacks.
 * Most checks therefore run past the time an operation would have finished and then look for
 * callbacks.
 */
#include <gtest/gtest.h>

#include "engine/scene/type_info.hpp"
#include "engine/scene/type_of.hpp"
#include "game/vorlan/tween/CoroutineInstance.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"
#include "tween_fixture.hpp"

using engine::Vec3;
using tweentest::TweenTest;
using VorlanLibrary::Core::CoroutineInstance;
using VorlanLibrary::Core::VorlanTools;

TEST_F(TweenTest, HostIsMadeOnDemandOnceHiddenAndInTheActiveScene) {
  // Looks the host up by name, because Instance() would create it and defeat the check.
  EXPECT_EQ(world.find(CoroutineInstance::kObjectName), nullptr);
  engine::Transform& target = spawn("Mover");
  VorlanTools::Position(target, Vec3(1.0f), 1.0f);
  VorlanTools::Scale(target, Vec3(2.0f), 1.0f);
  CoroutineInstance& host = CoroutineInstance::Instance();
  EXPECT_EQ(host.sceneObject().name(), "Coroutine Manager");
  EXPECT_TRUE(host.hideInHierarchy);
  EXPECT_EQ(host.sceneObject().scene(), world.activeScene());
  EXPECT_FALSE(host.sceneObject().keptAlive());
  // Both one-second operations are still running, and a count of 2 on this host shows that they
  // share it.
  EXPECT_EQ(host.runningRoutineCount(), 2u);
  EXPECT_EQ(world.findObjectsOfType<CoroutineInstance>().size(), 1u);
  EXPECT_EQ(engine::typeOf<CoroutineInstance>().name, "VorlanLibrary.Core.CoroutineInstance");
}

TEST_F(TweenTest, StopAllStopsEveryOperationWithoutCallbacks) {
  engine::Transform& a = spawn("A");
  engine::Transform& b = spawn("B");
  VorlanTools::Position(a, Vec3(1.0f), 1.0f, 0.0f, std::nullopt, nullptr, recordCompletion());
  VorlanTools::Shaking(b, Vec3(0.0f, 0.0f, 1.0f), 10.0f, 3, 1.0f, 0.0f, nullptr, recordCompletion());
  // Still in its half-second delay when StopAll runs, so waiting operations are covered as well as
  // stepping ones. It would complete on frame 32 + 64 = 96, within the 100 frames below.
  VorlanTools::Interp([](float) {}, 0.0f, 1.0f, 1.0f, 0.5f, nullptr, recordCompletion());
  CoroutineInstance::StopAll();
  runFrames(100);
  EXPECT_TRUE(completions.empty());
  EXPECT_EQ(CoroutineInstance::Instance().runningRoutineCount(), 0u);
}

TEST(CoroutineInstanceScenes, HostDiesWithItsSceneStoppingItsOperationsAndTheNextCallMakesANewOne) {
  engine::WorldSettings settings;
  settings.firstFrameTime = tweentest::kExactFrame;
  engine::World world(settings);
  auto empty = [](engine::World&, engine::Scene&, std::string&) { return true; };
  world.setBuildScenes({{"First", empty}, {"Second", empty}});
  ASSERT_TRUE(world.loadSceneNow(0));
  world.tick(tweentest::kExactFrame);

  engine::SceneObject& keeper = world.createObject("Keeper");
  // The target outlives the scene change, so the move can only be cut short by the loss of its
  // host.
  world.keepAlive(keeper);
  int completions = 0;
  VorlanTools::Position(keeper.transform(), Vec3(5.0f), 1.0f, 0.0f, std::nullopt, nullptr, [&] { ++completions; });
  engine::Ref<CoroutineInstance> first = &CoroutineInstance::Instance();

  world.loadScene(1);
  for (int i = 0; i < 100; ++i) world.tick(tweentest::kExactFrame);
  EXPECT_FALSE(first);
  EXPECT_EQ(completions, 0);
  EXPECT_LT(keeper.transform().position().x, 5.0f);  // stopped on the way

  // No operation is started in the second scene: Instance() alone is enough to make the new host.
  CoroutineInstance& second = CoroutineInstance::Instance();
  EXPECT_EQ(second.sceneObject().scene(), world.activeScene());
  EXPECT_EQ(world.findObjectsOfType<CoroutineInstance>().size(), 1u);
}
