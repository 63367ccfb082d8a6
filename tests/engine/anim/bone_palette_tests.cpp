// Rigs whose bones are a palette of poses on one component rather than scene objects: the animator must pose them
// exactly as it poses bone transforms, through plays, cross-fades and one-shots, and survive the palette's owner
// going away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_world.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/bone_palette.hpp"
#include "engine/scene/component.hpp"

namespace {

using animtest::AnimWorld;
using animtest::kFrame;
using engine::anim::Animator;

// A palette of named bones with their rest poses, as a skinned mesh holds them.
class TestPalette : public engine::Component, public engine::BonePalette {
 public:
  std::vector<std::string> names;
  std::vector<engine::BonePose> rest;
  std::vector<engine::BonePose> poses;

  void add(const std::string& name, const engine::Vec3& position) {
    names.push_back(name);
    rest.push_back({engine::identityQuat(), position});
    poses.push_back(rest.back());
  }
  int boneIndex(std::string_view name) const override {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
  }
  engine::BonePose restPose(int index) const override { return rest[static_cast<std::size_t>(index)]; }
  std::span<engine::BonePose> bonePoses() override { return poses; }
  const engine::BonePose& pose(const std::string& name) const {
    return poses[static_cast<std::size_t>(boneIndex(name))];
  }
};

// A rig whose bones are all palette entries of one component on a child of the root (the body's renderer).
TestPalette& spawnPaletteRig(engine::World& world, engine::SceneObject*& root) {
  root = &world.createObject("PaletteHuman");
  engine::SceneObject& body = world.createObject("Mesh");
  body.transform().setParent(&root->transform(), false);
  auto& palette = body.addComponent<TestPalette>();
  for (const char* bone : animtest::kAllBones) palette.add(bone, AnimWorld::restPosition(bone));
  return palette;
}

void expectSamePose(const engine::Transform& bone, const engine::BonePose& pose, const std::string& where) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(bone.localRotation()[i], pose.rotation[i], 1e-5f) << where;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(bone.localPosition()[i], pose.position[i], 1e-5f) << where;
}

// One script drives both rigs; at every frame each palette bone holds the pose its transform twin holds.
TEST_F(AnimWorld, APaletteRigIsPosedLikeARigOfTransforms) {
  engine::SceneObject& objects = spawnRig("ObjectHuman");
  engine::SceneObject* root = nullptr;
  TestPalette& palette = spawnPaletteRig(world, root);
  Animator& a = animate(objects);
  Animator& b = animate(*root);
  struct Step {
    int frame;
    const char* play;  // nullptr: none
    int canWalk;       // -1: unchanged
  };
  const std::vector<Step> script = {{0, "Walk", -1},  {20, "Run", -1},  {45, "Carried", -1}, {70, "Idle", -1},
                                    {80, nullptr, 1}, {95, nullptr, 0}, {110, "Jump", -1},   {200, "WalkRifle", -1}};
  std::size_t next = 0;
  for (int frame = 0; frame < 230; ++frame) {
    while (next < script.size() && script[next].frame == frame) {
      for (Animator* animator : {&a, &b}) {
        if (script[next].play) animator->play(script[next].play);
        if (script[next].canWalk >= 0) animator->setBool("CanWalk", script[next].canWalk == 1);
      }
      ++next;
    }
    runFrames(1);
    for (const char* name : animtest::kAllBones) {
      expectSamePose(bone(objects, name), palette.pose(name), std::string(name) + " at frame " + std::to_string(frame));
    }
  }
  EXPECT_EQ(a.currentStateName(), b.currentStateName());
}

// A bone that is both a transform (a helmet's mount) and a palette entry (the head's mesh) moves both alike; bones
// the palette has are not reported missing though no transform carries them.
TEST_F(AnimWorld, ABoneThatIsBothATransformAndAPaletteEntryPosesBoth) {
  engine::log::LogCapture log;
  engine::SceneObject& rig = spawnRig("Human", {"Body", "Head"});
  engine::SceneObject& mesh = world.createObject("Mesh");
  mesh.transform().setParent(&bone(rig, "Body"), false);
  auto& palette = mesh.addComponent<TestPalette>();
  for (const char* name : {"Head", "ArmL", "ArmR", "LegL", "LegR"}) palette.add(name, restPosition(name));
  animate(rig).play("Run");
  runFrames(9);
  expectSamePose(bone(rig, "Head"), palette.pose("Head"), "Head");
  EXPECT_GT(engine::quaternion::angle(engine::identityQuat(), palette.pose("LegL").rotation), 1.0f);
  EXPECT_EQ(log.countContaining("the rig has no"), 0);
}

// The palette's owner destroyed under a playing animator: nothing is written to it any more, the transform bones
// keep moving; a rebind after a new palette came poses the new one.
TEST_F(AnimWorld, APaletteDestroyedUnderAPlayingAnimatorIsLeftAlone) {
  engine::SceneObject& rig = spawnRig("Human", {"Body"});
  engine::SceneObject& mesh = world.createObject("Mesh");
  mesh.transform().setParent(&rig.transform(), false);
  mesh.addComponent<TestPalette>().add("LegL", restPosition("LegL"));
  Animator& animator = animate(rig);
  animator.play("Walk");
  runFrames(3);
  world.destroy(&mesh);
  runFrames(10);
  EXPECT_NE(bone(rig, "Body").localPosition(), restPosition("Body"));

  engine::SceneObject& again = world.createObject("Mesh2");
  again.transform().setParent(&rig.transform(), false);
  auto& fresh = again.addComponent<TestPalette>();
  fresh.add("LegL", restPosition("LegL"));
  animator.rebind();
  runFrames(7);
  EXPECT_GT(engine::quaternion::angle(engine::identityQuat(), fresh.pose("LegL").rotation), 1.0f);
}

// A rig spread over two palettes and a transform (the animator keeps one packed entry per bound bone, the second
// palette's after the first's): every bone follows its twin in a rig of transforms, and once the first palette is
// gone the second and the transform still do.
TEST_F(AnimWorld, ARigSpreadOverTwoPalettesAndATransformPosesEveryBone) {
  engine::SceneObject& objects = spawnRig("ObjectHuman");
  engine::SceneObject& rig = spawnRig("Human", {"Body"});
  engine::SceneObject& upperMesh = world.createObject("Upper");
  upperMesh.transform().setParent(&bone(rig, "Body"), false);
  auto& upper = upperMesh.addComponent<TestPalette>();
  for (const char* name : {"Head", "ArmL", "ArmR"}) upper.add(name, restPosition(name));
  engine::SceneObject& lowerMesh = world.createObject("Lower");
  lowerMesh.transform().setParent(&rig.transform(), false);
  auto& lower = lowerMesh.addComponent<TestPalette>();
  for (const char* name : {"LegL", "LegR"}) lower.add(name, restPosition(name));
  Animator& a = animate(objects);
  Animator& b = animate(rig);
  const std::vector<std::pair<int, const char*>> plays = {{0, "Walk"}, {25, "Run"}, {50, "Carried"}, {80, "Jump"}};
  std::size_t next = 0;
  for (int frame = 0; frame < 140; ++frame) {
    for (; next < plays.size() && plays[next].first == frame; ++next) {
      a.play(plays[next].second);
      b.play(plays[next].second);
    }
    if (frame == 60) world.destroy(&upperMesh);
    runFrames(1);
    const std::string when = " at frame " + std::to_string(frame);
    for (const char* name : {"LegL", "LegR"}) expectSamePose(bone(objects, name), lower.pose(name), name + when);
    expectSamePose(bone(objects, "Body"), {bone(rig, "Body").localRotation(), bone(rig, "Body").localPosition()},
                   "Body" + when);
    if (frame < 60) {
      for (const char* name : {"Head", "ArmL", "ArmR"})
        expectSamePose(bone(objects, name), upper.pose(name), name + when);
    }
  }
}

}  // namespace
