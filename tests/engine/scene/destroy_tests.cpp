// Destroy: when it is carried out, what it takes with it, and how references read afterwards.
#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using namespace scenetest;
using Strings = std::vector<std::string>;

namespace {

// Writes "render" to the journal in the render phase.
class RenderMark : public FrameService {
 public:
  void render() override { note("render"); }
};

// Destroys a target from a chosen hook of a chosen frame, and notes whether the target still reads as alive.
class Killer : public Recorder {
 public:
  // The raw pointer selects what to destroy and cannot tell whether it is still alive. That is
  // read through watched, which a test has to set separately.
  Object* target = nullptr;
  Ref<SceneObject> watched;
  std::uint64_t frame = 2;
  std::string hook = "onUpdate";
  bool now = false;
  float delay = 0.0f;

  void onUpdate() override {
    Recorder::onUpdate();
    act("onUpdate");
  }
  void onAfterUpdate() override {
    Recorder::onAfterUpdate();
    act("onAfterUpdate");
  }

 private:
  // Acts at most once, since target is cleared afterwards. Both callers journal their own hook
  // first, so "Killer.onUpdate" precedes the "destroyed" entry. If watched was never set, the
  // entry reads "gone" even while the target is alive.
  void act(const char* current) {
    if (hook != current || world().frameCount() != frame || !target) return;
    if (now) {
      world().destroyNow(target);
    } else {
      world().destroy(target, delay);
    }
    target = nullptr;
    note(std::string("Killer.destroyed; target ") + (watched ? "alive" : "gone"));
  }
};

// Destroys its own scene object from its onUpdate in frame 2.
class SelfDestroyer : public Recorder {
 public:
  bool now = false;
  void onUpdate() override {
    Recorder::onUpdate();
    if (world().frameCount() != 2) return;
    if (now) {
      world().destroyNow(&sceneObject());
    } else {
      world().destroy(&sceneObject());
    }
    // Still uses members after destroyNow(). That works because destruction runs the hooks and
    // clears the alive flag at once, while the memory is kept until the end of the frame.
    note(who() + ".still running; alive " + std::to_string(sceneObject().alive()));
  }
};

class DestroyTest : public SceneTest {
 protected:
  DestroyTest() { world.addService(&render); }
  // The world belongs to the base fixture and outlives render, so the service has to be removed
  // before this member goes away.
  ~DestroyTest() override { world.removeService(&render); }
  RenderMark render;
};

TEST_F(DestroyTest, DeferredDestroyWaitsForTheEndOfTheUpdatePassAndPrecedesRendering) {
  Killer& killer = spawn<Killer>("Killer");
  Recorder& victim = spawn("Victim");  // after the killer in the update pass
  killer.target = &victim.sceneObject();
  killer.watched = &victim.sceneObject();
  runFrames(2);
  const Strings frame2 = journal.inFrame(2, ".onPhysicsStep");
  // Victim still gets its onUpdate after the request. The destroy is carried out between the
  // update pass and onAfterUpdate, so Victim has no onAfterUpdate entry.
  EXPECT_EQ(frame2, (Strings{"Killer.onUpdate", "Killer.destroyed; target alive", "Victim.onUpdate", "Victim.onDisable",
                             "Victim.onDestroy", "Killer.onAfterUpdate", "render"}));
  EXPECT_FALSE(killer.watched);
}

TEST_F(DestroyTest, DestroyRequestedInOnAfterUpdateIsCarriedOutBeforeRendering) {
  Recorder& victim = spawn("Victim");
  Killer& killer = spawn<Killer>("Killer");  // after the victim, so the victim's onAfterUpdate has run
  killer.target = &victim.sceneObject();
  killer.hook = "onAfterUpdate";
  runFrames(2);
  const Strings frame2 = journal.inFrame(2);
  const Strings tail(frame2.end() - 4, frame2.end());
  // "gone" appears here because this test leaves watched unset. The victim is in fact still alive
  // at that moment, as its hooks follow the entry.
  EXPECT_EQ(tail, (Strings{"Killer.destroyed; target gone", "Victim.onDisable", "Victim.onDestroy", "render"}));
}

TEST_F(DestroyTest, DestroyWithADelayHappensThatMuchScaledTimeLater) {
  Recorder& victim = spawn("Victim");
  runFrames(1);
  // Each 1/60 s frame now adds 1/120 s of game time, so the delay of 0.1 takes 12 frames instead
  // of 6.
  Time::setTimeScale(0.5f);
  const double requested = world.time().gameTime;
  world.destroy(&victim.sceneObject(), 0.1f);
  // Carried out at the first destroy point of the first frame whose game time reaches the due time.
  int expected = -1;
  for (int frame = 2; frame < 40 && expected < 0; ++frame) {
    runFrames(1);
    // Widens the same float that was passed as the delay. 0.1f is slightly more than 0.1, so
    // comparing with the double literal could pick a different frame.
    if (world.time().gameTime >= requested + static_cast<double>(0.1f)) expected = frame;
  }
  // Fails when the loop ran out of frames without reaching the due time and expected is still -1.
  ASSERT_GT(expected, 0);
  EXPECT_EQ(journal.frameOf("Victim.onDestroy"), expected);
  EXPECT_EQ(expected, 13);  // 0.1 s of game time at half speed: 12 frames of 1/60 s after frame 1
  // The last onUpdate is in the frame before, so a due destroy is carried out ahead of the update
  // pass.
  EXPECT_EQ(journal.framesOf("Victim.onUpdate").back(), expected - 1);
}

TEST_F(DestroyTest, DestroyingAnObjectTakesItsChildrenEachGettingOnDisableThenOnDestroy) {
  SceneObject& parent = spawn("Parent").sceneObject();
  Recorder& child = spawn("Child");
  child.transform().setParent(&parent.transform());
  Recorder& grandchild = spawn("Grandchild");
  grandchild.transform().setParent(&child.transform());
  Ref<SceneObject> grand(&grandchild.sceneObject());
  runFrames(1);
  journal.clear();
  world.destroy(&parent);
  runFrames(1);
  // The parent goes first and its descendants follow. Each component gets both of its hooks before
  // the next one is touched.
  EXPECT_EQ(journal.only({".onDisable", ".onDestroy"}),
            (Strings{"Parent.onDisable", "Parent.onDestroy", "Child.onDisable", "Child.onDestroy",
                     "Grandchild.onDisable", "Grandchild.onDestroy"}));
  EXPECT_TRUE(grand == nullptr);
  EXPECT_EQ(world.find("Child"), nullptr);
}

TEST_F(DestroyTest, OnDestroyRunsOnlyForObjectsThatWereOnceActiveAndOnDisableOnlyIfEnabled) {
  world.createEmptyScene();
  SceneObject& dormant = world.createObject("Dormant");
  dormant.setActive(false);
  dormant.addComponent<Recorder>();
  Recorder& disabled = spawn("Disabled");
  // onDisable runs right here for a component that was enabled, and the same goes for the
  // deactivation below. Once the journal is cleared, only onDestroy can remain for the two, and
  // Dormant was never created, so it gets neither hook.
  disabled.setEnabled(false);
  Recorder& deactivated = spawn("Deactivated");
  deactivated.sceneObject().setActive(false);
  journal.clear();
  world.destroy(&dormant);
  world.destroy(&disabled.sceneObject());
  world.destroy(&deactivated.sceneObject());
  runFrames(1);
  EXPECT_EQ(journal.only({".onDisable", ".onDestroy"}), (Strings{"Disabled.onDestroy", "Deactivated.onDestroy"}));
}

TEST_F(DestroyTest, ObjectStaysAliveUntilTheDestroyIsCarriedOutThenEveryReferenceReadsAsNull) {
  Recorder& victim = spawn("Victim");
  victim.sceneObject().setTag("Prey");
  SceneObject* raw = &victim.sceneObject();
  Ref<SceneObject> object(raw);
  Ref<Recorder> component(&victim);
  Ref<Transform> transform(&victim.transform());
  // A reference to the base type, converted from another reference, must go null together with its
  // source.
  Ref<Component> base = component;
  world.destroy(raw);
  EXPECT_TRUE(object);
  EXPECT_FALSE(object == nullptr);
  EXPECT_EQ(world.find("Victim"), raw);
  EXPECT_EQ(world.findWithTag("Prey"), raw);
  EXPECT_EQ(world.findObjectOfType<Recorder>(), &victim);
  runFrames(1);
  EXPECT_TRUE(object == nullptr);
  EXPECT_TRUE(component == nullptr);
  EXPECT_TRUE(transform == nullptr);
  EXPECT_TRUE(base == nullptr);
  EXPECT_FALSE(object);
  EXPECT_EQ(object.get(), nullptr);
  // A destroyed target reads as null but remains distinguishable from a reference that was never
  // set. Dereferencing it throws instead of touching the dead object.
  EXPECT_TRUE(object.wasAssigned());
  EXPECT_THROW((void)object->name(), MissingReferenceError);
  EXPECT_THROW((void)component->who(), MissingReferenceError);
  EXPECT_THROW((void)*transform, MissingReferenceError);
  EXPECT_EQ(world.find("Victim"), nullptr);
  EXPECT_EQ(world.findWithTag("Prey"), nullptr);
  EXPECT_EQ(world.findObjectOfType<Recorder>(true), nullptr);
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(DestroyTest, DestroyingAComponentRemovesOnlyThatComponent) {
  Recorder& a = spawn("Obj");
  // Both recorders sit on one object and would otherwise journal under the same name.
  a.label = "A";
  Recorder& b = a.sceneObject().addComponent<Recorder>();
  b.label = "B";
  runFrames(1);
  journal.clear();
  world.destroy(&a);
  runFrames(1);
  EXPECT_EQ(journal.only({".onDisable", ".onDestroy", ".onUpdate"}),
            (Strings{"A.onDisable", "A.onDestroy", "B.onUpdate"}));  // requested between frames: gone before onUpdate
  EXPECT_TRUE(b.sceneObject().alive());
  EXPECT_EQ(b.getComponent<Recorder>(), &b);
  EXPECT_EQ(b.getComponents<Recorder>().size(), 1u);
  runFrames(1);
  // Two frames have run since the journal was cleared, and B was updated in both.
  EXPECT_EQ(journal.count("B.onUpdate"), 2);
  EXPECT_EQ(journal.count("A.onUpdate"), 0);
}

TEST_F(DestroyTest, DestroyNowRunsTheHooksInsideTheCall) {
  Recorder& victim = spawn("Victim");
  Ref<SceneObject> ref(&victim.sceneObject());
  journal.clear();
  world.destroyNow(&victim.sceneObject());
  // The entries are there before a frame runs, which is the difference from destroy().
  EXPECT_EQ(journal.entries(), (Strings{"Victim.onDisable", "Victim.onDestroy"}));
  EXPECT_TRUE(ref == nullptr);
  EXPECT_EQ(world.find("Victim"), nullptr);
  runFrames(1);  // the memory goes at the end of the frame; nothing runs for it
  EXPECT_EQ(journal.count("Victim.onUpdate"), 0);
}

TEST_F(DestroyTest, DestroyNowFromAnotherUpdateStopsTheVictimsHooksThatFrame) {
  Killer& killer = spawn<Killer>("Killer");
  Recorder& victim = spawn("Victim");
  killer.target = &victim.sceneObject();
  killer.watched = &victim.sceneObject();
  killer.now = true;
  runFrames(2);
  // Victim comes after Killer in the update pass, so it has not been updated yet in frame 2 when
  // it is destroyed. Only the entry of frame 1 exists.
  EXPECT_EQ(journal.framesOf("Victim.onUpdate"), (std::vector<int>{1}));
  // The entry directly follows the victim's last hook, since Killer writes it as soon as
  // destroyNow() returns.
  EXPECT_EQ(journal.indexOf("Killer.destroyed; target gone"), journal.indexOf("Victim.onDestroy") + 1);
}

TEST_F(DestroyTest, DestroyingItsOwnObjectFromOnUpdateIsSafe) {
  for (bool now : {false, true}) {
    SCOPED_TRACE(now ? "destroyNow" : "destroy");
    // Each mode gets its own world, so frame 2 means the same in both passes. The RenderMark
    // service is registered with the fixture's world, so no "render" entries appear here.
    World local(settings());
    journal.clear();
    local.createEmptyScene();
    SceneObject& object = local.createObject("Self");
    auto& self = object.addComponent<SelfDestroyer>();
    self.now = now;
    Recorder& sibling = object.addComponent<Recorder>();
    sibling.label = "Sibling";
    for (int i = 0; i < 3; ++i) {
      // Ticking a local world directly means that the frame number has to be marked by hand,
      // before the tick, for inFrame() to sort the entries.
      journal.mark(local.frameCount() + 1);
      local.tick(kFrame);
    }
    const Strings frame2 = journal.inFrame(2, ".onPhysicsStep");
    if (now) {
      // The whole object dies inside the onUpdate call, so Sibling gets no update and the "still
      // running" entry comes last.
      EXPECT_EQ(frame2, (Strings{"Self.onUpdate", "Self.onDisable", "Self.onDestroy", "Sibling.onDisable",
                                 "Sibling.onDestroy", "Self.still running; alive 0"}));
    } else {
      // The request is only queued, so Self finishes and Sibling still updates before the hooks of
      // both run.
      EXPECT_EQ(frame2, (Strings{"Self.onUpdate", "Self.still running; alive 1", "Sibling.onUpdate", "Self.onDisable",
                                 "Self.onDestroy", "Sibling.onDisable", "Sibling.onDestroy"}));
    }
    EXPECT_TRUE(journal.inFrame(3).empty());
    EXPECT_EQ(local.objectCount(), 0u);
  }
}

TEST_F(DestroyTest, DestroyingTwiceOrAfterDestructionIsHarmless) {
  Recorder& victim = spawn("Victim");
  SceneObject* raw = &victim.sceneObject();
  world.destroy(raw);
  world.destroy(raw);
  // The component is already covered by the request for its object, so onDestroy must still run
  // just once.
  world.destroy(&victim);
  runFrames(1);
  EXPECT_EQ(journal.count("Victim.onDestroy"), 1);
}

TEST_F(DestroyTest, DestroyingATransformIsRefusedWithAnError) {
  Recorder& r = spawn("Keep");
  log::LogCapture capture;
  world.destroy(&r.transform());
  world.destroyNow(&r.transform());
  runFrames(1);
  // One error for each call. The deferred request is rejected too, so the frame that follows
  // destroys nothing.
  EXPECT_EQ(capture.countAt(log::Level::Error), 2);
  EXPECT_TRUE(r.sceneObject().alive());
  EXPECT_EQ(journal.count("Keep.onDestroy"), 0);
}

class Wreath : public Recorder {
 public:
  // Without its own label, the entries would carry the name of the scene object, which is
  // "Mourner" as well.
  Wreath() { label = "Wreath"; }
};

// Adds a component to its own object from onDisable: the dying object must take it along.
class Mourner : public Recorder {
 public:
  void onDisable() override {
    Recorder::onDisable();
    sceneObject().addComponent<Wreath>();
  }
};

TEST_F(DestroyTest, ComponentAddedWhileTheObjectIsBeingDestroyedGoesWithIt) {
  Mourner& m = spawn<Mourner>("Mourner");
  runFrames(1);
  journal.clear();
  world.destroy(&m.sceneObject());
  runFrames(2);
  // Wreath is created in the middle of the destruction, between the two hooks of Mourner, and then
  // gets its own onDisable and onDestroy. It never reaches onUpdate, even with a second frame.
  EXPECT_EQ(
      journal.only({".onCreate", ".onDisable", ".onDestroy", ".onUpdate"}),
      (Strings{"Mourner.onDisable", "Wreath.onCreate", "Mourner.onDestroy", "Wreath.onDisable", "Wreath.onDestroy"}));
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(DestroyTest, ComponentAddedInOnDisableOfADeactivationIsNotCreatedUntilReactivation) {
  Mourner& m = spawn<Mourner>("Mourner");
  journal.clear();
  m.sceneObject().setActive(false);
  // Wreath has been added but has no entry: during a deactivation the object already counts as
  // inactive when onDisable runs, so onCreate is postponed.
  EXPECT_EQ(journal.entries(), (Strings{"Mourner.onDisable"}));
  m.sceneObject().setActive(true);
  // Reactivation delivers the postponed onCreate inside setActive(), without a frame having to
  // run.
  EXPECT_EQ(journal.only({"Wreath.onCreate"}), (Strings{"Wreath.onCreate"}));
}

}  // namespace
