// Scene loads: when they complete, what happens to the old objects, kept-alive objects and background loads.
#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using namespace scenetest;
using Strings = std::vector<std::string>;

namespace {

// Has no end of its own and runs until it is stopped. Tick 0 is noted inside startRoutine and one
// more follows per frame, so a gap in the numbers or frames would reveal an interruption.
Routine ticking(std::string name) {
  for (int i = 0;; ++i) {
    note(name + ".tick " + std::to_string(i));
    co_await nextFrame();
  }
}

// Scene 0 "Town": Mayor, Baker (with child Oven). Scene 1 "Arena": Boss. Scene 2 "Broken": refuses after making
// an object.
class SceneLoadTest : public SceneTest {
 protected:
  // Registers the scenes without loading one; each test picks its own starting point. The position
  // in the list is the build index, and a builder refuses by returning false with the reason in
  // its last parameter.
  void SetUp() override {
    world.setBuildScenes({
        SceneSource{"Town",
                    [](World& w, Scene&, std::string&) {
                      // The order of creation matters: the teardown test expects Mayor, Baker and
                      // Oven to be destroyed in this same order.
                      w.createObject("Mayor").addComponent<Recorder>();
                      SceneObject& baker = w.createObject("Baker");
                      baker.addComponent<Recorder>();
                      SceneObject& oven = w.createObject("Oven");
                      oven.transform().setParent(&baker.transform());
                      oven.addComponent<Recorder>();
                      return true;
                    }},
        SceneSource{"Arena",
                    [](World& w, Scene&, std::string&) {
                      w.createObject("Boss").addComponent<Recorder>();
                      return true;
                    }},
        SceneSource{"Broken",
                    [](World& w, Scene&, std::string& error) {
                      // The object is made before the refusal on purpose, so that the world has a
                      // half-built scene to clear away.
                      w.createObject("Half").addComponent<Recorder>();
                      error = "missing field 'speed'";
                      return false;
                    }},
    });
  }
};

TEST_F(SceneLoadTest, LoadCompletesInTheNextFrameAndCodeAfterTheCallSeesTheOldScene) {
  // loadSceneNow finishes inside the call and returns whether it worked, whereas loadScene below
  // just records a request that the next tick carries out.
  ASSERT_TRUE(world.loadSceneNow(0));
  runFrames(1);
  world.loadScene(1);
  EXPECT_TRUE(world.sceneLoadPending());
  EXPECT_NE(world.find("Mayor"), nullptr);
  EXPECT_EQ(world.find("Boss"), nullptr);
  EXPECT_EQ(world.activeScene()->name, "Town");
  runFrames(1);
  EXPECT_FALSE(world.sceneLoadPending());
  EXPECT_EQ(world.find("Mayor"), nullptr);
  EXPECT_NE(world.find("Boss"), nullptr);
  EXPECT_EQ(world.activeScene()->name, "Arena");
  EXPECT_EQ(world.activeScene()->buildIndex, 1);
}

TEST_F(SceneLoadTest, OldObjectsAreDisabledAndDestroyedBeforeTheNewOnesAreCreated) {
  ASSERT_TRUE(world.loadSceneNow(0));
  runFrames(1);
  // Drops the notes from loading Town, and the mark of frame 1 with them. The next runFrames marks
  // frame 2, which is why inFrame(2) is asked for below.
  journal.clear();
  world.loadScene(1);
  runFrames(1);
  // Disable and destroy come in pairs, object by object, and the whole old scene is finished
  // before Boss is created.
  EXPECT_EQ(journal.only({".onDisable", ".onDestroy", ".onCreate", ".onEnable", ".onStart"}),
            (Strings{"Mayor.onDisable", "Mayor.onDestroy", "Baker.onDisable", "Baker.onDestroy", "Oven.onDisable",
                     "Oven.onDestroy", "Boss.onCreate", "Boss.onEnable", "Boss.onStart"}));
  // The load is carried out early enough in the frame for the new object to go through a full
  // round of hooks, from onCreate to onAfterUpdate, in that same frame.
  EXPECT_EQ(journal.inFrame(2).back(), "Boss.onAfterUpdate");
}

TEST_F(SceneLoadTest, ReloadingMakesFreshInstances) {
  ASSERT_TRUE(world.loadSceneNow(0));
  runFrames(1);
  SceneObject* first = world.find("Mayor");
  Ref<SceneObject> old(first);
  // Id and handle are copied before the reload, because `first` must not be dereferenced once the
  // old Mayor is destroyed.
  const std::uint64_t firstId = first->instanceId();
  const std::uint64_t firstHandle = world.activeScene()->handle;
  world.reloadActiveScene();
  runFrames(1);
  SceneObject* second = world.find("Mayor");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(old == nullptr);
  // Compares ids and not addresses: a new object may be given the memory of the old one.
  EXPECT_NE(second->instanceId(), firstId);
  EXPECT_NE(world.activeScene()->handle, firstHandle);
  EXPECT_EQ(journal.count("Mayor.onCreate"), 2);
  EXPECT_EQ(journal.count("Mayor.onStart"), 2);
}

TEST_F(SceneLoadTest, KeptAliveRootsSurviveLoadsWithTheirSubtreeAndRoutines) {
  ASSERT_TRUE(world.loadSceneNow(0));
  SceneObject& baker = *world.find("Baker");
  world.keepAlive(baker);
  EXPECT_TRUE(baker.keptAlive());
  // The flag reaches the child as well, although keepAlive was called on the root alone.
  EXPECT_TRUE(baker.transform().find("Oven")->sceneObject().keptAlive());
  baker.getComponent<Recorder>()->startRoutine(ticking("Baker"));
  runFrames(1);
  world.loadScene(1);
  runFrames(2);
  // The same address as before the load: Baker was carried over, not rebuilt.
  EXPECT_EQ(world.find("Baker"), &baker);
  EXPECT_NE(world.find("Baker/Oven"), nullptr);
  EXPECT_EQ(world.find("Mayor"), nullptr);
  EXPECT_EQ(journal.count("Baker.onDestroy"), 0);
  EXPECT_EQ(journal.count("Oven.onDisable"), 0);
  // Tick 0 falls before frame 1, so tick 3 in frame 3 means that the load in frame 2 cost the
  // routine no resumption.
  EXPECT_EQ(journal.frameOf("Baker.tick 3"), 3);
  EXPECT_EQ(journal.count("Baker.onUpdate"), 3);
}

TEST_F(SceneLoadTest, KeepAliveOnAChildWarnsAndDoesNothing) {
  ASSERT_TRUE(world.loadSceneNow(0));
  log::LogCapture capture;
  SceneObject& oven = *world.find("Baker/Oven");
  world.keepAlive(oven);
  EXPECT_EQ(capture.countAt(log::Level::Warning), 1);
  EXPECT_FALSE(oven.keptAlive());
  // A real load follows, to show that the refused call had no hidden effect: Oven goes with the
  // rest of Town.
  world.loadScene(1);
  runFrames(1);
  EXPECT_EQ(world.find("Oven"), nullptr);
}

TEST_F(SceneLoadTest, HeldBackgroundLoadStopsAtNineTenthsUntilAllowed) {
  ASSERT_TRUE(world.loadSceneNow(0));
  auto op = world.loadSceneInBackground(1);
  // Set before a frame has run, so the load cannot complete first. While held, it leaves the old
  // scene in place and reports 0.9 however many frames pass.
  op->allowSceneActivation = false;
  runFrames(5);
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_NE(world.find("Mayor"), nullptr);
  EXPECT_EQ(world.find("Boss"), nullptr);
  op->allowSceneActivation = true;
  runFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(world.find("Mayor"), nullptr);
  EXPECT_NE(world.find("Boss"), nullptr);
}

TEST_F(SceneLoadTest, LaterBackgroundLoadsWaitBehindAHeldOne) {
  auto held = world.loadSceneInBackground(1);
  held->allowSceneActivation = false;
  auto next = world.loadSceneInBackground(0);
  runFrames(3);
  EXPECT_FALSE(next->isDone());
  // No scene was loaded at the start, so a Mayor here could only come from the second load
  // overtaking the held one.
  EXPECT_EQ(world.find("Mayor"), nullptr);
  held->allowSceneActivation = true;
  runFrames(1);
  EXPECT_TRUE(held->isDone());
  // Boss is still present, so the two loads took one frame each. Had both completed in this frame,
  // Town would already have replaced Arena.
  EXPECT_NE(world.find("Boss"), nullptr);
  runFrames(1);
  EXPECT_TRUE(next->isDone());
  EXPECT_NE(world.find("Mayor"), nullptr);
}

TEST_F(SceneLoadTest, DirectLoadForcesAHeldBackgroundLoadToComplete) {
  ASSERT_TRUE(world.loadSceneNow(0));
  auto op = world.loadSceneInBackground(1);
  op->allowSceneActivation = false;
  runFrames(2);
  world.loadScene(0);
  runFrames(1);
  EXPECT_TRUE(op->isDone());
  // The held load completes first and the direct one after it, so the scene requested directly is
  // the one that remains.
  EXPECT_EQ(world.activeScene()->buildIndex, 0);
  EXPECT_NE(world.find("Mayor"), nullptr);
}

TEST_F(SceneLoadTest, RefusedSceneLeavesNothingBehindAndReportsWhy) {
  ASSERT_TRUE(world.loadSceneNow(0));
  runFrames(1);
  log::LogCapture capture;
  const std::size_t before = world.objectCount();
  // Town's three objects: Mayor, Baker and Oven.
  EXPECT_EQ(before, 3u);
  world.loadScene(2);
  runFrames(1);
  EXPECT_EQ(world.find("Half"), nullptr);
  // Zero, not three: the old scene has been given up by the time the builder refuses, and it is
  // not brought back.
  EXPECT_EQ(world.objectCount(), 0u);
  // Half's hooks did not run at all, so the objects of a refused scene are removed before their
  // onCreate.
  EXPECT_EQ(journal.count("Half.onCreate"), 0);
  EXPECT_EQ(journal.count("Half.onDestroy"), 0);
  EXPECT_EQ(world.lastSceneError(), "missing field 'speed'");
  EXPECT_EQ(capture.count("Scene 'Broken' (build index 2) could not be loaded: missing field 'speed'"), 1);
  EXPECT_FALSE(world.loadSceneNow(2));
}

TEST_F(SceneLoadTest, LoadingAnIndexOutsideTheBuildListLogsAndChangesNothing) {
  ASSERT_TRUE(world.loadSceneNow(0));
  log::LogCapture capture;
  world.loadScene(7);
  EXPECT_FALSE(world.sceneLoadPending());
  auto op = world.loadSceneInBackground(-1);
  // A rejected background load still returns an operation, already done, so that code polling
  // isDone does not wait forever.
  EXPECT_TRUE(op->isDone());
  runFrames(1);
  // One error for index 7 and one for -1: both ends of the range are checked, and both kinds of
  // load report it.
  EXPECT_EQ(capture.countAt(log::Level::Error), 2);
  EXPECT_NE(world.find("Mayor"), nullptr);
}

}  // namespace
