#pragma once
// A fresh world with an empty scene, the animation service added, a steady frame time of 1/64 s (exact in single
// precision), one frame already run; and a small human rig like the game's characters.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/anim/animation_service.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/register_types.hpp"
#include "engine/data/data_asset.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace animtest {

inline constexpr float kFrame = 1.0f / 64.0f;
inline constexpr const char* kAllBones[] = {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};

// States the game plays by name, and Idle <-> Patrol (a walk) behind "CanWalk".
inline engine::anim::ControllerDefinition humanDefinition() {
  using namespace engine::anim;
  ControllerDefinition d;
  d.entryState = "Idle";
  d.parameters = {{.name = "CanWalk", .value = false}};
  d.states = {
      {.name = "Idle", .clip = ClipKind::Idle},
      {.name = "Walk", .clip = ClipKind::Walk, .parameters = {.period = 1.0f, .amplitude = 30.0f}},
      {.name = "Run", .clip = ClipKind::Run, .parameters = {.period = 0.5f}},
      {.name = "Carried", .clip = ClipKind::Carried},
      {.name = "WalkRifle", .clip = ClipKind::WalkRifle},
      {.name = "Jump", .clip = ClipKind::Jump, .parameters = {.period = 1.0f}},
      {.name = "Patrol", .clip = ClipKind::Walk, .parameters = {.period = 1.0f, .amplitude = 30.0f}},
  };
  d.transitions = {
      {.from = "Idle", .to = "Patrol", .conditions = {{.parameter = "CanWalk", .value = true}}, .duration = 0.25f},
      {.from = "Patrol", .to = "Idle", .conditions = {{.parameter = "CanWalk", .value = false}}, .duration = 0.25f},
  };
  return d;
}

// The local pose of every bone of a rig, for comparing two rigs or one rig over time.
struct RigPose {
  std::array<engine::Quat, 6> rotations;
  std::array<engine::Vec3, 6> positions;
};

class AnimWorld : public ::testing::Test {
 public:
  AnimWorld() : world(settings()) {
    engine::anim::registerTypes(engine::TypeRegistry::global());
    world.createEmptyScene("Test");
    world.service<engine::anim::AnimationService>();
    world.tick(kFrame);
  }
  ~AnimWorld() override { engine::Assets::unloadAll(); }
  static engine::WorldSettings settings() {
    engine::WorldSettings s;
    s.firstFrameTime = kFrame;
    return s;
  }
  void runFrames(int n = 1) {
    for (int i = 0; i < n; ++i) world.tick(kFrame);
  }

  // A character root with the named bones as direct children, placed as a primitive human would be.
  engine::SceneObject& spawnRig(const std::string& name, std::initializer_list<const char*> bones = {
                                                             "Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}) {
    engine::SceneObject& root = world.createObject(name);
    for (const char* bone : bones) {
      engine::SceneObject& child = world.createObject(bone);
      child.transform().setParent(&root.transform(), false);
      child.transform().setLocalPosition(restPosition(bone));
    }
    return root;
  }
  static engine::Vec3 restPosition(const std::string& bone) {
    if (bone == "Body") return {0.0f, 1.0f, 0.0f};
    if (bone == "Head") return {0.0f, 1.6f, 0.0f};
    if (bone == "ArmL") return {-0.3f, 1.4f, 0.0f};
    if (bone == "ArmR") return {0.3f, 1.4f, 0.0f};
    if (bone == "LegL") return {-0.12f, 0.8f, 0.0f};
    return {0.12f, 0.8f, 0.0f};
  }
  engine::anim::Animator& animate(engine::SceneObject& rig,
                                  const engine::anim::ControllerDefinition& definition = humanDefinition()) {
    auto& animator = rig.addComponent<engine::anim::Animator>();
    animator.controller = engine::anim::ControllerSource(definition, "TestController");
    return animator;
  }
  static engine::Transform& bone(engine::SceneObject& rig, const char* name) { return *rig.transform().find(name); }
  static RigPose poseOf(engine::SceneObject& rig) {
    RigPose pose;
    for (std::size_t i = 0; i < 6; ++i) {
      engine::Transform* t = rig.transform().find(kAllBones[i]);
      pose.rotations[i] = t ? t->localRotation() : engine::identityQuat();
      pose.positions[i] = t ? t->localPosition() : engine::Vec3(0.0f);
    }
    return pose;
  }
  // Degrees a hanging limb is swung about X (positive: its tip goes backwards), as the clips' sign convention says.
  static float pitchOf(engine::SceneObject& rig, const char* name) {
    const engine::Vec3 tip = bone(rig, name).localRotation() * engine::Vec3(0.0f, -1.0f, 0.0f);
    return glm::degrees(std::atan2(-tip.z, -tip.y));
  }
  // Degrees between a bone's rotation now and its rest rotation (identity in these rigs).
  static float angleFromRest(engine::SceneObject& rig, const char* name) {
    return engine::quaternion::angle(engine::identityQuat(), bone(rig, name).localRotation());
  }

  engine::World world;
};

}  // namespace animtest
