// Lifetime safety: every store of the runtime that keeps a callback, a routine's owner or an object (the routine
// scheduler, events, the current world, the frame loop itself) skips or drops what has died, and the work done by
// destruction grows with what is destroyed, not with what lives. Each case here once reached freed memory, threw
// out of the frame loop or dropped work without a word.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/scene/event.hpp"
#include "engine/scene/type_info.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using namespace scenetest;

namespace {

class Target : public Component {
 public:
  bool arrived = false;
};

// Waits for a target to arrive, the pattern of the routine header's example: the predicate reads a reference.
Routine waitForArrival(Ref<Target> target) {
  note("wait.before");
  Wait ready = waitUntil([target] { return target->arrived; });
  co_await ready;
  note("wait.after");
}

Routine ticking(std::string name) {
  for (;;) {
    note(name + ".tick");
    co_await nextFrame();
  }
}

// A component whose member routine writes its own fields every frame.
class Walker : public Component {
 public:
  int steps = 0;
  std::string label = "walker";
  Routine walk() {
    for (;;) {
      ++steps;
      note(label + ".step");
      co_await nextFrame();
    }
  }
};

// Subscribes to a static-like event and forgets to leave it.
class Listener : public Component {
 public:
  std::string label = "listener";
  void onPing() { note(label + ".ping"); }
};

// Loads a scene from inside its own hook and then goes on using itself.
class ImpatientLoader : public Component {
 public:
  std::string label = "loader";
  bool fromRoutine = false;
  bool done = false;
  void onUpdate() override {
    if (done || fromRoutine) return;
    done = true;
    world().loadSceneNow(0);
    note(label + ".after load");  // reads a member of this component
  }
  Routine loadLater() {
    co_await nextFrame();
    world().loadSceneNow(0);
    note(label + ".after load in routine");
  }
};

// Every start makes another one: the pending-start loop never empties by itself.
class Breeder : public Component {
 public:
  static inline bool stop = false;
  void onStart() override {
    if (!stop) world().createObject("Breeder").addComponent<Breeder>();
  }
};

// Every destroy makes and destroys another one: the destroy flush never empties by itself.
class Phoenix : public Component {
 public:
  static inline bool stop = false;
  void onDestroy() override {
    if (stop) return;
    SceneObject& next = world().createObject("Phoenix");
    next.addComponent<Phoenix>();
    world().destroy(&next);
  }
};

// A plain runtime object: what a broken factory makes in place of a component.
class NotAComponent : public Object {};

class LifetimeTest : public SceneTest {
 protected:
  LifetimeTest() { log::setConsoleEnabled(false); }
  ~LifetimeTest() override { log::setConsoleEnabled(true); }
  log::LogCapture logs;
};

// 1
TEST_F(LifetimeTest, AThrowingWaitUntilConditionIsLoggedWithItsOwnerAndEndsOnlyThatRoutine) {
  Target& target = spawn<Target>("Target");
  Recorder& host = spawn<Recorder>("Host");
  RoutineHandle waiting = host.startRoutine(waitForArrival(Ref<Target>(target)));
  RoutineHandle other = host.startRoutine(ticking("other"));
  world.destroy(&target.sceneObject());
  ASSERT_NO_THROW(runFrames(3));
  EXPECT_TRUE(waiting.done());
  EXPECT_TRUE(other.running());
  EXPECT_EQ(journal.count("other.tick"), 4);  // at the start, then in frames 1 to 3
  EXPECT_EQ(journal.count("wait.after"), 0);
  EXPECT_EQ(logs.countContaining("Exception in the waitUntil condition of routine of 'Host'"), 1);
}

// 2
TEST_F(LifetimeTest, AMemberRoutineRunOnAnotherHostEndsWhenItsOwnerIsDestroyed) {
  Recorder& host = spawn<Recorder>("Host");
  Walker& walker = spawn<Walker>("Walker");
  RoutineHandle handle = host.startRoutine(walker.walk());
  runFrames(1);
  EXPECT_EQ(journal.count("walker.step"), 2);
  world.destroy(&walker.sceneObject());
  runFrames(3);  // the walker's memory is gone after the first of these frames
  EXPECT_TRUE(handle.done());
  EXPECT_EQ(host.runningRoutineCount(), 0u);
  EXPECT_EQ(journal.count("walker.step"), 2);
}

TEST_F(LifetimeTest, AMemberRoutineOfADestroyedObjectCannotBeStarted) {
  Recorder& host = spawn<Recorder>("Host");
  Walker& walker = spawn<Walker>("Walker");
  world.destroyNow(&walker);
  EXPECT_FALSE(static_cast<bool>(host.startRoutine(walker.walk())));
  EXPECT_EQ(journal.count("walker.step"), 0);
  EXPECT_TRUE(logs.contains("has been destroyed"));
}

// 3
TEST_F(LifetimeTest, EventsSkipAndDropSubscribersDestroyedWithoutLeaving) {
  Event<> ping;
  Listener& first = spawn<Listener>("First");
  Listener& second = spawn<Listener>("Second");
  first.label = "first";
  second.label = "second";
  ping.add(&first, &Listener::onPing);
  ping.add(&first, [&first] { note(first.label + ".lambda"); });
  ping.add(&second, &Listener::onPing);
  world.destroy(&first.sceneObject());
  runFrames(2);  // the first listener's memory is released
  ping.raise();
  EXPECT_EQ(journal.only({".ping", ".lambda"}), (std::vector<std::string>{"second.ping"}));
  EXPECT_EQ(ping.size(), 1u);
}

TEST_F(LifetimeTest, ASubscriberDestroyedByAnEarlierHandlerOfTheSameRaiseIsNotCalled) {
  Event<> ping;
  Listener& killer = spawn<Listener>("Killer");
  Listener& victim = spawn<Listener>("Victim");
  victim.label = "victim";
  ping.add(&killer, [this, &victim] { world.destroyNow(&victim.sceneObject()); });
  ping.add(&victim, &Listener::onPing);
  ping.raise();
  EXPECT_EQ(journal.count("victim.ping"), 0);
}

// 4
TEST_F(LifetimeTest, DestroyingWorldsOutOfCreationOrderNeverMakesADeadOneCurrent) {
  auto second = std::make_unique<World>();
  auto third = std::make_unique<World>();
  EXPECT_EQ(World::current(), third.get());
  second.reset();  // not the current one
  EXPECT_EQ(World::current(), third.get());
  third.reset();
  EXPECT_EQ(World::current(), &world);
}

// 5
class ImmediateLoadTest : public LifetimeTest {
 protected:
  ImmediateLoadTest() {
    world.setBuildScenes({SceneSource{"Next", [](World& w, Scene&, std::string&) {
                                        w.createObject("Arrived").addComponent<Recorder>();
                                        return true;
                                      }}});
  }
};

TEST_F(ImmediateLoadTest, AnImmediateLoadFromAHookIsDeferredToTheNextFrameAndLogged) {
  ImpatientLoader& loader = spawn<ImpatientLoader>("Loader");
  (void)loader;
  runFrames(1);
  EXPECT_EQ(journal.count("loader.after load"), 1);
  EXPECT_EQ(world.find("Arrived"), nullptr);
  EXPECT_TRUE(world.sceneLoadPending());
  EXPECT_EQ(logs.countContaining("loadSceneNow(0) was called while the frame or a hook runs"), 1);
  runFrames(1);
  EXPECT_NE(world.find("Arrived"), nullptr);
  EXPECT_EQ(world.find("Loader"), nullptr);
}

TEST_F(ImmediateLoadTest, AnImmediateLoadFromARoutineIsDeferredToo) {
  ImpatientLoader& loader = spawn<ImpatientLoader>("Loader");
  loader.fromRoutine = true;
  loader.startRoutine(loader.loadLater());
  runFrames(1);
  EXPECT_EQ(journal.count("loader.after load in routine"), 1);
  runFrames(1);
  EXPECT_NE(world.find("Arrived"), nullptr);
}

TEST_F(ImmediateLoadTest, OutsideTheFrameAnImmediateLoadHappensAtOnce) {
  spawn<Recorder>("Old");
  EXPECT_TRUE(world.loadSceneNow(0));
  EXPECT_NE(world.find("Arrived"), nullptr);
  EXPECT_EQ(world.find("Old"), nullptr);
  EXPECT_EQ(logs.countAt(log::Level::Error), 0);
}

// 6: counted work, not time. Bystanders are objects that stay; destroying D objects must cost work in proportion
// to D whatever the number of bystanders (before, each destroy walked every object).
TEST_F(LifetimeTest, DestroyingObjectsInOneFrameCostsWorkInProportionToTheirNumberNotToTheWorld) {
  world.createEmptyScene();
  for (int i = 0; i < 4000; ++i) world.createObject("Bystander");
  SceneObject& parent = world.createObject("Parent");
  std::vector<SceneObject*> doomed;
  for (int i = 0; i < 300; ++i) doomed.push_back(&world.createObject("Root"));
  for (int i = 0; i < 300; ++i) {
    SceneObject& child = world.createObject("Child");
    child.transform().setParent(&parent.transform());
    doomed.push_back(&child);
  }
  runFrames(1);
  const std::uint64_t before = world.destructionWork();
  for (SceneObject* o : doomed) world.destroy(o);
  runFrames(1);
  const std::uint64_t work = world.destructionWork() - before;
  EXPECT_EQ(world.objectCount(), 4001u);
  EXPECT_EQ(parent.transform().childCount(), 0);
  // 600 objects plus one pass over the parent's 300 children; walking the world per destroy would be millions.
  EXPECT_LE(work, 4u * doomed.size());
  EXPECT_GE(work, doomed.size());
}

TEST_F(LifetimeTest, ObjectsDestroyedInOneFrameLeaveEveryLookupAndTheRestStayFindable) {
  world.createEmptyScene();
  std::vector<SceneObject*> all;
  for (int i = 0; i < 40; ++i) {
    SceneObject& o = world.createObject("O" + std::to_string(i));
    o.setTag(i % 2 ? "Odd" : "Even");
    o.addComponent<Listener>();
    all.push_back(&o);
  }
  for (int i = 0; i < 40; i += 4) world.destroy(all[static_cast<std::size_t>(i)]);
  runFrames(1);
  EXPECT_EQ(world.objectCount(), 30u);
  EXPECT_EQ(world.findObjectsOfType<Listener>().size(), 30u);
  EXPECT_EQ(world.findAllWithTag("Even").size(), 10u);
  EXPECT_EQ(world.findWithTag("Even"), all[2]);
  EXPECT_EQ(world.findObjectOfType<Listener>(), all[1]->getComponent<Listener>());
  EXPECT_EQ(world.find("O39"), all[39]);
}

// 7
TEST_F(LifetimeTest, APendingStartLoopThatReachesItsCapIsLoggedAsAnError) {
  Breeder::stop = false;
  spawn<Breeder>("Breeder");
  runFrames(1);
  Breeder::stop = true;
  EXPECT_GE(logs.countContaining("onStart hooks kept starting new objects for 1000 rounds"), 1);
  runFrames(1);
}

TEST_F(LifetimeTest, ADestroyFlushThatReachesItsCapIsLoggedAsAnError) {
  Phoenix::stop = false;
  Phoenix& first = spawn<Phoenix>("Phoenix");
  world.destroy(&first.sceneObject());
  runFrames(1);
  Phoenix::stop = true;
  EXPECT_GE(logs.countContaining("onDestroy hooks kept destroying more objects for 100 rounds"), 1);
  runFrames(1);
}

TEST_F(LifetimeTest, CloningAComponentWhoseFactoryMakesSomethingElseLogsAndSkipsIt) {
  TypeInfo broken = typeOf<Listener>();
  broken.create = [] { return std::unique_ptr<Object>(new NotAComponent); };
  SceneObject& original = spawn<Listener>("Original").sceneObject();
  ObjectAccess::setType(*original.getComponent<Listener>(), &broken);
  SceneObject& clone = world.instantiate(original);
  EXPECT_EQ(clone.getComponent<Listener>(), nullptr);
  EXPECT_EQ(logs.countContaining("its factory made something that is not a component"), 1);
  // Restore before teardown: the component outlives this local type record otherwise.
  ObjectAccess::setType(*original.getComponent<Listener>(), &typeOf<Listener>());
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// What user code does while objects are destroyed: every hook that runs during destruction (onDisable, onDestroy,
// and the destructor when the memory is released) times every action on the hierarchy, with the dying tree destroyed
// at once or in a deferred batch. The dying tree is Doomed with a child Doomed/Actor; the actor's own object is the
// one being destroyed when its hook runs. Each case once reached freed memory (a parent or child pointer kept by a
// live object, a graveyard that grew while it was emptied) or leaked; under the sanitizers they fail loudly.
namespace {

enum class Hook { OnDisable, OnDestroy, Destructor };
enum class Action {
  Create,                  // a new root object
  DestroyNow,              // destroyNow on a live bystander
  DestroyDeferred,         // destroy (deferred) on a live bystander
  Clone,                   // clone a live original, no parent
  CloneUnderDying,         // clone a live original with the dying object as its parent
  MoveLiveUnderDying,      // a live bystander moves under the dying object
  MoveDyingUnderLive,      // the dying object moves itself under a live keeper
  RaiseEventThatDestroys,  // an event whose handler destroys the bystander at once
  AddComponentToDying,     // a component added to the dying root (whose own destroy pass is over), or to its own
                           // object from the destructor
};
enum class Teardown { Now, Deferred };

const char* name(Hook h) {
  switch (h) {
    case Hook::OnDisable: return "OnDisable";
    case Hook::OnDestroy: return "OnDestroy";
    case Hook::Destructor: return "Destructor";
  }
  return "?";
}
const char* name(Action a) {
  switch (a) {
    case Action::Create: return "Create";
    case Action::DestroyNow: return "DestroyNow";
    case Action::DestroyDeferred: return "DestroyDeferred";
    case Action::Clone: return "Clone";
    case Action::CloneUnderDying: return "CloneUnderDying";
    case Action::MoveLiveUnderDying: return "MoveLiveUnderDying";
    case Action::MoveDyingUnderLive: return "MoveDyingUnderLive";
    case Action::RaiseEventThatDestroys: return "RaiseEventThatDestroys";
    case Action::AddComponentToDying: return "AddComponentToDying";
  }
  return "?";
}

struct Scenario {
  World* world = nullptr;
  Ref<SceneObject> bystander;
  Ref<SceneObject> keeper;
  Ref<SceneObject> original;
  Event<> destroyBystander;
  SceneObject* dyingRoot = nullptr;  // valid while hooks run (its memory goes before the destructor's turn)
  Ref<Component> added;
  Ref<SceneObject> made;  // what Create, Clone and CloneUnderDying made
  int actions = 0;
};

class Actor : public Component {
 public:
  Hook hook = Hook::OnDestroy;
  Action action = Action::Create;
  Scenario* scenario = nullptr;

  void onDisable() override { actIf(Hook::OnDisable); }
  void onDestroy() override { actIf(Hook::OnDestroy); }
  ~Actor() override { actIf(Hook::Destructor); }

 private:
  void actIf(Hook when) {
    if (!scenario || when != hook) return;
    Scenario& s = *scenario;
    scenario = nullptr;  // once
    s.actions += 1;
    World& w = *s.world;
    // Through the object and transform kept in memory while it is destroyed (the destructor runs before the
    // transform's, which goes last).
    Transform& own = sceneObject().transform();
    switch (action) {
      case Action::Create: s.made = &w.createObject("Made"); break;
      case Action::DestroyNow: w.destroyNow(s.bystander.get()); break;
      case Action::DestroyDeferred: w.destroy(s.bystander.get()); break;
      case Action::Clone: s.made = &w.instantiate(*s.original); break;
      case Action::CloneUnderDying: s.made = &w.instantiate(*s.original, &own); break;
      case Action::MoveLiveUnderDying: s.bystander->transform().setParent(&own); break;
      case Action::MoveDyingUnderLive: own.setParent(&s.keeper->transform()); break;
      case Action::RaiseEventThatDestroys: s.destroyBystander.raise(); break;
      case Action::AddComponentToDying:
        s.added = &(hook == Hook::Destructor ? sceneObject() : *s.dyingRoot).addComponent<Recorder>();
        break;
    }
  }
};

using Case = std::tuple<Hook, Action, Teardown>;

// Every live object: reached from the roots, alive, with a live parent that lists it, its world pose readable.
// Returns how many there are.
std::size_t checkHierarchy(World& world, const std::string& where) {
  std::size_t count = 0;
  const auto visit = [&](auto& self, Transform& t) -> void {
    ++count;
    EXPECT_TRUE(t.alive()) << where << ": a dead object is still in the hierarchy";
    (void)t.position();
    for (Transform* child : t.children()) {
      EXPECT_EQ(child->parent(), &t) << where;
      EXPECT_TRUE(child->alive()) << where << ": '" << t.sceneObject().name() << "' keeps a dead child";
      if (child->alive()) self(self, *child);
    }
  };
  for (SceneObject* root : world.rootObjects(*world.activeScene())) visit(visit, root->transform());
  EXPECT_EQ(world.objectCount(), count) << where << ": objects the world holds that the hierarchy does not reach";
  return count;
}

class DestructionHookTable : public LifetimeTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DestructionHookTable, LeavesEveryLiveObjectWholeAndAppliesTheRule) {
  const auto [hook, action, teardown] = GetParam();
  Scenario s;
  s.world = &world;
  world.createEmptyScene();
  SceneObject& doomed = world.createObject("Doomed");
  SceneObject& actorObject = world.createObject("Actor");
  actorObject.transform().setParent(&doomed.transform());
  Actor& actor = actorObject.addComponent<Actor>();
  SceneObject& bystander = world.createObject("Bystander");
  bystander.addComponent<Recorder>();
  world.createObject("Inner").transform().setParent(&bystander.transform());
  SceneObject& keeper = world.createObject("Keeper");
  world.createObject("Kid").transform().setParent(&keeper.transform());
  SceneObject& original = world.createObject("Original");
  original.addComponent<Recorder>();
  world.createObject("Part").transform().setParent(&original.transform());
  s.bystander = &bystander;
  s.dyingRoot = &doomed;
  s.keeper = &keeper;
  s.original = &original;
  s.destroyBystander.add(&keeper, [&s] { s.world->destroyNow(s.bystander.get()); });
  actor.hook = hook;
  actor.action = action;
  actor.scenario = &s;
  runFrames(1);
  Ref<SceneObject> doomedRef = &doomed;
  Ref<SceneObject> actorRef = &actorObject;

  if (teardown == Teardown::Now) {
    world.destroyNow(&doomed);
  } else {
    world.destroy(&doomed);
  }
  runFrames(3);  // the destructor runs at the end of the first frame; what it deferred happens in the next
  EXPECT_EQ(s.actions, 1);
  EXPECT_FALSE(doomedRef.alive());
  EXPECT_FALSE(actorRef.alive());
  checkHierarchy(world, "after the destroy");
  EXPECT_EQ(world.find("Doomed"), nullptr);
  EXPECT_EQ(keeper.transform().find("Actor"), nullptr);
  EXPECT_EQ(keeper.transform().childCount(), 1);
  EXPECT_NE(world.find("Keeper/Kid"), nullptr);

  const bool bystanderGoes = action == Action::DestroyNow || action == Action::DestroyDeferred ||
                             action == Action::MoveLiveUnderDying || action == Action::RaiseEventThatDestroys;
  EXPECT_EQ(s.bystander.alive(), !bystanderGoes);
  EXPECT_EQ(journal.count("Bystander.onDestroy"), bystanderGoes ? 1 : 0);
  switch (action) {
    case Action::Create:
    case Action::Clone:
      ASSERT_TRUE(s.made.alive());
      EXPECT_TRUE(s.made->activeInHierarchy());
      EXPECT_EQ(s.made->transform().parent(), nullptr);
      break;
    case Action::CloneUnderDying:
      // Made and destroyed with its parent: no hook of it ever ran.
      EXPECT_TRUE(s.made.wasAssigned());
      EXPECT_FALSE(s.made.alive());
      EXPECT_EQ(journal.count("Original(Clone).onCreate"), 0);
      EXPECT_EQ(logs.countContaining("which is being destroyed; it is destroyed with it"), 1);
      break;
    case Action::MoveLiveUnderDying:
      EXPECT_EQ(world.find("Inner"), nullptr);
      EXPECT_EQ(logs.countContaining("'Bystander' was moved under 'Actor', which is being destroyed"), 1);
      break;
    case Action::MoveDyingUnderLive:
      EXPECT_EQ(logs.countContaining("'Actor' is being destroyed and cannot be moved"), 1);
      break;
    case Action::AddComponentToDying:
      // Destroyed with its object: no lookup or frame hook keeps it.
      EXPECT_TRUE(s.added.wasAssigned());
      EXPECT_FALSE(s.added.alive());
      EXPECT_EQ(world.findObjectsOfType<Recorder>(true).size(), 2u);  // the bystander's and the original's
      break;
    default: break;
  }
  // Clone the survivors and destroy everything once more: nothing left behind refers to what is gone.
  for (SceneObject* root : world.rootObjects(*world.activeScene())) world.instantiate(*root);
  checkHierarchy(world, "after cloning the survivors");
  for (SceneObject* root : world.rootObjects(*world.activeScene())) world.destroy(root);
  runFrames(1);
  EXPECT_EQ(world.objectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    HooksTimesActions, DestructionHookTable,
    ::testing::Combine(::testing::Values(Hook::OnDisable, Hook::OnDestroy, Hook::Destructor),
                       ::testing::Values(Action::Create, Action::DestroyNow, Action::DestroyDeferred, Action::Clone,
                                         Action::CloneUnderDying, Action::MoveLiveUnderDying,
                                         Action::MoveDyingUnderLive, Action::RaiseEventThatDestroys,
                                         Action::AddComponentToDying),
                       ::testing::Values(Teardown::Now, Teardown::Deferred)),
    [](const ::testing::TestParamInfo<Case>& row) {
      return std::string(name(std::get<0>(row.param))) + "_" + name(std::get<1>(row.param)) + "_" +
             (std::get<2>(row.param) == Teardown::Now ? "Now" : "Deferred");
    });

// A destructor that always leaves another object to release: the release stops after its cap, says so, and the
// rest goes at the end of the next frame.
class Ember : public Component {
 public:
  static inline bool stop = false;
  ~Ember() override {
    if (stop || !attached()) return;
    World& w = world();
    SceneObject& next = w.createObject("Ember");
    next.addComponent<Ember>();
    w.destroyNow(&next);
  }
};

TEST_F(LifetimeTest, AReleaseThatDestructorsKeepRefillingIsCutOffAndLogged) {
  Ember::stop = false;
  world.destroyNow(&spawn<Ember>("Ember").sceneObject());
  runFrames(1);
  Ember::stop = true;
  EXPECT_EQ(logs.countContaining("Destructors kept destroying more objects for 100 rounds"), 1);
  runFrames(1);
  EXPECT_EQ(world.objectCount(), 0u);
}

}  // namespace
