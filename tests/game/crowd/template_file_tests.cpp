/*
 * Loads one human template from JSON text, gives it to a HumanManager as the original for all
 * three human types, and checks each spawned human one frame later. The ground and the creature's
 * body exist before the manager wakes, and the manager's object stays inactive until its fields
 * are filled, so activation sees a complete setup. The checks then cover plain fields, references
 * inside the clone, the body's colour, the navmesh and the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "crowd_fixture.hpp"
#include "engine/data/content.hpp"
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

}  // namespace
