#include <gtest/gtest.h>

#include <string>

#include "crowd_fixture.hpp"
#include "engine/data/content.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/render/components/renderers.hpp"
#include "game/crowd/HumanManager.hpp"
#include "game/crowd/HumanScript.hpp"

using namespace crowdtest;
using engine::Vec3;

namespace {

// A human template written as the content authors write them: every authored field of HumanScript, the body
// looks as records, references inside the template.
const char* const kHumanTemplate = R"({"object": {
  "name": "Human", "tag": "Human",
  "components": [
    {"type": "NavMeshAgent", "fields": {"speed": 1.2, "radius": 0.4}},
    {"type": "Animator", "fields": {"controller": {"asset": "HumanController"}}},
    {"type": "HumanScript", "fields": {
      "wanderRadius": 8,
      "weapons": {"object": "Human/Weapons"},
      "bodyWeapon": {"object": "Human/Bazooka"},
      "helmet": [{"object": "Human/Cap"}, {"object": "Human/Helmet"}],
      "testmat1": {"shader": "Lit", "color": "#e0b090"},
      "testmat3": {"shader": "Lit", "color": [0.2, 0.3, 0.9, 1]}}}],
  "children": [
    {"name": "Rig"},
    {"name": "Body", "components": [{"type": "SkinnedMeshRenderer",
                                     "fields": {"shape": {"primitive": "capsule", "size": [0.5, 1.8, 0.5]}}}]},
    {"name": "Weapons", "children": [{"name": "Knife", "active": false}, {"name": "Pistol", "active": false},
                                     {"name": "Rifle", "active": false}]},
    {"name": "Bazooka", "active": false},
    {"name": "Cap", "active": false},
    {"name": "Helmet", "active": false}]}})";

TEST_F(CrowdTest, AHumanAuthoredAsATemplateFileSpawnsWithItsLooks) {
  std::string error;
  SceneObject* original = engine::loadTemplateText(world, "Human", kHumanTemplate, error);
  ASSERT_NE(original, nullptr) << error;
  buildGround();
  creatureBody(Vec3(28.0f, 0.0f, 28.0f));
  Preferences::setInt("HumanType", 3);

  SceneObject& managerObject = inactiveObject("HumanManager");
  auto& manager = managerObject.addComponent<HumanManager>();
  // All three types share one original, so any difference between the humans comes from
  // humanTypeNumber and not from the template.
  for (int type = 0; type < 3; ++type) manager.humanType.emplace_back(original);
  manager.maxHumanInScene = 6;
  manager.humanParent = &world.createObject("Humans").transform();
  managerObject.setActive(true);
  runFrames(1);

  ASSERT_EQ(manager.spawnedCount(), 6);
  for (Transform* child : manager.humanParent->children()) {
    auto& h = *child->sceneObject().getComponent<HumanScript>();
    SCOPED_TRACE("type " + std::to_string(h.humanTypeNumber));
    EXPECT_EQ(h.wanderRadius, 8.0f);
    EXPECT_EQ(h.weapons->transform().parent(), &h.transform()) << "references remapped into the clone";
    // The type number indexes the children of Weapons: 0 is Knife, 1 is Pistol, 2 is Rifle. All
    // are authored inactive, so an active one was switched on after cloning.
    EXPECT_TRUE(h.weapons->transform().child(h.humanTypeNumber)->sceneObject().activeSelf());
    const Color look = bodyColor(h);
    // Type 0 wears testmat1, whose red is the hex byte e0: 224 / 255, about 0.878, hence the
    // tolerance. Other types show testmat3, authored as plain floats and compared exactly.
    if (h.humanTypeNumber == 0) {
      EXPECT_NEAR(look.r, 0xe0 / 255.0f, 1e-6f);
    } else {
      EXPECT_EQ(look, (Color{0.2f, 0.3f, 0.9f, 1.0f}));
    }
    EXPECT_TRUE(h.getComponent<engine::NavMeshAgent>()->isOnNavMesh());
  }
  EXPECT_EQ(logs.countAt(engine::log::Level::Error), 0);
  EXPECT_EQ(logs.countAt(engine::log::Level::Warning), 0);
}

// The objects made so far (a clone leaves the accessories its type does not show dormant).
int objectsIn(const Transform& t) {
  int count = 1;
  for (const Transform* child : t.madeChildren()) count += objectsIn(*child);
  return count;
}

// The shipped templates: a human is a handful of scene objects, its head and limbs parts of the one body renderer,
// and the animator swings those parts through the renderer's bone palette while the helmets ride the head; a clone
// makes only the accessories its type shows.
TEST_F(CrowdTest, TheShippedHumansAreAHandfulOfObjectsWhoseLimbsTheAnimatorPoses) {
  buildGround();
  creatureBody(Vec3(28.0f, 0.0f, 28.0f));
  Preferences::setInt("HumanType", 4);
  SceneObject& managerObject = inactiveObject("HumanManager");
  auto& manager = managerObject.addComponent<HumanManager>();
  for (int type = 0; type < 4; ++type) {
    std::string error;
    SceneObject* shipped = engine::findTemplate(world, "human_type" + std::to_string(type), error);
    ASSERT_NE(shipped, nullptr) << error;
    manager.humanType.emplace_back(shipped);
  }
  manager.maxHumanInScene = 12;
  manager.humanParent = &world.createObject("Humans").transform();
  managerObject.setActive(true);
  runFrames(20);

  ASSERT_EQ(manager.spawnedCount(), 12);
  const engine::SkinRig* sharedRig = nullptr;
  for (Transform* child : manager.humanParent->children()) {
    auto& h = *child->sceneObject().getComponent<HumanScript>();
    SCOPED_TRACE("type " + std::to_string(h.humanTypeNumber));
    // Root (agent, animator, script, shadow), Weapons, Body, Head and what the type shows; dormant objects are made
    // in child order, so a shown one makes those before it: the knife under a pistol, the cap under a helmet, the
    // padlock under the bazooka.
    constexpr int kMade[] = {5, 7, 9, 6};
    EXPECT_EQ(objectsIn(h.transform()), kMade[h.humanTypeNumber]);
    auto* body = dynamic_cast<engine::SkinnedMeshRenderer*>(h.bodyRenderer());
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->rig.get(), nullptr);
    if (!sharedRig) sharedRig = body->rig.get();
    EXPECT_EQ(body->rig.get(), sharedRig) << "every human names the one rig; a clone copies no bones or parts";
    EXPECT_TRUE(body->bones.empty() && body->parts.empty());
    const std::span<engine::BonePose> poses = body->bonePoses();
    for (const char* limb : {"ArmL", "ArmR", "LegL", "LegR"}) {
      const int slot = body->boneIndex(limb);
      ASSERT_GE(slot, 0) << limb;
      EXPECT_GT(
          engine::quaternion::angle(body->restPose(slot).rotation, poses[static_cast<std::size_t>(slot)].rotation),
          0.5f)
          << limb << " swings";
    }
    const Transform* head = h.transform().find("Body/Head");
    ASSERT_NE(head, nullptr);
    const engine::BonePose& headPose = poses[static_cast<std::size_t>(body->boneIndex("Head"))];
    EXPECT_NEAR(engine::quaternion::angle(head->localRotation(), headPose.rotation), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(head->localPosition() - headPose.position), 0.0f, 1e-5f);
  }
  EXPECT_EQ(logs.countAt(engine::log::Level::Error), 0);
  EXPECT_EQ(logs.countAt(engine::log::Level::Warning), 0);
}

}  // namespace
