#pragma once
// Procedural clips: the poses of a character rig built from primitives, as functions of clip time. Characters
// carry no imported animation; each clip is a handful of periodic curves driven by a few authored parameters.
//
// The rig is a set of transforms below the animated object, found by name: "Body", "Head", "ArmL", "ArmR",
// "LegL", "LegR". A clip names the bones it poses (clipBones) and gives each an offset from the bone's rest pose:
// a rotation applied after the rest rotation (bone space) and a translation added to the rest position (parent
// space). A bone pivots about its own origin, so a leg swings about the hip when its origin sits at the hip.
//
// Units: degrees, metres, seconds. Signs follow the axes (+X right, +Y up, +Z forward): a positive rotation
// about +X tips +Y towards +Z, which leans the body forward and swings a hanging limb backwards; a positive
// rotation about +Z tips +X towards +Y, which raises the right arm sideways and swings the left arm inwards.
#include <array>

#include "engine/math/types.hpp"

namespace engine::anim {

enum class ClipKind {
  None,       // poses nothing (a state that only waits, or an empty upper layer)
  Idle,       // slight breathing: body rise, arms drift out, head nods
  Walk,       // legs swing, arms counter-swing, body bobs twice per cycle
  WalkRifle,  // the walk with both arms held forward, as if carrying a rifle
  Run,        // a faster, wider walk leaning forward
  Carried,    // held in the air: legs and arms dangle out of step, loose sway, body tilted sideways
  BossWalk,   // heavy stomp: slow wide steps, body drops at each footfall and rolls from leg to leg
  Jump,       // one shot: crouch, leap up, land, back at rest at the end
};

enum class Bone { Body, Head, ArmL, ArmR, LegL, LegR };
inline constexpr int kBoneCount = 6;
// The name of the child transform a bone is found by.
const char* boneName(Bone bone);

// A set of bones, one bit per Bone.
using BoneMask = unsigned;
constexpr BoneMask boneBit(Bone bone) { return 1u << static_cast<unsigned>(bone); }

// The knobs of a clip. A negative value means "the clip's own default" (clipDefaults); every value in use is
// a magnitude, its direction is the clip's.
struct ClipParameters {
  float period = -1.0f;        // seconds of one cycle at speed 1; a one-shot's length
  float amplitude = -1.0f;     // leg swing either way, degrees (Jump: how far the legs tuck)
  float armAmplitude = -1.0f;  // arm swing either way, degrees
  float armRaise = -1.0f;      // arms held raised, degrees (WalkRifle: forward; Carried: sideways; Jump: up)
  float bob = -1.0f;           // body rise and fall, metres (Jump: crouch depth)
  float lean = -1.0f;          // Run: forward lean; Carried: sideways tilt; degrees
  float sway = -1.0f;          // body roll from side to side, degrees
  float height = -1.0f;        // Jump: how high the body rises, metres
};

ClipParameters clipDefaults(ClipKind kind);
// The authored parameters with every negative value replaced by the clip's default.
ClipParameters resolveParameters(ClipKind kind, const ClipParameters& authored);
BoneMask clipBones(ClipKind kind);
// A one-shot plays once and then leaves its state (Jump); the other clips loop.
bool isOneShot(ClipKind kind);

struct BoneOffset {
  Quat rotation = identityQuat();
  Vec3 translation{0.0f};
};

struct ClipPose {
  BoneMask bones = 0;  // the bones the offsets are meant for; the other entries stay at rest
  std::array<BoneOffset, kBoneCount> offsets{};
  const BoneOffset& operator[](Bone bone) const { return offsets[static_cast<std::size_t>(bone)]; }
};

// The pose `seconds` of clip time into the clip, with resolved parameters (periods at or below zero pose the
// rest). A looping clip repeats every period; a one-shot holds its final pose (the rest) after its end.
ClipPose evaluateClip(ClipKind kind, const ClipParameters& parameters, float seconds);

}  // namespace engine::anim
