// What the procedural clips do to a rig: the clip functions alone, then through an animator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "anim_world.hpp"
#include "engine/anim/clip.hpp"
#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"

using animtest::AnimWorld;
using engine::anim::Animator;
using engine::anim::Bone;
using engine::anim::ClipKind;
namespace anim = engine::anim;

namespace {

// Starts inverted so that the first add() sets both ends: adding 5 to a new Range gives low 5 and
// high 5. Until then span() is about -2e9, so a minimum-span check fails if nothing was sampled.
struct Range {
  float low = 1e9f;
  float high = -1e9f;
  void add(float v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  float span() const { return high - low; }
};

// Roll about Z in the clips' sense: a positive rotation about +Z, which tips the top of the bone towards -X.
float rollOf(const engine::Transform& t) {
  // The bone's up axis is turned by its local rotation and read back in the XY plane: a 30 degree
  // roll gives up = (-0.5, 0.87, 0), and atan2(0.5, 0.87) is 30 degrees again.
  const engine::Vec3 up = t.localRotation() * engine::Vec3(0.0f, 1.0f, 0.0f);
  return glm::degrees(std::atan2(-up.x, up.y));
}

}  // namespace

TEST(ProceduralClip, EveryClipPosesOnlyTheBonesItNamesAndLoopingClipsRepeatEachPeriod) {
  // ClipKind::None is not listed, since each kind here must have a positive period and turn at
  // least one bone.
  const ClipKind kinds[] = {ClipKind::Idle,    ClipKind::Walk,     ClipKind::WalkRifle, ClipKind::Run,
                            ClipKind::Carried, ClipKind::BossWalk, ClipKind::Jump};
  for (ClipKind kind : kinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    const anim::ClipParameters p = anim::resolveParameters(kind, {});
    ASSERT_GT(p.period, 0.0f);
    bool moved = false;
    for (int i = 0; i < 40; ++i) {
      const float t = p.period * static_cast<float>(i) / 40.0f;
      const anim::ClipPose now = anim::evaluateClip(kind, p, t);
      EXPECT_EQ(now.bones, anim::clipBones(kind));
      for (int b = 0; b < anim::kBoneCount; ++b) {
        const anim::BoneOffset& o = now[static_cast<Bone>(b)];
        const bool named = (now.bones & anim::boneBit(static_cast<Bone>(b))) != 0;
        ASSERT_TRUE(std::isfinite(o.rotation.w) && std::isfinite(o.translation.y));
        // Compared exactly: a bone the clip does not name must get no offset at all, not merely a
        // small one.
        if (!named) {
          EXPECT_EQ(o.rotation, engine::identityQuat());
          EXPECT_EQ(o.translation, engine::Vec3(0.0f));
        }
        // Collected over the whole period, because a swinging bone can be at rest at a single
        // instant.
        if (engine::quaternion::angle(engine::identityQuat(), o.rotation) > 1.0f) moved = true;
        // A one-shot holds its end instead of repeating, so it skips the periodicity check, but
        // only after the checks above have covered it.
        if (anim::isOneShot(kind)) continue;
        const anim::ClipPose later = anim::evaluateClip(kind, p, t + 3.0f * p.period);
        const anim::BoneOffset& next = later[static_cast<Bone>(b)];
        EXPECT_LT(engine::quaternion::angle(o.rotation, next.rotation), 0.05f);
        EXPECT_NEAR(o.translation.y, next.translation.y, 1e-5f);
      }
    }
    EXPECT_TRUE(moved);
  }
}

TEST(ProceduralClip, AJumpEndsAtRestAndHoldsThere) {
  const anim::ClipParameters p = anim::resolveParameters(ClipKind::Jump, {});
  // 1.5 periods is the telling value: a clip that wrapped round would be halfway through the jump
  // again there, while at 1 and 10 periods it would be back at its start.
  for (float t : {p.period, p.period * 1.5f, p.period * 10.0f}) {
    const anim::ClipPose end = anim::evaluateClip(ClipKind::Jump, p, t);
    for (const anim::BoneOffset& o : end.offsets) {
      EXPECT_LT(engine::quaternion::angle(engine::identityQuat(), o.rotation), 0.01f);
      EXPECT_NEAR(o.translation.y, 0.0f, 1e-5f);
    }
  }
}

TEST(ProceduralClip, AuthoredParametersReplaceOnlyTheDefaultsTheyName) {
  const anim::ClipParameters d = anim::clipDefaults(ClipKind::Run);
  const anim::ClipParameters p = anim::resolveParameters(ClipKind::Run, {.amplitude = 10.0f, .lean = 0.0f});
  EXPECT_EQ(p.amplitude, 10.0f);
  EXPECT_EQ(p.lean, 0.0f);  // zero is a value, not "use the default"
  EXPECT_EQ(p.period, d.period);
  EXPECT_EQ(p.armAmplitude, d.armAmplitude);
}

TEST_F(AnimWorld, TheWalkSwingsTheLegsPeriodicallyAndAgainstEachOther) {
  engine::SceneObject& rig = spawnRig("Human");
  animate(rig).play("Walk");  // 1 s cycle of 64 frames, 30 degrees either way
  std::vector<float> left;
  Range leftRange, bodyHeight;
  // Two cycles, so that each frame of the first has a partner 64 frames later. Frame 16 lands
  // exactly on a peak: 30 sin(2 pi 16/64) = 30 degrees.
  for (int i = 0; i < 128; ++i) {
    runFrames(1);
    left.push_back(pitchOf(rig, "LegL"));
    leftRange.add(left.back());
    bodyHeight.add(bone(rig, "Body").localPosition().y);
    EXPECT_NEAR(pitchOf(rig, "LegR"), -left.back(), 1e-3f);
    // Near a zero crossing, such as frame 32, both pitches are close to zero and the sign of their
    // product means nothing, so only clear swings are tested.
    if (std::abs(left.back()) > 5.0f) {  // arms swing against the legs on their side
      EXPECT_LT(pitchOf(rig, "ArmL") * left.back(), 0.0f);
    }
    EXPECT_EQ(bone(rig, "LegL").localPosition(), restPosition("LegL"));
  }
  EXPECT_NEAR(leftRange.high, 30.0f, 0.2f);
  EXPECT_NEAR(leftRange.low, -30.0f, 0.2f);
  for (int i = 0; i < 64; ++i)
    EXPECT_NEAR(left[static_cast<std::size_t>(i)], left[static_cast<std::size_t>(i + 64)], 1e-2f);
  // The body bobs up from its rest height and comes back, twice a cycle.
  EXPECT_NEAR(bodyHeight.low, restPosition("Body").y, 1e-3f);
  EXPECT_GT(bodyHeight.span(), 0.03f);
}

TEST_F(AnimWorld, CarriedDanglesTheLimbsOutOfStepAndTiltsTheBody) {
  engine::SceneObject& rig = spawnRig("Victim");
  animate(rig).play("Carried");
  Range roll, legL, armL, armR;
  float stepDifference = 0.0f;
  for (int i = 0; i < 77; ++i) {  // one 1.2 s cycle
    runFrames(1);
    roll.add(rollOf(bone(rig, "Body")));
    legL.add(pitchOf(rig, "LegL"));
    armL.add(angleFromRest(rig, "ArmL"));
    armR.add(angleFromRest(rig, "ArmR"));
    // Taken within one frame, because legs in step and legs out of step can cover identical ranges
    // over a cycle.
    stepDifference = std::max(stepDifference, std::abs(pitchOf(rig, "LegL") - pitchOf(rig, "LegR")));
  }
  EXPECT_GT(roll.low, 15.0f);  // tilted to one side all along (30 degrees, swaying 10 either way)
  EXPECT_GT(roll.span(), 10.0f);
  EXPECT_GT(legL.span(), 20.0f);     // the legs swing loose...
  EXPECT_GT(stepDifference, 10.0f);  // ...not together
  EXPECT_GT(armL.low, 30.0f);        // arms flung out the whole time, and flailing
  EXPECT_GT(armR.low, 30.0f);
  EXPECT_GT(armL.span(), 20.0f);
}

TEST_F(AnimWorld, RunLeansForwardAndTheRifleWalkHoldsTheArmsForward) {
  engine::SceneObject& runner = spawnRig("Runner");
  engine::SceneObject& soldier = spawnRig("Soldier");
  animate(runner).play("Run");
  animate(soldier).play("WalkRifle");
  Range runnerLeg, walkerLeg, soldierArms;
  for (int i = 0; i < 64; ++i) {
    runFrames(1);
    const engine::Vec3 up = bone(runner, "Body").localRotation() * engine::Vec3(0.0f, 1.0f, 0.0f);
    // Forward is +Z, so a 15 degree lean turns up into (0, 0.97, 0.26). It is checked from the
    // first frame, so play() must reach the full lean without a fade.
    EXPECT_NEAR(glm::degrees(std::atan2(up.z, up.y)), 15.0f, 1e-2f);
    runnerLeg.add(pitchOf(runner, "LegL"));
    walkerLeg.add(pitchOf(soldier, "LegL"));
    // Both arms feed one range, so the bounds below hold for each of them in every frame. Negative
    // pitch is forward.
    soldierArms.add(pitchOf(soldier, "ArmL"));
    soldierArms.add(pitchOf(soldier, "ArmR"));
  }
  EXPECT_GT(runnerLeg.span(), 95.0f);  // 50 either way
  EXPECT_GT(walkerLeg.span(), 50.0f);
  EXPECT_LT(soldierArms.high, -55.0f);
  EXPECT_GT(soldierArms.low, -85.0f);
}

TEST_F(AnimWorld, TheBossWalkStompsAndRolls) {
  engine::anim::ControllerDefinition d;
  // No entry state is named and play() is not called, so the test relies on the only state
  // starting by itself.
  d.states = {{.name = "BossWalk", .clip = ClipKind::BossWalk}};
  engine::SceneObject& boss = spawnRig("Boss");
  animate(boss, d);
  Range height, roll;
  for (int i = 0; i < 90; ++i) {  // one 1.4 s cycle
    runFrames(1);
    height.add(bone(boss, "Body").localPosition().y);
    roll.add(rollOf(bone(boss, "Body")));
  }
  EXPECT_NEAR(height.high, restPosition("Body").y, 1e-3f);
  // The stomp goes down from rest, where the ordinary walk bobs up. The cycle is 89.6 frames long,
  // so no frame need hit the exact bottom, hence the wider tolerance.
  EXPECT_NEAR(height.low, restPosition("Body").y - 0.12f, 2e-3f);
  EXPECT_NEAR(roll.high, 6.0f, 0.1f);
  EXPECT_NEAR(roll.low, -6.0f, 0.1f);
}

TEST_F(AnimWorld, ClipsAddToTheRestPoseTheRigHadAtTheFirstUpdate) {
  engine::SceneObject& rig = spawnRig("Human");
  engine::Transform& leg = bone(rig, "LegL");
  const engine::Quat rest = engine::quaternion::angleAxis(20.0f, engine::vec3::up);  // toes turned out
  leg.setLocalRotation(rest);
  animate(rig).play("Walk");
  Range swing;
  for (int i = 0; i < 64; ++i) {
    runFrames(1);
    // Recovers the clip's offset from local = rest * offset. Were the offset applied on the other
    // side, the swing axis would be turned by the 20 degrees, and at full swing tip.x would reach
    // about 0.17 instead of 0.
    const engine::Quat offset = engine::quaternion::inverse(rest) * leg.localRotation();
    const engine::Vec3 tip = offset * engine::Vec3(0.0f, -1.0f, 0.0f);
    EXPECT_NEAR(tip.x, 0.0f, 1e-4f);  // the swing stays about the bone's own X axis
    swing.add(glm::degrees(std::atan2(-tip.z, -tip.y)));
  }
  EXPECT_NEAR(swing.span(), 60.0f, 0.5f);
}

TEST_F(AnimWorld, BonesAreFoundAnywhereBelowTheAnimator) {
  engine::SceneObject& root = world.createObject("Human");
  engine::SceneObject& model = world.createObject("Model");
  model.transform().setParent(&root.transform(), false);
  engine::SceneObject& body = world.createObject("Body");
  body.transform().setParent(&model.transform(), false);
  engine::SceneObject& leg = world.createObject("LegL");
  leg.transform().setParent(&body.transform(), false);
  animate(root).play("Walk");
  runFrames(10);
  // Ten frames into the 64-frame walk the leg is at 30 sin(2 pi 10/64), about 25 degrees, well
  // clear of the limit. A leg that was not found would stay at 0.
  EXPECT_GT(angleFromRest(root, "Model/Body/LegL"), 5.0f);
}

TEST_F(AnimWorld, MissingBonesAreSkippedAndReportedOncePerController) {
  engine::log::LogCapture log;
  // Both animators take this one source, because the report is expected once per controller, not
  // once per rig or per frame.
  const engine::anim::ControllerSource shared(animtest::humanDefinition(), "LeggedTest");
  engine::SceneObject& first = spawnRig("First", {"Body", "LegL", "LegR"});
  engine::SceneObject& second = spawnRig("Second", {"Body", "LegL", "LegR"});
  for (engine::SceneObject* rig : {&first, &second}) {
    auto& animator = rig->addComponent<Animator>();
    animator.controller = shared;
    animator.play("Run");
  }
  runFrames(10);
  EXPECT_EQ(log.countContaining("the rig has no"), 1);
  EXPECT_TRUE(log.contains("'Head', 'ArmL', 'ArmR'"));
  // A rig with fewer bones is acceptable, so the report must come at some level other than
  // Warning.
  EXPECT_EQ(log.countAt(engine::log::Level::Warning), 0);
  EXPECT_GT(angleFromRest(second, "LegL"), 1.0f);
}
