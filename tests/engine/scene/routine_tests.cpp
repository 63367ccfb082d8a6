// Routines: when each wait resumes, and how routines stop (by handle, with their host, from inside themselves).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

#include "engine/log/log.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using namespace scenetest;
using Strings = std::vector<std::string>;

namespace {

// Notes its destruction: shows that a stopped routine's locals are destroyed.
struct Sentinel {
  std::string name;
  explicit Sentinel(std::string n) : name(std::move(n)) {}
  Sentinel(const Sentinel&) = delete;
  Sentinel& operator=(const Sentinel&) = delete;
  ~Sentinel() { note(name + ".locals destroyed"); }
};

// Notes "<name>.<i>" and then waits `wait`, `steps` times, then notes "<name>.end".
Routine stepping(std::string name, int steps, Wait (*wait)()) {
  // Lives in the routine's own frame, so its note appears when the body ends or when a suspended
  // frame is destroyed. It is built when the body first runs: a routine discarded unrun notes
  // nothing.
  Sentinel sentinel(name);
  // Needs `steps` resumptions to finish: with steps = 2 the start notes ".0", the first resumption
  // ".1" and the second ".end". With steps = 0 the body ends without suspending.
  for (int i = 0; i < steps; ++i) {
    note(name + "." + std::to_string(i));
    co_await wait();
  }
  note(name + ".end");
}

Routine waitingSeconds(std::string name, float seconds) {
  note(name + ".before");
  co_await waitSeconds(seconds);
  note(name + ".after");
}

Routine waitingRealSeconds(std::string name, float seconds) {
  note(name + ".before");
  co_await waitRealSeconds(seconds);
  note(name + ".after");
}

Routine waitingUntil(std::string name, std::shared_ptr<bool> flag) {
  note(name + ".before");
  // Named, not a temporary: g++ 12 destroys a capturing lambda temporary of a co_await expression twice.
  Wait raised = waitUntil([flag] { return *flag; });
  co_await raised;
  note(name + ".after");
}

Routine throwing(std::string name) {
  note(name + ".before");
  co_await nextFrame();
  throw std::runtime_error("boom");
}

Routine child(std::string name) {
  note(name + ".start");
  co_await nextFrame();
  co_await nextFrame();
  note(name + ".end");
}

Routine parent(Component* host, std::string name) {
  note(name + ".start");
  // The child runs to its first wait inside this call, so "<name>.child.start" is in the journal
  // before the parent suspends on the handle.
  RoutineHandle inner = host->startRoutine(child(name + ".child"));
  co_await inner;
  note(name + ".resumed");
}

Routine parentOfFinished(Component* host) {
  RoutineHandle inner = host->startRoutine(stepping("Done", 0, nextFrame));
  co_await inner;  // already finished: no suspension
  note("Parent.continued");
}

Routine stopper(Component* host, std::shared_ptr<RoutineHandle> victim) {
  // Moves the stop into a routine phase. How often the victim resumes before it depends on which
  // of the two waited first.
  co_await nextFrame();
  host->stopRoutine(*victim);
  note("Stopper.stopped");
}

// Takes its own handle through shared storage, because the handle exists once startRoutine has
// returned, which is after the body has begun to run.
Routine selfStopping(Component* host, std::shared_ptr<RoutineHandle> self) {
  Sentinel sentinel("Self");
  // This wait must come before the read of *self: the caller fills it in after startRoutine
  // returns, so without the suspension the handle would still be a default one.
  co_await nextFrame();
  note("Self.stopping");
  // The routine is running here, not suspended, so its frame cannot be torn down under it. The
  // stop takes effect at the co_await below, and the sentinel is destroyed there.
  host->stopRoutine(*self);
  note("Self.after stop");
  co_await nextFrame();
  note("Self.never");
}

// Uses `host` up to the destroy call and not after it, since the component may be gone by then.
// Both kinds of destruction are expected to let the body run on to its next wait.
Routine destroyingItsHost(Component* host, bool now) {
  Sentinel sentinel("Destroyer");
  co_await nextFrame();
  if (now) {
    host->world().destroyNow(&host->sceneObject());
  } else {
    host->world().destroy(&host->sceneObject());
  }
  note("Destroyer.after destroy");
  co_await nextFrame();
  note("Destroyer.never");
}

// Starts a routine from one chosen hook of one chosen frame.
class Starter : public Component {
 public:
  std::function<Routine()> make;
  std::uint64_t frame = 1;
  std::string hook = "onUpdate";
  RoutineHandle handle;
  void onUpdate() override { maybeStart("onUpdate"); }
  void onAfterUpdate() override { maybeStart("onAfterUpdate"); }
  void onPhysicsStep() override { maybeStart("onPhysicsStep"); }

 private:
  void maybeStart(const char* now) {
    // The hook is compared as text, std::string against const char*. A frame that has already
    // passed is not caught up on, so `frame` must lie ahead when the starter is spawned.
    if (hook != now || world().frameCount() != frame || !make) return;
    handle = startRoutine(make());
    // Makes the start a one-off even if the hook runs again within the same frame. The started
    // routine keeps its parameters in its own frame, so dropping the factory does not affect it.
    make = nullptr;
  }
};

// Writes its update and after-update hooks, to place routine resumptions inside a frame.
class Marker : public Component {
 public:
  void onUpdate() override { note("update"); }
  void onAfterUpdate() override { note("afterUpdate"); }
};

// Records game time per frame.
class Clock : public Component {
 public:
  // Keyed by frame number, so iterating goes from the earliest frame to the latest, which the
  // deadline search in the game time test relies on.
  std::map<int, double> gameTimeAt;
  void onUpdate() override { gameTimeAt[static_cast<int>(world().frameCount())] = Time::gameTimeExact(); }
};

class RoutineTest : public SceneTest {
 protected:
  // Created on first use and then reused. Being a Marker, it puts one "update" and one
  // "afterUpdate" into the journal per frame while it is enabled, and expected frame contents must
  // count these in.
  Component& host() {
    if (!host_) host_ = &spawn<Marker>("Host");
    return *host_;
  }
  // Spawns the starter at the moment of the call, so its place among the other objects' hooks
  // follows from where the test calls this.
  Starter& starter(std::function<Routine()> make, std::uint64_t frame, std::string hook = "onUpdate") {
    Starter& s = spawn<Starter>("Starter");
    s.make = std::move(make);
    s.frame = frame;
    s.hook = std::move(hook);
    return s;
  }
  Component* host_ = nullptr;
};

TEST_F(RoutineTest, StartRunsTheRoutineUpToItsFirstWaitInsideTheCall) {
  const std::size_t before = journal.size();
  RoutineHandle h = host().startRoutine(stepping("R", 2, nextFrame));
  EXPECT_EQ(journal.since(before), (Strings{"R.0"}));
  EXPECT_TRUE(h.running());
  EXPECT_FALSE(h.isNull());
}

TEST_F(RoutineTest, RoutineWithoutAWaitFinishesInsideStart) {
  RoutineHandle h = host().startRoutine(stepping("R", 0, nextFrame));
  // The locals go before startRoutine returns: the body reaches its end inside the call and there
  // is no suspended frame left to keep.
  EXPECT_EQ(journal.entries(), (Strings{"R.end", "R.locals destroyed"}));
  EXPECT_TRUE(h.done());
  EXPECT_EQ(host().runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, NextFrameResumesAfterEveryOnUpdateAndBeforeOnAfterUpdateOfTheNextFrame) {
  // Called for its side effect: the host's Marker must exist before the starter, so that one
  // "update" comes before "R.0" and the one from "Late" after it.
  host();
  starter([] { return stepping("R", 3, nextFrame); }, 1);
  spawn<Marker>("Late");  // created after the starter: its onUpdate runs after the starter's in each frame
  runFrames(4);
  // R.0 is written in the starter's onUpdate, ahead of this frame's routine phase, yet R.1 is
  // missing here: a wait begun in frame 1 is not due until frame 2.
  EXPECT_EQ(journal.inFrame(1), (Strings{"update", "R.0", "update", "afterUpdate", "afterUpdate"}));
  EXPECT_EQ(journal.inFrame(2), (Strings{"update", "update", "R.1", "afterUpdate", "afterUpdate"}));
  EXPECT_EQ(journal.inFrame(3), (Strings{"update", "update", "R.2", "afterUpdate", "afterUpdate"}));
  EXPECT_EQ(journal.inFrame(4),
            (Strings{"update", "update", "R.end", "R.locals destroyed", "afterUpdate", "afterUpdate"}));
}

TEST_F(RoutineTest, NextFrameFromAfterUpdateOrPhysicsStepResumesInTheNextFramesRoutinePhase) {
  struct Case {
    const char* hook;
    std::uint64_t frame;  // a frame that has a fixed step for onPhysicsStep
  };
  for (const Case& c : {Case{"onAfterUpdate", 2}, Case{"onPhysicsStep", 2}}) {
    SCOPED_TRACE(c.hook);
    // A fresh world per case restarts the frame count, so frame 2 means the same in both. The
    // fixture's own world is not ticked in this test.
    World local(settings());
    // The journal is shared by the whole process, so the entries and marks of the previous case
    // would otherwise be counted again.
    journal.clear();
    local.createEmptyScene();
    auto& s = local.createObject("S").addComponent<Starter>();
    s.make = [] { return stepping("R", 1, nextFrame); };
    s.frame = c.frame;
    s.hook = c.hook;
    local.createObject("M").addComponent<Marker>();
    for (int i = 0; i < 3; ++i) {
      // Does by hand what runFrames does for the fixture's world; without the marks, frameOf and
      // inFrame would place everything in frame 0.
      journal.mark(local.frameCount() + 1);
      local.tick(kFrame);
    }
    EXPECT_EQ(journal.frameOf("R.0"), 2);
    EXPECT_EQ(journal.inFrame(3), (Strings{"update", "R.end", "R.locals destroyed", "afterUpdate"}));
  }
}

TEST_F(RoutineTest, WaitOnZeroSecondsResumesInTheNextFrame) {
  // Waits before frame 1 and so resumes in frame 1, while "During" waits in frame 2 and resumes in
  // frame 3. A zero wait still costs one frame boundary.
  host().startRoutine(waitingSeconds("Before", 0.0f));
  starter([] { return waitingSeconds("During", 0.0f); }, 2);
  runFrames(4);
  EXPECT_EQ(journal.frameOf("Before.after"), 1);
  EXPECT_EQ(journal.frameOf("During.before"), 2);
  EXPECT_EQ(journal.frameOf("During.after"), 3);
}

TEST_F(RoutineTest, GameTimeWaitResumesOnTheFirstLaterFrameWhoseGameTimeReachesTheDeadline) {
  Clock& clock = spawn<Clock>("Clock");
  starter([] { return waitingSeconds("R", 0.2f); }, 1);
  runFrames(20);
  const double start = clock.gameTimeAt.at(1);
  // Widens the same float the routine was given. 0.2f is slightly more than 0.2, so a deadline
  // built from the double 0.2 could select a different frame.
  const double deadline = start + static_cast<double>(0.2f);
  int expected = -1;
  // The frame is searched for, not written down: 0.2 s is about twelve frames of 1/60 s, so
  // rounding in the summed game time decides which frame first reaches the deadline.
  for (const auto& [frame, gameTime] : clock.gameTimeAt) {
    if (frame > 1 && gameTime >= deadline) {
      expected = frame;
      break;
    }
  }
  // Stops the test if no recorded frame reached the deadline; expected would still be -1, and the
  // at() call below would throw.
  ASSERT_GT(expected, 1);
  EXPECT_EQ(journal.frameOf("R.after"), expected);
  EXPECT_NEAR(clock.gameTimeAt.at(expected) - start, 0.2, kFrame);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaitsButNotRealTimeWaits) {
  host().startRoutine(waitingSeconds("Game", 0.05f));
  host().startRoutine(waitingRealSeconds("Real", 0.05f));
  Time::setTimeScale(0.0f);
  // 30 frames are 0.5 s of real time, ten times the wait, so a game time wait that was merely
  // slowed would have a good chance to show up.
  runFrames(30);
  EXPECT_EQ(journal.count("Game.after"), 0);
  // Real time: 0.05 s after the wait, queried in the routine phase of each later frame.
  EXPECT_EQ(journal.frameOf("Real.after"), 3);
  // Lets game time move again, and also puts the scale back: it is set through a static call, not
  // on this test's world.
  Time::setTimeScale(1.0f);
  runFrames(4);
  // 30 frozen frames plus 3 running ones give 33, so the frozen frames counted nothing towards the
  // wait.
  EXPECT_EQ(journal.frameOf("Game.after"), 33);  // 0.05 s of game time = 3 frames of 1/60 s
}

TEST_F(RoutineTest, EndOfFrameWaitFromOnUpdateResumesInTheSameFrameAfterOnAfterUpdate) {
  host();
  starter([] { return stepping("R", 2, endOfFrame); }, 1);
  runFrames(2);
  // R.1 starts its second wait while the end-of-frame phase of frame 1 is running. That wait holds
  // until the end of frame 2; otherwise R.end would land here as well.
  EXPECT_EQ(journal.inFrame(1), (Strings{"update", "R.0", "afterUpdate", "R.1"}));
  EXPECT_EQ(journal.inFrame(2), (Strings{"update", "afterUpdate", "R.end", "R.locals destroyed"}));
}

TEST_F(RoutineTest, WaitUntilResumesInTheRoutinePhaseOfTheFirstLaterFrameInWhichItHolds) {
  auto flag = std::make_shared<bool>(true);
  host().startRoutine(waitingUntil("Already", flag));
  auto later = std::make_shared<bool>(false);
  host().startRoutine(waitingUntil("Later", later));
  runFrames(3);
  EXPECT_EQ(journal.frameOf("Already.after"), 1);  // never in the frame of the wait
  EXPECT_EQ(journal.count("Later.after"), 0);
  *later = true;
  runFrames(1);
  const Strings frame4 = journal.inFrame(4);
  // The flag was raised between frames 3 and 4, so frame 4 is the first whose routine phase finds
  // it true. The resumption sits between the two Marker hooks.
  EXPECT_EQ(frame4, (Strings{"update", "Later.after", "afterUpdate"}));
}

TEST_F(RoutineTest, AwaitingANestedRoutineResumesTheParentOnlyAfterTheChildEnds) {
  host().startRoutine(parent(&host(), "P"));
  EXPECT_EQ(journal.entries(), (Strings{"P.start", "P.child.start"}));
  runFrames(4);
  // The child waited for the first time before frame 1, so its two waits end in frames 1 and 2.
  EXPECT_EQ(journal.frameOf("P.child.end"), 2);
  const int resumed = journal.frameOf("P.resumed");
  // The child ends in frame 2's routine phase; the parent is resumed by the next routine phase.
  EXPECT_EQ(resumed, 3);
  EXPECT_GT(journal.indexOf("P.resumed"), journal.indexOf("P.child.end"));
}

TEST_F(RoutineTest, AwaitingAFinishedRoutineContinuesAtOnce) {
  host().startRoutine(parentOfFinished(&host()));
  EXPECT_EQ(journal.entries(), (Strings{"Done.end", "Done.locals destroyed", "Parent.continued"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsRunsNothingAndReturnsANullHandle) {
  Component& c = spawn<Marker>("Sleeper");
  c.sceneObject().setActive(false);
  // Opened after setActive, so the single message counted below comes from startRoutine.
  log::LogCapture capture;
  RoutineHandle h = c.startRoutine(stepping("R", 1, nextFrame));
  EXPECT_EQ(capture.count("Routine couldn't be started because the the scene object 'Sleeper' is inactive!"), 1);
  EXPECT_EQ(capture.messages().size(), 1u);
  EXPECT_TRUE(h.isNull());
  EXPECT_FALSE(h.running());
  // The routine never ran, and its frame (with its locals) was discarded unrun.
  EXPECT_EQ(journal.entries(), (Strings{}));
  EXPECT_EQ(c.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, DisabledComponentOnAnActiveObjectStartsAndKeepsRunningRoutines) {
  Component& c = host();
  c.setEnabled(false);
  RoutineHandle h = c.startRoutine(stepping("R", 2, nextFrame));
  runFrames(3);
  // The filter matches entry endings and drops the Marker's own notes, so the check does not
  // depend on which hooks a disabled component still gets.
  EXPECT_EQ(journal.only({"R.0", "R.1", "R.end"}), (Strings{"R.0", "R.1", "R.end"}));
  EXPECT_TRUE(h.done());
}

TEST_F(RoutineTest, DisablingTheHostComponentKeepsItsRoutinesRunning) {
  Component& c = host();
  c.startRoutine(stepping("R", 3, nextFrame));
  runFrames(1);
  c.setEnabled(false);
  runFrames(3);
  // The same timetable as without disabling: R.1 in frame 1, R.2 in frame 2 and R.end in frame 3,
  // although the component is off from frame 2 on.
  EXPECT_EQ(journal.frameOf("R.end"), 3);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesForGood) {
  Component& c = host();
  RoutineHandle h = c.startRoutine(stepping("R", 5, nextFrame));
  runFrames(1);
  c.sceneObject().setActive(false);
  // Checked without running a frame: deactivation stops the routine and destroys its locals inside
  // setActive.
  EXPECT_TRUE(h.done());
  EXPECT_EQ(journal.count("R.locals destroyed"), 1);
  // Switching the object back on tells a stop from a pause: a paused routine would go on with R.2
  // in one of the next three frames.
  c.sceneObject().setActive(true);
  runFrames(3);
  EXPECT_EQ(journal.only({"R.0", "R.1", "R.2", "R.end"}), (Strings{"R.0", "R.1"}));
}

TEST_F(RoutineTest, DeactivatingAnAncestorStopsTheRoutinesOfDisabledComponentsToo) {
  SceneObject& root = world.createObject("Root");
  Component& c = spawn<Marker>("Child");
  c.transform().setParent(&root.transform());
  // The component is already off when the ancestor is deactivated, so the stop has to follow from
  // the object becoming inactive, not from the component changing from enabled to disabled.
  c.setEnabled(false);
  RoutineHandle h = c.startRoutine(stepping("R", 5, nextFrame));
  root.setActive(false);
  EXPECT_TRUE(h.done());
  EXPECT_EQ(c.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopByHandleNeverResumesAndDestroysItsLocals) {
  RoutineHandle h = host().startRoutine(stepping("R", 5, nextFrame));
  RoutineHandle other = host().startRoutine(stepping("Other", 2, nextFrame));
  runFrames(1);
  host().stopRoutine(h);
  EXPECT_TRUE(h.done());
  // The routine is suspended when it is stopped, so its frame is destroyed within stopRoutine and
  // not at a later phase.
  EXPECT_EQ(journal.count("R.locals destroyed"), 1);
  runFrames(3);
  EXPECT_EQ(journal.only({"R.2"}), (Strings{}));
  EXPECT_EQ(journal.frameOf("Other.end"), 2);
  host().stopRoutine(h);      // already stopped: nothing happens
  host().stopRoutine(other);  // already finished: nothing happens
  // Still one note: stopping through an old handle must not destroy the frame a second time.
  EXPECT_EQ(journal.count("R.locals destroyed"), 1);
}

TEST_F(RoutineTest, StopAllStopsEveryRoutineOfThatHostOnly) {
  Component& a = host();
  Component& b = spawn<Marker>("B");
  RoutineHandle a1 = a.startRoutine(stepping("A1", 5, nextFrame));
  // Waits on time while A1 waits on a frame, so that stopAllRoutines is checked against both kinds
  // of wait.
  RoutineHandle a2 = a.startRoutine(waitingSeconds("A2", 1.0f));
  RoutineHandle b1 = b.startRoutine(stepping("B1", 5, nextFrame));
  a.stopAllRoutines();
  EXPECT_TRUE(a1.done());
  EXPECT_TRUE(a2.done());
  EXPECT_TRUE(b1.running());
  EXPECT_EQ(a.runningRoutineCount(), 0u);
  EXPECT_EQ(b.runningRoutineCount(), 1u);
}

TEST_F(RoutineTest, StopOnAnotherHostLeavesTheRoutineRunning) {
  Component& a = host();
  Component& b = spawn<Marker>("B");
  RoutineHandle h = a.startRoutine(stepping("R", 5, nextFrame));
  log::LogCapture capture;
  b.stopRoutine(h);
  EXPECT_TRUE(h.running());
  // The mismatch is reported as a warning and otherwise ignored; a handle can be stopped through
  // the component that started it.
  EXPECT_EQ(capture.countAt(log::Level::Warning), 1);
}

TEST_F(RoutineTest, RoutineStoppedFromInsideAnotherRoutineNeverResumes) {
  auto victim = std::make_shared<RoutineHandle>();
  *victim = host().startRoutine(stepping("Victim", 5, nextFrame));
  // Started after the victim, so in frame 1 the victim resumes first and notes Victim.1, and then
  // the stopper ends it. With the two starts swapped, Victim.1 would not appear.
  host().startRoutine(stopper(&host(), victim));
  runFrames(3);
  EXPECT_EQ(journal.only({"Victim.0", "Victim.1", "Victim.2", "Victim.locals destroyed", "Stopper.stopped"}),
            (Strings{"Victim.0", "Victim.1", "Victim.locals destroyed", "Stopper.stopped"}));
  EXPECT_TRUE(victim->done());
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
  auto self = std::make_shared<RoutineHandle>();
  *self = host().startRoutine(selfStopping(&host(), self));
  runFrames(3);
  EXPECT_EQ(journal.only({"Self.stopping", "Self.after stop", "Self.locals destroyed", "Self.never"}),
            (Strings{"Self.stopping", "Self.after stop", "Self.locals destroyed"}));
  EXPECT_TRUE(self->done());
  // A routine that ends itself must also leave the host's count, not just stop being resumed.
  EXPECT_EQ(host().runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheHostWhileSuspendedStopsTheRoutineCleanly) {
  for (bool now : {false, true}) {
    SCOPED_TRACE(now ? "destroyNow" : "destroy");
    // Both passes share one world and one journal, so the notes of the first pass must go before
    // the second is compared.
    journal.clear();
    Component& c = spawn<Marker>(now ? "Now" : "Deferred");
    RoutineHandle h = c.startRoutine(stepping("R", 5, nextFrame));
    if (now) {
      world.destroyNow(&c.sceneObject());
    } else {
      world.destroy(&c.sceneObject());
    }
    runFrames(3);
    EXPECT_TRUE(h.done());
    // R.1 is absent for the deferred destroy too: the routine is not resumed in the frame that
    // follows the request.
    EXPECT_EQ(journal.only({"R.0", "R.1", "R.locals destroyed"}), (Strings{"R.0", "R.locals destroyed"}));
  }
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnHostEndsAtItsNextWait) {
  for (bool now : {false, true}) {
    SCOPED_TRACE(now ? "destroyNow" : "destroy");
    journal.clear();
    Component& c = spawn<Marker>("Host");
    c.startRoutine(destroyingItsHost(&c, now));
    runFrames(3);
    EXPECT_EQ(journal.only({"Destroyer.after destroy", "Destroyer.locals destroyed", "Destroyer.never"}),
              (Strings{"Destroyer.after destroy", "Destroyer.locals destroyed"}));
    // Asks the world by name, because `c` may refer to a destroyed component by now. It also
    // confirms that the next pass starts without an older "Host".
    EXPECT_EQ(world.find("Host"), nullptr);
  }
}

TEST_F(RoutineTest, ExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
  log::LogCapture capture;
  RoutineHandle bad = host().startRoutine(throwing("Bad"));
  RoutineHandle good = host().startRoutine(stepping("Good", 3, nextFrame));
  runFrames(4);
  EXPECT_EQ(capture.countContaining("Exception in routine of 'Host'"), 1);
  EXPECT_EQ(capture.countContaining("boom"), 1);
  EXPECT_TRUE(bad.done());
  // Good waited behind the throwing routine in the same phase of frame 1, so its end in frame 3
  // shows that the exception did not cut that phase short.
  EXPECT_EQ(journal.frameOf("Good.end"), 3);
  // One update per frame for four frames: the exception did not escape from tick either.
  EXPECT_EQ(journal.count("update"), 4);
}

TEST_F(RoutineTest, GameTimeAndFrameTimeInsideAResumedRoutineAreTheFramesValues) {
  Clock& clock = spawn<Clock>("Clock");
  struct Seen {
    double gameTime = 0;
    float frameTime = 0;
  };
  auto seen = std::make_shared<std::vector<Seen>>();
  // A local struct because a function cannot be defined inside another. As a static function
  // taking `out` by value it keeps the pointer in the routine's frame; a lambda's captures would
  // stay in the lambda object.
  struct Local {
    static Routine reading(std::shared_ptr<std::vector<Seen>> out) {
      for (int i = 0; i < 3; ++i) {
        co_await nextFrame();
        out->push_back({Time::gameTimeExact(), Time::frameTime()});
      }
    }
  };
  clock.startRoutine(Local::reading(seen));
  runFrames(3);
  ASSERT_EQ(seen->size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // Exact equality is intended, since both sides read the clock within one frame. The routine
    // starts before frame 1, so entry i belongs to frame i + 1.
    EXPECT_EQ((*seen)[static_cast<std::size_t>(i)].gameTime, clock.gameTimeAt.at(i + 1));
    EXPECT_EQ((*seen)[static_cast<std::size_t>(i)].frameTime, kFrame);
  }
}

TEST_F(RoutineTest, RoutinesWaitingInTheSamePhaseResumeInTheOrderTheyWaited) {
  // Started in the order C, A, B so that an ordering by name could not pass for the order of
  // waiting.
  host().startRoutine(stepping("C", 2, nextFrame));
  host().startRoutine(stepping("A", 2, nextFrame));
  host().startRoutine(stepping("B", 2, nextFrame));
  runFrames(1);
  EXPECT_EQ(journal.inFrame(1), (Strings{"update", "C.1", "A.1", "B.1", "afterUpdate"}));
}

TEST_F(RoutineTest, StartingOnADestroyedComponentIsRefused) {
  Component& c = spawn<Marker>("Gone");
  world.destroyNow(&c);  // the component only: its object stays active
  log::LogCapture capture;
  // The raw pointer is still valid memory until the end of the next frame; the routine must not be hosted on it.
  RoutineHandle h = c.startRoutine(stepping("R", 2, nextFrame));
  EXPECT_TRUE(h.isNull());
  EXPECT_EQ(capture.count("Routine couldn't be started because the component of 'Gone' has been destroyed"), 1);
  // Frames are run to show that the refused routine was not queued somewhere to begin later.
  runFrames(3);
  EXPECT_EQ(journal.count("R.0"), 0);
}

// Starts a routine on itself from onDisable: it runs up to its first wait and is stopped with the object.
class LastWords : public Component {
 public:
  // The start comes while the object is already being taken down, so the routine has to be caught
  // by a stop that happens after this hook; if it were missed, Last.1 would follow.
  void onDisable() override { startRoutine(stepping("Last", 3, nextFrame)); }
};

TEST_F(RoutineTest, RoutineStartedInOnDisableOfADestroyedObjectIsStoppedWithIt) {
  Component& c = spawn<LastWords>("Dying");
  world.destroy(&c.sceneObject());
  runFrames(3);
  EXPECT_EQ(journal.only({"Last.0", "Last.1", "Last.locals destroyed"}), (Strings{"Last.0", "Last.locals destroyed"}));
}

}  // namespace
