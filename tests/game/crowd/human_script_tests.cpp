/*
 * Runs humans through whole world frames and checks what HumanScript makes of them: the look of
 * their type, flight from the creature body, wandering over the mesh, and the strike that kills. A
 * test places a body and a human, calls runFrames so the script can act, then reads its public
 * fields, agent and animator state. Distance to the body selects between fleeing and calm. The
 * kill routine is started by a second component, KillingLeg, which is configured while its object
 * is still inactive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "crowd_fixture.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/time.hpp"
#include "game/crowd/HumanScript.hpp"

using namespace crowdtest;
using engine::Vec3;

namespace {

// A missing path gives false, just like an inactive child, so a misspelt name shows up only where
// true is expected. It reads the child's own flag, whatever its parents are set to.
bool activeChild(const SceneObject& root, const std::string& path) {
  const Transform* t = root.transform().find(path);
  return t && t->sceneObject().activeSelf();
}

TEST_F(CrowdTest, LooksFollowTheTypeBeforeTheFirstFrame) {
  buildGround();
  creatureBody(Vec3(25.0f, 0.0f, 25.0f));
  SceneObject& original = humanTemplate();
  struct Case {
    int type;
    float scale;
    const char* weapon;  // the one weapon shown
    const char* helmet;  // the one helmet shown, or ""
    Color look;
    const char* walk;
  };
  // The scale grows by 1/7.5 of the original size per type, so type 3 gets 1 + 3/7.5 = 1.4. The
  // first and last types wear no helmet.
  const Case cases[] = {
      {0, 1.0f, "Weapons/Knife", "", kNormalLook, "Walk"},
      {1, 1.0f + 1.0f / 7.5f, "Weapons/Pistol", "Cap", kStrongLook, "Walk"},
      {2, 1.0f + 2.0f / 7.5f, "Weapons/Rifle", "Helmet", kStrongLook, "WalkRifle"},
      {3, 1.4f, "Bazooka", "", kStrongLook, "Walk"},
  };
  std::vector<HumanScript*> humans;
  // Spaces the humans 2 apart along x, from -4 to 2. All stand more than 30 from the body, so none
  // starts out fleeing and the walk can be checked.
  for (const Case& c : cases) humans.push_back(&human(original, c.type, Vec3(-4.0f + 2.0f * c.type, 0.0f, 0.0f)));
  runFrames(1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    HumanScript& h = *humans[i];
    SCOPED_TRACE("type " + std::to_string(c.type));
    EXPECT_EQ(h.humanLevel, static_cast<float>(c.type));
    EXPECT_FLOAT_EQ(h.transform().localScale().x, c.scale);
    EXPECT_FLOAT_EQ(h.transform().localScale().y, c.scale);
    for (const char* weapon : {"Weapons/Knife", "Weapons/Pistol", "Weapons/Rifle", "Bazooka"}) {
      EXPECT_EQ(activeChild(h.sceneObject(), weapon), std::string(weapon) == c.weapon) << weapon;
    }
    for (const char* helmet : {"Cap", "Helmet"}) {
      EXPECT_EQ(activeChild(h.sceneObject(), helmet), std::string(helmet) == c.helmet) << helmet;
    }
    EXPECT_EQ(bodyColor(h), c.look);
    EXPECT_EQ(h.animationName, c.walk);
    EXPECT_EQ(state(h), c.walk) << "the walk is played before the first frame's animation step";
    EXPECT_EQ(h.player.get(), &world.findWithTag("CharacterBody")->transform());
  }
}

TEST_F(CrowdTest, TheKillableLookReturnsOnceTheAlienPowerExceedsTheLevel) {
  buildGround();
  creatureBody(Vec3(25.0f, 0.0f, 25.0f));
  HumanScript& h = human(humanTemplate(), 1, Vec3(0.0f));
  runFrames(1);
  // Without this starting point the final check would prove nothing, since a human that had the
  // normal look all along would pass it too.
  ASSERT_EQ(bodyColor(h), kStrongLook);
  h.CheckMyPower(0.15f);
  h.CheckMyPower(1.0f);
  EXPECT_EQ(bodyColor(h), kStrongLook) << "a power equal to the level is not enough";
  h.CheckMyPower(1.15f);
  EXPECT_EQ(bodyColor(h), kNormalLook);
}

// Without an agent and without a mesh nothing moves the human, so the distances below are exact.
class FleeDistanceTest : public CrowdTest {
 protected:
  // Members are initialised in declaration order, so the body exists before the human is made. The
  // frame run here, with the body 100 away, leaves the human calm at the start of a test.
  FleeDistanceTest() : body(creatureBody(Vec3(100.0f, 0.0f, 0.0f))), h(human(humanTemplate(false), 0, Vec3(0.0f))) {
    runFrames(1);
  }
  void bodyAt(float distance) {
    body.transform().setPosition(Vec3(distance, 0.0f, 0.0f));
    runFrames(1);
  }
  SceneObject& body;
  HumanScript& h;
};

// Two thresholds keep the human from flickering between running and walking: below 12 starts the
// flight, 16 or more ends it, and in between the last state holds.
TEST_F(FleeDistanceTest, FleesOnlyWhenStrictlyCloserThanTwelveAndCalmsAtSixteen) {
  struct Step {
    float distance;
    bool fleeing;
  };
  // Order matters, as the state carries over from step to step: 15.99 expects fleeing because the
  // human was already running, while the float just below 16 expects calm because the step before
  // had ended the flight.
  const Step steps[] = {
      {12.0f, false},                        // exactly 12: not closer
      {std::nextafter(12.0f, 0.0f), true},   // just inside
      {15.99f, true},                        // between: keeps fleeing
      {16.0f, false},                        // exactly 16 calms down
      {std::nextafter(16.0f, 0.0f), false},  // between: stays calm
      {11.0f, true},
  };
  for (const Step& s : steps) {
    bodyAt(s.distance);
    EXPECT_EQ(h.isRuning, s.fleeing) << "body at " << s.distance;
    EXPECT_EQ(state(h), s.fleeing ? "Run" : "Walk") << "body at " << s.distance;
  }
}

TEST_F(CrowdTest, AFleeingHumanRunsAwayFromTheBodyAndCalmsDownWhenItIsFar) {
  buildGround();
  SceneObject& body = creatureBody(Vec3(-30.0f, 0.0f, 0.0f));
  HumanScript& h = human(humanTemplate(), 0, Vec3(0.0f));
  runFrames(2);
  auto* agent = h.getComponent<engine::NavMeshAgent>();
  ASSERT_TRUE(agent->isOnNavMesh());
  EXPECT_EQ(agent->speed, 1.5f) << "until its first flight a human walks at its authored speed";

  const Vec3 start = h.transform().position();
  body.transform().setPosition(start + Vec3(-6.0f, 0.0f, 0.0f));
  runFrames(1);
  EXPECT_TRUE(h.isRuning);
  EXPECT_EQ(agent->speed, 0.8f);
  EXPECT_GT(h.destination.x, start.x + 5.0f) << "the flight aims about 10 m away from the body";
  EXPECT_NEAR(h.destination.x, start.x + 10.0f, 0.5f);
  runFrames(60);
  EXPECT_GT(h.transform().position().x, start.x + 0.4f) << "it runs away";
  EXPECT_EQ(state(h), "Run");

  // Sits on the calming threshold. The human is running towards positive x, so a step taken within
  // the frame widens the gap instead of closing it.
  body.transform().setPosition(h.transform().position() + Vec3(-16.0f, 0.0f, 0.0f));
  runFrames(1);
  EXPECT_FALSE(h.isRuning);
  // Calming down sets 1.0 and does not bring back the 1.5 seen before the flight.
  EXPECT_EQ(agent->speed, 1.0f);
  EXPECT_EQ(state(h), "Walk");
}

TEST_F(CrowdTest, AFlightThatBeginsNearTheOldDestinationIsReplacedAtOnceByAWanderPoint) {
  buildGround();
  // The body is near from the very first frame, while the first wander path is still pending: the agent's
  // remaining distance then reads below 0.5, so the same frame's wander step replaces the flee destination.
  creatureBody(Vec3(-6.0f, 0.0f, 0.0f));
  HumanScript& h = human(humanTemplate(), 0, Vec3(0.0f));
  runFrames(1);
  EXPECT_TRUE(h.isRuning);
  EXPECT_EQ(state(h), "Run");
  EXPECT_NE(h.destination.x, 10.0f) << "not the flee point (10, 0, 0) any more";
  EXPECT_LE(engine::vector::distance(h.destination, h.transform().position()), h.wanderRadius + 0.5f)
      << "a wander point around the human";
}

TEST_F(CrowdTest, ACalmHumanKeepsWanderingToNewPointsOfTheMesh) {
  buildGround();
  creatureBody(Vec3(28.0f, 0.0f, 28.0f));
  HumanScript& h = human(humanTemplate(), 0, Vec3(0.0f));
  runFrames(1);
  const Vec3 first = h.destination;
  // A missed query would leave infinity here, so a finite value shows that a wander point was
  // found.
  ASSERT_TRUE(std::isfinite(first.x));
  EXPECT_LE(engine::vector::distance(first, Vec3(0.0f)), h.wanderRadius + 0.5f) << "within the wander radius";
  int changes = 0;
  Vec3 last = first;
  // The first point is the baseline and isn't counted, so two changes mean that at least two more
  // points were chosen after it.
  for (int frame = 0; frame < 60 * 30; ++frame) {
    runFrames(1);
    if (h.destination != last) ++changes;
    last = h.destination;
    EXPECT_LE(std::fabs(h.transform().position().x), 30.0f);
  }
  EXPECT_GE(changes, 2) << "it reaches its wander points and picks new ones";
}

TEST_F(CrowdTest, AWanderQueryThatMissesYieldsTheInfiniteMissValue) {
  creatureBody(Vec3(100.0f, 0.0f, 0.0f));  // no ground: every query misses
  HumanScript& h = human(humanTemplate(), 0, Vec3(0.0f));
  runFrames(3);
  EXPECT_EQ(h.destination.x, std::numeric_limits<float>::infinity());
  EXPECT_EQ(h.transform().position(), Vec3(0.0f)) << "an off-mesh human is not moved to the miss value";
  // Three frames ran, yet one message is expected: the report must not repeat with each frame.
  EXPECT_EQ(logs.countContaining("is off the navigation mesh"), 1);
}

// Stands for the striking leg: it starts the kill routine from its own frame hook, as the leg does.
struct KillingLeg : engine::Component {
  engine::Ref<HumanScript> victim;
  bool killed = true;
  engine::RoutineHandle routine;
  bool struck = false;
  // Frames keep calling this hook, so struck limits the leg to one routine. The routine is started
  // on the leg, not on the human it changes.
  void onUpdate() override {
    if (victim && !struck) {
      struck = true;
      routine = startRoutine(victim->GettingKilled(killed));
    }
  }
};

TEST_F(CrowdTest, TheKillRoutineStopsTheHumanAndFadesItsBodyToOpaqueBlack) {
  buildGround();
  creatureBody(Vec3(25.0f, 0.0f, 25.0f));
  HumanScript& h = human(humanTemplate(), 1, Vec3(0.0f));
  runFrames(2);
  // Blue starts at 0.1 and alpha at 0.25, so a high blue can only come from the flash, and the
  // black at the end must have regained full alpha.
  h.bodyRenderer()->material().setColor(Color{0.4f, 0.9f, 0.1f, 0.25f});  // any colour, even translucent

  // Made inactive so that victim is set before the leg's first update; once activated, it strikes
  // in the next frame.
  SceneObject& legObject = inactiveObject("Leg");
  KillingLeg& leg = legObject.addComponent<KillingLeg>();
  leg.victim = &h;
  legObject.setActive(true);
  runFrames(1);
  EXPECT_TRUE(h.isKilled);
  EXPECT_TRUE(h.isUnderAttack);
  EXPECT_TRUE(leg.routine.running());
  const Color firstStep = bodyColor(h);
  EXPECT_GT(firstStep.r, 0.75f) << "the strike flashes white";
  EXPECT_GT(firstStep.b, 0.75f) << "the strike flashes white";
  runFrames(static_cast<int>(HumanScript::kFlashSeconds / kFrame) + 1);
  const Color afterFlash = bodyColor(h);
  EXPECT_LT(afterFlash.g, 0.9f) << "fading since the first frame, the flash gone";
  EXPECT_GT(afterFlash.g, 0.0f);
  EXPECT_LT(afterFlash.b, 0.1f) << "no white left";

  // The timer sums single-precision frame times and counts the starting frame twice (once when started, once at
  // the end of that frame), so the fade ends on the frame in which that sum reaches 1.
  float timer = 2.0f * kFrame;
  // Starts at 1 for the striking frame, which has already run by now. Adding up frame times,
  // instead of dividing 1 by kFrame, follows the rounding of the routine's own sum.
  int frames = 1;
  while (timer < 1.0f) {
    timer += kFrame;
    ++frames;
  }
  runFrames(frames - 1 - (static_cast<int>(HumanScript::kFlashSeconds / kFrame) + 1));
  EXPECT_TRUE(leg.routine.running()) << "still fading one frame before the sum reaches 1";
  runFrames(1);
  EXPECT_FALSE(leg.routine.running());
  EXPECT_EQ(bodyColor(h), Color::black());

  EXPECT_FALSE(h.getComponent<engine::NavMeshAgent>()->enabled()) << "the agent lets go of the transform";
  EXPECT_EQ(state(h), "Carried");
  EXPECT_EQ(h.destination, h.transform().position()) << "a struck human heads nowhere";
  const Vec3 carriedTo = h.transform().position() + Vec3(0.0f, 2.0f, 1.0f);
  h.transform().setPosition(carriedTo);  // the leg's carry
  runFrames(5);
  EXPECT_EQ(h.transform().position(), carriedTo) << "nothing pulls a carried human back";
  EXPECT_EQ(bodyColor(h), Color::black());
  EXPECT_TRUE(h.isUnderAttack) << "never cleared";
}

TEST_F(CrowdTest, AStrikeThatDoesNotKillOnlyRecordsIt) {
  buildGround();
  creatureBody(Vec3(25.0f, 0.0f, 25.0f));
  HumanScript& h = human(humanTemplate(), 0, Vec3(0.0f));
  runFrames(1);
  // Set by hand so that the later false has to come from the routine, which writes the flag it was
  // given, and not from a default.
  h.isKilled = true;
  SceneObject& legObject = inactiveObject("Leg");
  KillingLeg& leg = legObject.addComponent<KillingLeg>();
  leg.victim = &h;
  leg.killed = false;
  legObject.setActive(true);
  runFrames(2);
  EXPECT_FALSE(h.isKilled);
  EXPECT_FALSE(h.isUnderAttack);
  EXPECT_FALSE(leg.routine.running());
  EXPECT_EQ(bodyColor(h), kNormalLook);
}

}  // namespace
