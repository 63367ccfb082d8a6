// Playing named states, booleans and transitions, through the real frame loop.
#include <gtest/gtest.h>

#include <vector>

#include "anim_world.hpp"
#include "engine/log/log.hpp"

using animtest::AnimWorld;
using animtest::kFrame;
using engine::anim::Animator;
using engine::anim::ClipKind;
using engine::anim::ControllerDefinition;

namespace {

// Plays a state from its per-frame hook and records what the animator says then and after the animation phase.
class Director : public engine::Component {
 public:
  engine::Ref<Animator> animator;
  std::string state;
  bool inStateDuringUpdate = true;
  bool inStateAfterAnimation = false;
  void onUpdate() override {
    if (state.empty()) return;
    animator->play(state);
    inStateDuringUpdate = animator->isInState(state);
  }
  void onAfterUpdate() override {
    if (!state.empty()) inStateAfterAnimation = animator->isInState(state);
  }
};

// Two layers that share the state name "Rest": a walking base and an upper layer that can aim (arms forward).
ControllerDefinition layeredDefinition() {
  ControllerDefinition d;
  d.entryState = "Walk";
  d.layers = {"Base", "Upper"};
  d.states = {
      {.name = "Rest", .layer = "Base", .clip = ClipKind::Idle},
      {.name = "Walk", .layer = "Base", .clip = ClipKind::Walk},
      {.name = "Aim", .layer = "Upper", .clip = ClipKind::WalkRifle},
      {.name = "Rest", .layer = "Upper", .clip = ClipKind::None},
  };
  return d;
}

}  // namespace

TEST_F(AnimWorld, PlaySwitchesStateAtTheNextUpdateNotInsideTheCall) {
  engine::SceneObject& rig = spawnRig("Human");
  Animator& animator = animate(rig);
  EXPECT_EQ(animator.currentStateName(), "Idle");  // the entry state, before any update
  runFrames(3);
  animator.play("Run");
  EXPECT_EQ(animator.currentStateName(), "Idle");
  EXPECT_FALSE(animator.isInState("Run"));
  runFrames(1);
  EXPECT_EQ(animator.currentStateName(), "Run");
  EXPECT_TRUE(animator.isInState("Run"));
  EXPECT_NEAR(animator.normalizedTime(), kFrame / 0.5f, 1e-5f);  // started at 0, then one frame of a 0.5 s cycle
}

TEST_F(AnimWorld, PlayFromAnUpdateHookTakesEffectInThatFramesAnimationPhase) {
  engine::SceneObject& rig = spawnRig("Human");
  Animator& animator = animate(rig);
  auto& director = world.createObject("Director").addComponent<Director>();
  director.animator = animator;
  director.state = "Carried";
  runFrames(1);
  EXPECT_FALSE(director.inStateDuringUpdate);
  EXPECT_TRUE(director.inStateAfterAnimation);
}

TEST_F(AnimWorld, PlayingTheCurrentStateRestartsItOnlyWhenATimeIsGiven) {
  struct Case {
    const char* label;
    float normalizedTime;
    float expected;  // normalized time one frame after the call; -1: carried on from where it was
  };
  const Case cases[] = {
      {"default time carries on", Animator::kDefaultTime, -1.0f},
      {"zero restarts", 0.0f, kFrame},
      {"a half restarts halfway", 0.5f, 0.5f + kFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    engine::SceneObject& rig = spawnRig("Human");
    Animator& animator = animate(rig);
    animator.play("Walk");  // a 1 s cycle: normalized time reads as seconds
    runFrames(40);
    const float before = animator.normalizedTime();
    animator.play("Walk", -1, c.normalizedTime);
    runFrames(1);
    EXPECT_EQ(animator.currentStateName(), "Walk");
    EXPECT_NEAR(animator.normalizedTime(), c.expected < 0.0f ? before + kFrame : c.expected, 1e-5f);
  }
}

TEST_F(AnimWorld, TheLastPlayBeforeAnUpdateWins) {
  engine::SceneObject& rig = spawnRig("Human");
  Animator& animator = animate(rig);
  animator.play("Walk");
  runFrames(30);
  const float before = animator.normalizedTime();
  animator.play("Run");
  animator.play("Walk");  // back to the current state before the update: nothing happens, not even a restart
  runFrames(1);
  EXPECT_EQ(animator.currentStateName(), "Walk");
  EXPECT_NEAR(animator.normalizedTime(), before + kFrame, 1e-5f);
}

TEST_F(AnimWorld, LayerQualifiedNamesAndLayerIndicesPickTheLayer) {
  struct Case {
    const char* name;
    int layer;
    const char* base;   // layer 0 afterwards
    const char* upper;  // layer 1 afterwards
    bool warns;
  };
  // Before each call: Base is walking, Upper aiming.
  const Case cases[] = {
      {"Rest", -1, "Rest", "Aim", false},  // any layer: the first that has it
      {"Rest", 1, "Walk", "Rest", false},      {"Upper.Rest", -1, "Walk", "Rest", false},
      {"Base.Rest", -1, "Rest", "Aim", false}, {"Upper.Rest", 1, "Walk", "Rest", false},
      {"Base.Rest", 1, "Walk", "Aim", true},  // the qualified layer is not the layer asked for
      {"Walk", 1, "Walk", "Aim", true},        {"Side.Rest", -1, "Walk", "Aim", true},
      {"Rest", 2, "Walk", "Aim", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in layer " + std::to_string(c.layer));
    engine::log::LogCapture log;
    engine::SceneObject& rig = spawnRig("Soldier");
    Animator& animator = animate(rig, layeredDefinition());
    runFrames(2);
    ASSERT_EQ(animator.layerCount(), 2);
    ASSERT_EQ(animator.currentStateName(1), "Aim");
    animator.play(c.name, c.layer);
    runFrames(1);
    EXPECT_EQ(animator.currentStateName(0), c.base);
    EXPECT_EQ(animator.currentStateName(1), c.upper);
    EXPECT_EQ(log.countAt(engine::log::Level::Warning), c.warns ? 1 : 0);
  }
}

TEST_F(AnimWorld, IsInStateAcceptsPlainAndQualifiedNames) {
  engine::SceneObject& rig = spawnRig("Soldier");
  Animator& animator = animate(rig, layeredDefinition());
  runFrames(1);
  EXPECT_TRUE(animator.isInState("Walk"));
  EXPECT_TRUE(animator.isInState("Aim"));
  EXPECT_TRUE(animator.isInState("Upper.Aim"));
  EXPECT_TRUE(animator.isInState("Base.Walk"));
  EXPECT_FALSE(animator.isInState("Base.Aim"));
  EXPECT_FALSE(animator.isInState("Rest"));
  EXPECT_FALSE(animator.isInState("Dance"));
}

TEST_F(AnimWorld, ALaterLayerOverridesTheBonesItsClipNames) {
  engine::SceneObject& rig = spawnRig("Soldier");
  animate(rig, layeredDefinition());
  float highestArm = -180.0f;
  float legLow = 0.0f;
  float legHigh = 0.0f;
  for (int i = 0; i < 64; ++i) {
    runFrames(1);
    highestArm = std::max(highestArm, pitchOf(rig, "ArmR"));
    legLow = std::min(legLow, pitchOf(rig, "LegL"));
    legHigh = std::max(legHigh, pitchOf(rig, "LegL"));
  }
  EXPECT_LT(highestArm, -60.0f);       // held forward all along, not swinging with the base layer's walk
  EXPECT_GT(legHigh - legLow, 50.0f);  // the base layer still walks the legs
}

TEST_F(AnimWorld, SetBoolDrivesTheTransitionWithACrossFadeAndBack) {
  engine::SceneObject& rig = spawnRig("Human");
  Animator& animator = animate(rig);
  runFrames(2);
  animator.setBool("CanWalk", true);
  EXPECT_TRUE(animator.getBool("CanWalk"));
  EXPECT_EQ(animator.currentStateName(), "Idle");  // transitions are followed at the update
  runFrames(1);
  EXPECT_EQ(animator.currentStateName(), "Patrol");
  EXPECT_TRUE(animator.isInTransition());
  // Halfway through the 0.25 s fade from Idle (which leaves the legs at rest) the legs swing half as far as the
  // walk alone would: 8 frames into the walk's 1 s cycle, half of 30 sin(2 pi 8/64) degrees.
  runFrames(8);
  EXPECT_NEAR(pitchOf(rig, "LegL"), 0.5f * 30.0f * std::sin(2.0f * 3.14159265f * 8.0f / 64.0f), 0.05f);
  EXPECT_TRUE(animator.isInTransition());
  runFrames(8);
  EXPECT_FALSE(animator.isInTransition());
  EXPECT_NEAR(pitchOf(rig, "LegL"), 30.0f * std::sin(2.0f * 3.14159265f * 16.0f / 64.0f), 0.05f);

  animator.setBool("CanWalk", false);
  runFrames(1);
  EXPECT_EQ(animator.currentStateName(), "Idle");
  runFrames(20);
  // Idle does not name the legs: the fade brought them back to rest and then leaves them there.
  EXPECT_NEAR(angleFromRest(rig, "LegL"), 0.0f, 0.05f);
  EXPECT_NEAR(angleFromRest(rig, "LegR"), 0.0f, 0.05f);
}

TEST_F(AnimWorld, AnUnknownStateWarnsOnceAndLeavesThePose) {
  engine::log::LogCapture log;
  // Two animators on one controller, one of which is asked for a state that does not exist.
  const engine::anim::ControllerSource shared(animtest::humanDefinition(), "HumanTest");
  engine::SceneObject& asked = spawnRig("Asked");
  engine::SceneObject& twin = spawnRig("Twin");
  for (engine::SceneObject* rig : {&asked, &twin}) {
    auto& animator = rig->addComponent<Animator>();
    animator.controller = shared;
    animator.play("Walk");
  }
  runFrames(10);
  Animator& animator = *asked.getComponent<Animator>();
  animator.play("Dance");
  animator.play("Dance");
  runFrames(5);
  animator.play("Dance");
  twin.getComponent<Animator>()->play("Dance");
  runFrames(10);
  EXPECT_EQ(log.countContaining("no state 'Dance'"), 1);
  EXPECT_TRUE(log.contains("HumanTest"));
  EXPECT_EQ(animator.currentStateName(), "Walk");
  const animtest::RigPose a = poseOf(asked);
  const animtest::RigPose b = poseOf(twin);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(a.rotations[i], b.rotations[i]) << animtest::kAllBones[i];
    EXPECT_EQ(a.positions[i], b.positions[i]) << animtest::kAllBones[i];
  }
}

TEST_F(AnimWorld, AnUnknownBooleanWarnsOnceAndChangesNothing) {
  engine::log::LogCapture log;
  engine::SceneObject& rig = spawnRig("Human");
  Animator& animator = animate(rig);
  animator.setBool("CanRun", true);
  animator.setBool("CanRun", false);
  EXPECT_FALSE(animator.getBool("CanRun"));
  runFrames(5);
  EXPECT_EQ(log.countContaining("no boolean 'CanRun'"), 1);
  EXPECT_FALSE(animator.getBool("CanWalk"));
  EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(AnimWorld, AJumpPlaysOnceThenLeavesForThePreviousOrTheAuthoredExitState) {
  struct Case {
    const char* exitState;
    const char* expected;
  };
  for (const Case& c : {Case{"", "Run"}, Case{"Idle", "Idle"}}) {
    SCOPED_TRACE(std::string("exit state '") + c.exitState + "'");
    ControllerDefinition definition = animtest::humanDefinition();
    for (auto& state : definition.states) {
      if (state.name == "Jump") state.exitState = c.exitState;
    }
    engine::SceneObject& rig = spawnRig("Boss");
    Animator& animator = animate(rig, definition);
    animator.play("Run");
    runFrames(10);
    animator.play("Jump");
    float highest = 0.0f;
    float lowest = 0.0f;
    for (int i = 0; i < 60; ++i) {  // just under the 1 s jump
      runFrames(1);
      const float rise = bone(rig, "Body").localPosition().y - restPosition("Body").y;
      highest = std::max(highest, rise);
      lowest = std::min(lowest, rise);
      ASSERT_TRUE(animator.isInState("Jump")) << "frame " << i;
    }
    EXPECT_GT(highest, 0.7f);   // leaps
    EXPECT_LT(lowest, -0.15f);  // crouches first
    runFrames(8);
    EXPECT_EQ(animator.currentStateName(), c.expected);
    runFrames(20);
    EXPECT_EQ(animator.currentStateName(), c.expected);
    EXPECT_FALSE(animator.isInTransition());
  }
}

TEST_F(AnimWorld, SpeedScalesClipTimeAndZeroFreezesThePose) {
  engine::SceneObject& rig = spawnRig("Human");
  Animator& animator = animate(rig);
  animator.play("Walk");
  animator.speed = 2.0f;
  runFrames(16);
  EXPECT_NEAR(animator.normalizedTime(), 2.0f * 16.0f * kFrame, 1e-5f);
  animator.speed = 0.0f;
  const animtest::RigPose frozen = poseOf(rig);
  runFrames(10);
  const animtest::RigPose later = poseOf(rig);
  EXPECT_EQ(frozen.rotations, later.rotations);
  EXPECT_EQ(frozen.positions, later.positions);
}

TEST_F(AnimWorld, ADisabledAnimatorLeavesItsRigAloneAndResumesWhereItWas) {
  engine::SceneObject& rig = spawnRig("Human");
  Animator& animator = animate(rig);
  animator.play("Walk");
  runFrames(10);
  const std::size_t active = world.service<engine::anim::AnimationService>().animatorCount();
  animator.setEnabled(false);
  EXPECT_EQ(world.service<engine::anim::AnimationService>().animatorCount(), active - 1);
  const animtest::RigPose held = poseOf(rig);
  runFrames(10);
  EXPECT_EQ(held.rotations, poseOf(rig).rotations);
  EXPECT_NEAR(animator.normalizedTime(), 10.0f * kFrame, 1e-5f);
  animator.setEnabled(true);
  runFrames(1);
  EXPECT_NEAR(animator.normalizedTime(), 11.0f * kFrame, 1e-5f);
}

TEST_F(AnimWorld, DestroyingAnAnimatorOrPartOfItsRigIsSafe) {
  engine::SceneObject& first = spawnRig("First");
  engine::SceneObject& second = spawnRig("Second");
  animate(first).play("Walk");
  Animator& survivor = animate(second);
  survivor.play("Run");
  runFrames(2);
  const std::size_t before = world.service<engine::anim::AnimationService>().animatorCount();
  world.destroy(&first);
  world.destroy(&bone(second, "LegL").sceneObject());
  runFrames(5);  // the survivor poses its remaining bones; the service no longer holds the first
  EXPECT_EQ(world.service<engine::anim::AnimationService>().animatorCount(), before - 1);
  EXPECT_EQ(survivor.currentStateName(), "Run");
  EXPECT_GT(angleFromRest(second, "LegR"), 0.0f);
}

TEST_F(AnimWorld, AnAnimatorWithoutAControllerWarnsOnceAndDoesNothing) {
  engine::log::LogCapture log;
  engine::SceneObject& rig = spawnRig("Human");
  Animator& animator = rig.addComponent<Animator>();
  animator.play("Walk");
  animator.setBool("CanWalk", true);
  runFrames(5);
  EXPECT_EQ(log.countContaining("has no controller"), 1);
  EXPECT_EQ(animator.currentStateName(), "");
  EXPECT_EQ(poseOf(rig).rotations[4], engine::identityQuat());
}

// Leaving the service takes constant time (a hole closed later); whatever leaves, in whatever order, the others
// keep being posed, and one that comes back is posed again. A crowd as big as a town's is walked with prefetching
// ahead, over the same holes, destroyed rigs and destroyed bones.
TEST_F(AnimWorld, AnimatorsLeavingInAnyOrderLeaveTheOthersPosed) {
  for (const int count : {8, 600}) {
    SCOPED_TRACE(count);
    std::vector<engine::SceneObject*> rigs;
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i) {
      rigs.push_back(&spawnRig("Human" + std::to_string(i)));
      animators.push_back(&animate(*rigs.back()));
      animators.back()->play("Walk");
    }
    runFrames(1);
    const std::size_t all = world.service<engine::anim::AnimationService>().animatorCount();
    for (int i : {0, 3, 7, 4, 5}) animators[static_cast<std::size_t>(i)]->setEnabled(false);
    world.destroy(rigs[1]);
    world.destroy(&bone(*rigs[6], "ArmL").sceneObject());
    runFrames(3);
    EXPECT_EQ(world.service<engine::anim::AnimationService>().animatorCount(), all - 6);
    for (int i : {2, 6}) EXPECT_NEAR(animators[static_cast<std::size_t>(i)]->normalizedTime(), 4.0f * kFrame, 1e-5f);
    EXPECT_GT(angleFromRest(*rigs[6], "LegL"), 0.0f);
    animators[4]->setEnabled(true);
    runFrames(2);
    EXPECT_NEAR(animators[4]->normalizedTime(), 3.0f * kFrame, 1e-5f);
    EXPECT_NEAR(animators[0]->normalizedTime(), kFrame, 1e-6f);
    EXPECT_GT(angleFromRest(*rigs[4], "LegL"), 0.0f);
    EXPECT_NEAR(animators[2]->normalizedTime(), 6.0f * kFrame, 1e-5f);
    if (count > 8) {
      EXPECT_NEAR(animators.back()->normalizedTime(), 6.0f * kFrame, 1e-5f);
    }
    for (engine::SceneObject* rig : rigs) {
      if (rig != rigs[1]) world.destroy(rig);
    }
    runFrames(1);
  }
}
