// The lifecycle contract, row by row: which hooks run, in which frame and in which order.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log/log.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using namespace scenetest;
using Strings = std::vector<std::string>;

namespace {

using M50 = OrderedRecorder<-50>;
using M45 = OrderedRecorder<-45>;
using M30 = OrderedRecorder<-30>;
using Zero = OrderedRecorder<0>;

// Creates, at scene load, objects created during its onCreate and onStart.
class Spawner : public Recorder {
 public:
  // The base hook runs first so that this object's own entry is in the journal before those of the
  // object it creates.
  void onCreate() override {
    Recorder::onCreate();
    world().createObject("FromCreate").addComponent<Recorder>();
  }
  void onStart() override {
    Recorder::onStart();
    world().createObject("FromStart").addComponent<Recorder>();
  }
};

// Creates an object from onUpdate in one chosen frame.
class UpdateSpawner : public Recorder {
 public:
  std::uint64_t spawnFrame = 2;
  void onUpdate() override {
    Recorder::onUpdate();
    // The test is for equality, so the object is created in that one frame and not in later ones.
    if (world().frameCount() != spawnFrame) return;
    world().createObject("Spawned").addComponent<Recorder>();
    // Marks the point where the creating call has returned. Entries before it ran inside that
    // call, entries after it ran later in the frame.
    note("Spawner.returned");
  }
};

class HookOrder : public SceneTest {
 protected:
  // Makes one build scene from a builder and requests its load (carried out in the next frame).
  void loadBuiltScene(std::function<void(World&)> build) {
    // The builder is captured by value because it runs in a later frame, when the parameter of
    // this function no longer exists.
    world.setBuildScenes({SceneSource{"Built", [build](World& w, Scene&, std::string&) {
                                        build(w);
                                        return true;
                                      }}});
    world.loadScene(0);
  }
};

TEST_F(HookOrder, OnCreateAndOnEnableArePairedPerComponentAtSceneLoad) {
  loadBuiltScene([](World& w) {
    w.createObject("A").addComponent<Recorder>();
    w.createObject("B").addComponent<Recorder>();
    // Disabled while the scene is still being built, before the creation hooks run, so C gets
    // onCreate but no onEnable.
    w.createObject("C").addComponent<Recorder>().setEnabled(false);
  });
  runFrames(1);
  EXPECT_EQ(journal.only({".onCreate", ".onEnable"}),
            (Strings{"A.onCreate", "A.onEnable", "B.onCreate", "B.onEnable", "C.onCreate"}));
}

TEST_F(HookOrder, CreationBatchesAtSceneLoadRunTypesByPriorityThenCreationOrder) {
  loadBuiltScene([](World& w) {
    // The creation order differs from the priority order on purpose. Lower numbers run first (-50,
    // -45, -30, 0), and the two M50 objects, equal in priority, keep their creation order a, b.
    w.createObject("Zero").addComponent<Zero>();
    w.createObject("M30").addComponent<M30>();
    w.createObject("M50a").addComponent<M50>();
    w.createObject("M45").addComponent<M45>();
    w.createObject("M50b").addComponent<M50>();
  });
  runFrames(1);
  EXPECT_EQ(journal.only({".onCreate", ".onEnable"}),
            (Strings{"M50a.onCreate", "M50a.onEnable", "M50b.onCreate", "M50b.onEnable", "M45.onCreate", "M45.onEnable",
                     "M30.onCreate", "M30.onEnable", "Zero.onCreate", "Zero.onEnable"}));
}

TEST_F(HookOrder, PerFrameHooksRunTypesByPriorityThenCreationOrder) {
  loadBuiltScene([](World& w) {
    w.createObject("Zero").addComponent<Zero>();
    w.createObject("M30").addComponent<M30>();
    w.createObject("M50a").addComponent<M50>();
    w.createObject("M45").addComponent<M45>();
    w.createObject("M50b").addComponent<M50>();
  });
  runFrames(3);  // frame 2 has the first fixed step (2/60 s >= 0.02 s)
  const Strings expected{"M50a", "M50b", "M45", "M30", "Zero"};
  for (const char* hook : {".onStart", ".onUpdate", ".onAfterUpdate", ".onPhysicsStep"}) {
    SCOPED_TRACE(hook);
    // The hooks first run in different frames: onStart in frame 1, onPhysicsStep not before frame
    // 2. So the frame to inspect is looked up for each hook through Zero, the last in the expected
    // order.
    const int frame = journal.frameOf("Zero" + std::string(hook));
    ASSERT_GT(frame, 0);
    Strings order;
    for (const std::string& e : journal.inFrame(frame)) {
      // Cuts the hook off the entry to leave the object name: "M50a.onStart" without the 8
      // characters of ".onStart" gives "M50a".
      if (e.ends_with(hook)) order.push_back(e.substr(0, e.size() - std::string(hook).size()));
    }
    EXPECT_EQ(order, expected);
  }
}

TEST_F(HookOrder, PriorityOrdersOnUpdateOfComponentsAddedOneByOne) {
  // No scene load here: the components arrive one by one, lowest priority first, and the update
  // pass must still sort them.
  spawn<Zero>("Zero");
  spawn<M45>("M45");
  spawn<M50>("M50");
  runFrames(1);
  EXPECT_EQ(journal.only({".onUpdate"}), (Strings{"M50.onUpdate", "M45.onUpdate", "Zero.onUpdate"}));
}

TEST_F(HookOrder, EveryOnStartOfASceneLoadRunsBeforeAnyOnUpdateOfTheFirstFrame) {
  loadBuiltScene([](World& w) {
    w.createObject("A").addComponent<Recorder>();
    // B is created second but has priority -50, so it leads both passes. The passes don't
    // interleave: A and C also start before B updates.
    w.createObject("B").addComponent<M50>();
    w.createObject("C").addComponent<Recorder>();
  });
  runFrames(1);
  EXPECT_EQ(journal.only({".onStart", ".onUpdate"}),
            (Strings{"B.onStart", "A.onStart", "C.onStart", "B.onUpdate", "A.onUpdate", "C.onUpdate"}));
}

TEST_F(HookOrder, SceneLoadCompletesAtTheStartOfTheNextFrame) {
  loadBuiltScene([](World& w) { w.createObject("A").addComponent<Recorder>(); });
  // loadScene has only recorded the request, so the builder hasn't run and there is nothing in the
  // journal yet.
  EXPECT_EQ(journal.size(), 0u);
  runFrames(1);
  EXPECT_EQ(journal.inFrame(1), (Strings{"A.onCreate", "A.onEnable", "A.onStart", "A.onUpdate", "A.onAfterUpdate"}));
}

TEST_F(HookOrder, ObjectCreatedDuringOnUpdateStartsThisFrameAndUpdatesFromTheNext) {
  // The spawner uses its default spawnFrame of 2, so it has been through one whole frame before it
  // creates anything.
  spawn<UpdateSpawner>("Spawner");
  runFrames(3);
  // Creation hooks inside the creating call.
  const Strings frame2 = journal.inFrame(2, ".onPhysicsStep");
  // "Spawner.returned" stands after the new object's onEnable and before its onStart: creation
  // hooks run inside the creating call, while onStart waits until the spawner's onUpdate is over.
  EXPECT_EQ(
      Strings(frame2.begin(), frame2.begin() + 5),
      (Strings{"Spawner.onUpdate", "Spawned.onCreate", "Spawned.onEnable", "Spawner.returned", "Spawned.onStart"}));
  // onStart before the frame's onAfterUpdate pass; its own first onAfterUpdate may come in the same frame.
  EXPECT_EQ(journal.only({".onStart", ".onAfterUpdate"}, true),
            (Strings{"#1", "Spawner.onStart", "Spawner.onAfterUpdate", "#2", "Spawned.onStart", "Spawner.onAfterUpdate",
                     "Spawned.onAfterUpdate", "#3", "Spawner.onAfterUpdate", "Spawned.onAfterUpdate"}));
  EXPECT_EQ(journal.framesOf("Spawned.onUpdate"), (std::vector<int>{3}));
}

TEST_F(HookOrder, ObjectsCreatedInOnCreateOrOnStartAtSceneLoadStartBeforeTheFirstUpdatePass) {
  loadBuiltScene([](World& w) {
    w.createObject("Spawner").addComponent<Spawner>();
    w.createObject("Other").addComponent<Recorder>();
  });
  runFrames(1);
  const int firstUpdate = journal.indexOf("Spawner.onUpdate");
  for (const char* name : {"FromCreate", "FromStart"}) {
    SCOPED_TRACE(name);
    const int start = journal.indexOf(std::string(name) + ".onStart");
    // A negative index would pass the less-than checks below, so a missing onStart has to stop the
    // test here.
    ASSERT_GE(start, 0);
    EXPECT_LT(start, firstUpdate);
    EXPECT_LT(start, journal.indexOf("Other.onUpdate"));
    EXPECT_EQ(journal.frameOf(std::string(name) + ".onUpdate"), 1);
  }
}

TEST_F(HookOrder, DisabledAtCreationGetsOnCreateOnlyAndStartsInTheFirstFrameAfterEnable) {
  Recorder* late = nullptr;
  // The reference capture carries the component's address out of the builder. The builder runs
  // inside runFrames, while the local pointer is still in scope.
  loadBuiltScene([&late](World& w) {
    late = &w.createObject("Late").addComponent<Recorder>();
    late->setEnabled(false);
  });
  runFrames(3);
  EXPECT_EQ(journal.only({"Late.onCreate", "Late.onEnable", "Late.onStart", "Late.onUpdate"}),
            (Strings{"Late.onCreate"}));
  const std::size_t before = journal.size();
  late->setEnabled(true);
  // onEnable runs inside setEnabled itself, with no frame in between; onStart has to wait for the
  // next frame.
  EXPECT_EQ(journal.since(before), (Strings{"Late.onEnable"}));
  runFrames(1);
  // Frame 4 includes a fixed step: 4/60 s is about 0.067 s, past the third multiple of 0.02 s,
  // while 3/60 s is 0.05 s. onStart comes before even that step.
  EXPECT_EQ(journal.inFrame(4), (Strings{"Late.onStart", "Late.onPhysicsStep", "Late.onUpdate", "Late.onAfterUpdate"}));
}

TEST_F(HookOrder, OnStartRunsOnceAcrossDisableAndEnable) {
  Recorder& a = spawn("A");
  runFrames(1);
  a.setEnabled(false);
  a.setEnabled(true);
  a.sceneObject().setActive(false);
  a.sceneObject().setActive(true);
  runFrames(1);
  EXPECT_EQ(journal.count("A.onStart"), 1);
  EXPECT_EQ(journal.count("A.onCreate"), 1);
  // One onEnable from creation, one from setEnabled(true) and one from setActive(true). The two
  // matching switches off give the two onDisable calls.
  EXPECT_EQ(journal.count("A.onEnable"), 3);
  EXPECT_EQ(journal.count("A.onDisable"), 2);
}

TEST_F(HookOrder, DisabledComponentGetsNoPerFrameHooks) {
  Recorder& a = spawn("A");
  runFrames(3);  // frame 2 has a fixed step
  a.setEnabled(false);
  const std::size_t before = journal.size();
  runFrames(3);
  // Only the frame marks are left. The three frames cover 0.05 s, so fixed steps fell due in them
  // and passed the component by.
  EXPECT_EQ(journal.since(before), (Strings{"#4", "#5", "#6"}));
}

// Throws from onUpdate: the frame goes on for everyone else.
class Faulty : public Recorder {
 public:
  void onUpdate() override {
    // Recorded before the throw, so the journal still shows that the hook was entered.
    Recorder::onUpdate();
    throw std::runtime_error("broken");
  }
};

TEST_F(HookOrder, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  spawn<Faulty>("Faulty");
  spawn("After");
  log::LogCapture capture;
  runFrames(2);
  EXPECT_EQ(journal.count("After.onUpdate"), 2);
  // The exception costs the component only the rest of that one call. It stays enabled, gets
  // onAfterUpdate in the same frame and throws again in the next, hence two log entries.
  EXPECT_EQ(journal.count("Faulty.onAfterUpdate"), 2);
  EXPECT_EQ(capture.countContaining("Exception in onUpdate of 'Faulty'"), 2);
  EXPECT_EQ(capture.countContaining("broken"), 2);
}

class Activation : public HookOrder {
 protected:
  // P - C - G, and P - D where D is inactive.
  void SetUp() override {
    world.createEmptyScene();
    p = &world.createObject("P");
    p->addComponent<Recorder>();
    SceneObject& c = world.createObject("C");
    c.transform().setParent(&p->transform());
    c.addComponent<Recorder>();
    SceneObject& g = world.createObject("G");
    g.transform().setParent(&c.transform());
    g.addComponent<Recorder>();
    d = &world.createObject("D");
    // Switched off before it gets its component, so D's creation hooks are held back until the
    // object is first activated.
    d->setActive(false);
    d->transform().setParent(&p->transform());
    d->addComponent<Recorder>();
    // One frame takes P, C and G through onStart. Clearing the journal afterwards leaves each test
    // with only the entries it causes itself.
    runFrames(1);
    journal.clear();
  }
  SceneObject* p = nullptr;
  SceneObject* d = nullptr;
};

TEST_F(Activation, DeactivatingRunsOnDisableDepthFirstParentFirstAndSkipsInactiveChildren) {
  p->setActive(false);
  EXPECT_EQ(journal.entries(), (Strings{"P.onDisable", "C.onDisable", "G.onDisable"}));
  // World::find passes over C because its parent is inactive, but C's own flag is untouched.
  // Transform::find still reaches it.
  EXPECT_TRUE(world.find("C") == nullptr);
  EXPECT_TRUE(p->transform().find("C")->sceneObject().activeSelf());
}

TEST_F(Activation, ReactivatingRunsOnEnableParentFirstAndInactiveChildrenStaySilent) {
  p->setActive(false);
  journal.clear();
  p->setActive(true);
  EXPECT_EQ(journal.entries(), (Strings{"P.onEnable", "C.onEnable", "G.onEnable"}));
  runFrames(1);
  EXPECT_EQ(journal.count("D.onUpdate"), 0);
  // P already started during SetUp, and reactivation doesn't start it again.
  EXPECT_EQ(journal.count("P.onStart"), 0);
}

TEST_F(Activation, ObjectInactiveAtCreationGetsOnCreateWhenFirstActivated) {
  EXPECT_EQ(journal.count("D.onCreate"), 0);
  d->setActive(true);
  // The onCreate held back since creation runs now, inside setActive and just before onEnable.
  EXPECT_EQ(journal.entries(), (Strings{"D.onCreate", "D.onEnable"}));
  runFrames(1);
  EXPECT_EQ(journal.only({"D.onStart", "D.onUpdate"}), (Strings{"D.onStart", "D.onUpdate"}));
}

TEST_F(Activation, ActivatingAChildUnderAnInactiveParentDoesNothingVisible) {
  p->setActive(false);
  journal.clear();
  // Changes only D's own flag. With P inactive, D is still inactive in the hierarchy, so no hook
  // runs.
  d->setActive(true);
  EXPECT_TRUE(d->activeSelf());
  EXPECT_FALSE(d->activeInHierarchy());
  EXPECT_TRUE(journal.entries().empty());
  p->setActive(true);
  // Activating P brings D its first real activation, so D alone gets onCreate as well. It comes
  // last because C, with G below it, was attached to P first.
  EXPECT_EQ(journal.entries(), (Strings{"P.onEnable", "C.onEnable", "G.onEnable", "D.onCreate", "D.onEnable"}));
}

TEST_F(Activation, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
  SceneObject& holder = world.createObject("Holder");
  holder.setActive(false);
  // Looked up once and kept as a reference, because the path C/G no longer holds after the move.
  SceneObject& g = p->transform().find("C/G")->sceneObject();
  g.transform().setParent(&holder.transform());
  EXPECT_EQ(journal.entries(), (Strings{"G.onDisable"}));
  // G goes back directly under P and not under C. Any active parent will do, and setParent runs
  // the hook at once.
  g.transform().setParent(&p->transform());
  EXPECT_EQ(journal.entries(), (Strings{"G.onDisable", "G.onEnable"}));
}

}  // namespace
