/*
 * Computes the pose of a clip purely from its kind, its parameters and a time, keeping no state
 * between calls. evaluateClip turns seconds into a phase angle for looping clips or into progress
 * from 0 to 1 for the jump, and hands it to the function of that clip, which fills in bone offsets
 * through PoseWriter. Parameters are expected to have passed through resolveParameters. The mask
 * from clipBones must name each bone a clip writes, as the animator applies only masked bones.
 */
#include "engine/anim/clip.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/quaternion.hpp"

namespace engine::anim {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

constexpr BoneMask kLimbs = boneBit(Bone::ArmL) | boneBit(Bone::ArmR) | boneBit(Bone::LegL) | boneBit(Bone::LegR);
constexpr BoneMask kAllBones = kLimbs | boneBit(Bone::Body) | boneBit(Bone::Head);

Quat aboutX(float degrees) { return quaternion::angleAxis(degrees, vec3::right); }
Quat aboutY(float degrees) { return quaternion::angleAxis(degrees, vec3::up); }
Quat aboutZ(float degrees) { return quaternion::angleAxis(degrees, vec3::forward); }

// Eases from 0 to 1 with zero slope at both ends: 0.25 gives about 0.156 and 0.5 gives 0.5. The
// clamp lets jump pass values beyond 1.
float smoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Each call replaces the bone's earlier value, so a combined rotation has to be passed as one
// product. Rotation and translation are separate, which lets a clip move the body and tilt it in
// two calls.
class PoseWriter {
 public:
  explicit PoseWriter(ClipPose& pose) : pose_(pose) {}
  void rotate(Bone bone, const Quat& rotation) { at(bone).rotation = rotation; }
  void move(Bone bone, const Vec3& translation) { at(bone).translation = translation; }

 private:
  BoneOffset& at(Bone bone) { return pose_.offsets[static_cast<std::size_t>(bone)]; }
  ClipPose& pose_;
};

// Legs swing opposite each other and the arms against the legs; the body is highest as the legs pass.
void walkCycle(PoseWriter& w, const ClipParameters& p, float angle, bool swingArms) {
  // At a quarter cycle with amplitude 30 the left leg is 30 degrees back and the right one 30
  // forward; at 0 and half a cycle they pass each other.
  const float s = std::sin(angle);
  w.rotate(Bone::LegL, aboutX(p.amplitude * s));
  w.rotate(Bone::LegR, aboutX(-p.amplitude * s));
  if (swingArms) {
    w.rotate(Bone::ArmL, aboutX(-p.armAmplitude * s));
    w.rotate(Bone::ArmR, aboutX(p.armAmplitude * s));
  }
  // Stays between 0 and bob, never below rest: with 0.04 the body is 0.04 up at angle 0 and at
  // rest height at a quarter cycle.
  w.move(Bone::Body, Vec3(0.0f, p.bob * 0.5f * (1.0f + std::cos(2.0f * angle)), 0.0f));
}

void idle(PoseWriter& w, const ClipParameters& p, float angle) {
  const float breath = 0.5f * (1.0f - std::cos(angle));  // 0 at rest, 1 at the deepest breath
  w.move(Bone::Body, Vec3(0.0f, p.bob * breath, 0.0f));
  w.rotate(Bone::Head, aboutX(p.amplitude * std::sin(angle)));
  // Opposite signs move both arms outwards, since the same turn about Z would swing one of them
  // inwards.
  w.rotate(Bone::ArmL, aboutZ(-p.armAmplitude * breath));
  w.rotate(Bone::ArmR, aboutZ(p.armAmplitude * breath));
}

void walkRifle(PoseWriter& w, const ClipParameters& p, float angle) {
  walkCycle(w, p, angle, false);
  // Arms forward and slightly inwards, the right hand on the grip a little higher; they jiggle with the steps.
  const float jiggle = p.armAmplitude * std::cos(2.0f * angle);
  // Negative angles about X bring the arms forward. At angle 0 the defaults (raise 75, swing 3)
  // give -62 for the left arm and -72 for the right.
  w.rotate(Bone::ArmL, aboutY(15.0f) * aboutX(-(p.armRaise - 10.0f) + jiggle));
  w.rotate(Bone::ArmR, aboutY(-15.0f) * aboutX(-p.armRaise + jiggle));
}

void run(PoseWriter& w, const ClipParameters& p, float angle) {
  walkCycle(w, p, angle, true);
  // walkCycle only moves the body, so this lean replaces nothing.
  w.rotate(Bone::Body, aboutX(p.lean));
  w.rotate(Bone::Head, aboutX(-0.5f * p.lean));  // keeps looking ahead
}

void carried(PoseWriter& w, const ClipParameters& p, float angle) {
  // Limbs out of step with each other, so the motion reads as limp rather than as a gait.
  w.rotate(Bone::Body, aboutZ(p.lean + p.sway * std::sin(angle)) * aboutX(0.5f * p.sway * std::cos(angle)));
  // The added phases are radians. Together with the fixed angles they mean that this clip is not
  // at rest at time 0.
  w.rotate(Bone::Head, aboutX(20.0f + 0.5f * p.amplitude * std::sin(angle + 1.3f)));
  // The turns of -8 and 8 about Z spread the legs apart, and the constant 10 lets them trail
  // backwards.
  w.rotate(Bone::LegL, aboutX(10.0f + p.amplitude * std::sin(angle)) * aboutZ(-8.0f));
  w.rotate(Bone::LegR, aboutX(10.0f + p.amplitude * std::sin(angle + 2.1f)) * aboutZ(8.0f));
  w.rotate(Bone::ArmL, aboutZ(-(p.armRaise + p.armAmplitude * std::sin(angle + 1.0f))));
  w.rotate(Bone::ArmR, aboutZ(p.armRaise + p.armAmplitude * std::sin(angle + 2.6f)));
}

void bossWalk(PoseWriter& w, const ClipParameters& p, float angle) {
  const float s = std::sin(angle);
  // The fourth power keeps the value small until the legs are nearly at their widest: a sine of
  // 0.5 gives 0.0625. The absolute value makes it peak twice per cycle, once per foot.
  const float strike = std::pow(std::abs(s), 4.0f);  // sharp at each footfall (legs at their widest)
  w.rotate(Bone::LegL, aboutX(p.amplitude * s));
  w.rotate(Bone::LegR, aboutX(-p.amplitude * s));
  w.rotate(Bone::ArmL, aboutX(-p.armAmplitude * s));
  w.rotate(Bone::ArmR, aboutX(p.armAmplitude * s));
  w.move(Bone::Body, Vec3(0.0f, -p.bob * strike, 0.0f));
  // Weight rolls over onto the leg that is planted.
  w.rotate(Bone::Body, aboutZ(p.sway * s));
  w.rotate(Bone::Head, aboutX(4.0f * strike));
}

// Three phases over u: crouch up to 0.25, flight up to 0.8, landing up to 1. Neighbouring phases
// must agree where they meet, or the body and limbs would snap.
void jump(PoseWriter& w, const ClipParameters& p, float u) {
  constexpr float kCrouchEnd = 0.25f;
  constexpr float kLandStart = 0.8f;
  float rise = 0.0f;
  float tuck = 0.0f;
  float armsUp = 0.0f;
  float armsBack = 0.0f;
  if (u < kCrouchEnd) {
    const float c = smoothStep(u / kCrouchEnd);
    rise = -p.bob * c;
    tuck = 0.5f * c;
    armsBack = c;
  } else if (u < kLandStart) {
    const float a = (u - kCrouchEnd) / (kLandStart - kCrouchEnd);
    const float air = std::sin(kPi * a);
    // Flight starts at the crouch's end values and unwinds them over its first fifth, while the
    // half sine lifts the body. With the default height of 1 the top is reached at u = 0.525, one
    // metre above rest.
    rise = -p.bob * (1.0f - smoothStep(a * 5.0f)) + p.height * air;
    tuck = 0.5f * (1.0f - smoothStep(a * 5.0f)) + air;
    armsUp = air;
    armsBack = 1.0f - smoothStep(a * 5.0f);
  } else {
    // Another half sine: the body dips by the full bob at u = 0.9 and is back at rest at u = 1,
    // the pose a finished one-shot holds.
    const float landing = std::sin(kPi * std::min((u - kLandStart) / (1.0f - kLandStart), 1.0f));
    rise = -p.bob * landing;
    tuck = 0.5f * landing;
  }
  w.move(Bone::Body, Vec3(0.0f, rise, 0.0f));
  w.rotate(Bone::LegL, aboutX(-p.amplitude * tuck));
  w.rotate(Bone::LegR, aboutX(-p.amplitude * tuck));
  // Positive is backwards: 30 at the end of the crouch, then through to -armRaise (forward and up)
  // at the top of the flight.
  const float arms = -p.armRaise * armsUp + 30.0f * armsBack;
  w.rotate(Bone::ArmL, aboutX(arms));
  w.rotate(Bone::ArmR, aboutX(arms));
}

}  // namespace

// Animator::bindBones searches the rig for exactly these strings, so they have to match the names
// of its transforms.
const char* boneName(Bone bone) {
  switch (bone) {
    case Bone::Body: return "Body";
    case Bone::Head: return "Head";
    case Bone::ArmL: return "ArmL";
    case Bone::ArmR: return "ArmR";
    case Bone::LegL: return "LegL";
    case Bone::LegR: return "LegR";
  }
  return "?";
}

// The values are positional and follow the member order of ClipParameters; adding or moving a
// member there means changing each row.
ClipParameters clipDefaults(ClipKind kind) {
  // period, amplitude, armAmplitude, armRaise, bob, lean, sway, height
  switch (kind) {
    case ClipKind::None: return {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    case ClipKind::Idle: return {3.0f, 2.0f, 3.0f, 0.0f, 0.015f, 0.0f, 0.0f, 0.0f};
    case ClipKind::Walk: return {0.8f, 30.0f, 25.0f, 0.0f, 0.04f, 0.0f, 0.0f, 0.0f};
    case ClipKind::WalkRifle: return {0.8f, 28.0f, 3.0f, 75.0f, 0.035f, 0.0f, 0.0f, 0.0f};
    case ClipKind::Run: return {0.5f, 50.0f, 45.0f, 0.0f, 0.07f, 15.0f, 0.0f, 0.0f};
    case ClipKind::Carried: return {1.2f, 15.0f, 20.0f, 60.0f, 0.0f, 30.0f, 10.0f, 0.0f};
    case ClipKind::BossWalk: return {1.4f, 22.0f, 12.0f, 0.0f, 0.12f, 0.0f, 6.0f, 0.0f};
    case ClipKind::Jump: return {1.0f, 40.0f, 0.0f, 150.0f, 0.25f, 0.0f, 0.0f, 1.0f};
  }
  return {};
}

// Zero counts as authored and switches that part of the motion off. For Walk, a bob of 0 stays 0
// while -1 becomes 0.04.
ClipParameters resolveParameters(ClipKind kind, const ClipParameters& authored) {
  const ClipParameters d = clipDefaults(kind);
  auto pick = [](float value, float fallback) { return value < 0.0f ? fallback : value; };
  return {pick(authored.period, d.period),
          pick(authored.amplitude, d.amplitude),
          pick(authored.armAmplitude, d.armAmplitude),
          pick(authored.armRaise, d.armRaise),
          pick(authored.bob, d.bob),
          pick(authored.lean, d.lean),
          pick(authored.sway, d.sway),
          pick(authored.height, d.height)};
}

// A masked bone that the clip does not write is held at rest, while one left out keeps what an
// earlier layer gave it. Idle leaves out the legs, so on an upper layer it does not disturb a walk
// below.
BoneMask clipBones(ClipKind kind) {
  switch (kind) {
    case ClipKind::None: return 0;
    case ClipKind::Idle: return boneBit(Bone::Body) | boneBit(Bone::Head) | boneBit(Bone::ArmL) | boneBit(Bone::ArmR);
    case ClipKind::Walk:
    case ClipKind::WalkRifle:
    case ClipKind::Jump: return kLimbs | boneBit(Bone::Body);
    case ClipKind::Run:
    case ClipKind::Carried:
    case ClipKind::BossWalk: return kAllBones;
  }
  return 0;
}

bool isOneShot(ClipKind kind) { return kind == ClipKind::Jump; }

ClipPose evaluateClip(ClipKind kind, const ClipParameters& parameters, float seconds) {
  ClipPose pose;
  pose.bones = clipBones(kind);
  // Also guards the divisions below. For a clip other than None the mask is already set, so its
  // bones are put at rest rather than left alone.
  if (parameters.period <= 0.0f || kind == ClipKind::None) return pose;
  PoseWriter w(pose);
  if (isOneShot(kind)) {
    const float u = std::clamp(seconds / parameters.period, 0.0f, 1.0f);
    jump(w, parameters, u);
    return pose;
  }
  // Wrapped before the sine so long-running states keep their precision within a cycle.
  const float cycle = seconds / parameters.period;
  // Time 2.0 with period 0.8 is cycle 2.5, which wraps to 0.5 and angle pi. Because floor rounds
  // down, negative times wrap as well: -0.25 becomes 0.75, so the clip runs backwards smoothly.
  const float angle = kTwoPi * (cycle - std::floor(cycle));
  switch (kind) {
    case ClipKind::Idle: idle(w, parameters, angle); break;
    case ClipKind::Walk: walkCycle(w, parameters, angle, true); break;
    case ClipKind::WalkRifle: walkRifle(w, parameters, angle); break;
    case ClipKind::Run: run(w, parameters, angle); break;
    case ClipKind::Carried: carried(w, parameters, angle); break;
    case ClipKind::BossWalk: bossWalk(w, parameters, angle); break;
    // Both kinds have returned above; they are listed so that the switch names every ClipKind.
    case ClipKind::None:
    case ClipKind::Jump: break;
  }
  return pose;
}

}  // namespace engine::anim
