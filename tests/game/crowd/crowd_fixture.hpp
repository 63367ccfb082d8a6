#pragma once
// A fresh headless world per test with navigation and animation services, an in-memory preference store, a log
// capture, and builders for a ground plate with its navigation mesh, a human template like the authored ones and
// the creature's body.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation_service.hpp"
#include "engine/anim/animator.hpp"
#include "engine/log/log.hpp"
#include "engine/math/random.hpp"
#include "engine/nav/components/nav_mesh_agent.hpp"
#include "engine/nav/components/nav_mesh_source.hpp"
#include "engine/nav/components/nav_mesh_surface.hpp"
#include "engine/nav/components/navigation_service.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "game/crowd/HumanScript.hpp"
#include "support/registered_types.hpp"

namespace crowdtest {

using engine::Color;
using engine::Preferences;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

inline constexpr float kFrame = 1.0f / 60.0f;
inline const Color kNormalLook{0.9f, 0.7f, 0.5f, 1.0f};  // testmat1
inline const Color kStrongLook{0.2f, 0.3f, 0.9f, 1.0f};  // testmat3

inline engine::WorldSettings steadyFrames() {
  engine::WorldSettings settings;
  settings.firstFrameTime = kFrame;
  return settings;
}

class CrowdTest : public ::testing::Test {
 protected:
  CrowdTest() {
    tests::registerAllTypes();
    engine::log::setConsoleEnabled(false);
    Preferences::install(nullptr);
    Preferences::deleteAll();
    engine::random::seed(1234);
    world.createEmptyScene("Town");
    world.service<engine::anim::AnimationService>();
  }
  ~CrowdTest() override = default;

  void runFrames(int count) {
    for (int i = 0; i < count; ++i) world.tick(kFrame);
  }

  // An object that is inactive until activated, so authored fields can be set before its hooks run.
  SceneObject& inactiveObject(const std::string& name) {
    return world.createObjectInScene(*world.activeScene(), name, false);
  }

  // A flat walkable plate of side `size` centred on the origin, and the surface that builds its mesh.
  engine::NavMeshSurface& buildGround(float size = 60.0f) {
    SceneObject& ground = world.createObject("Ground");
    ground.addComponent<engine::MeshRenderer>().shape =
        engine::MeshShape{.primitive = "plane", .size = Vec3(size, 0.0f, size)};
    ground.addComponent<engine::NavMeshSource>().kind = engine::NavMeshSourceKind::Walkable;
    return world.createObject("Navigation").addComponent<engine::NavMeshSurface>();
  }

  SceneObject& creatureBody(const Vec3& position) {
    SceneObject& body = world.createObject("Body");
    body.setTag("CharacterBody");
    body.transform().setPosition(position);
    return body;
  }

  // A human template in the template scene, as authored: tag "Human", an agent (unless withAgent is false) and an
  // animator on the root, a rig on child 0, the body renderer on child 1, a weapon holder with three inactive
  // weapons, an inactive body weapon and two inactive helmets.
  SceneObject& humanTemplate(bool withAgent = true) {
    engine::Scene& scene = world.templateScene();
    SceneObject& root = world.createObjectInScene(scene, "Human");
    root.setTag("Human");
    auto child = [&](const std::string& name, Transform& parent, bool active) -> SceneObject& {
      SceneObject& object = world.createObjectInScene(scene, name, active);
      object.transform().setParent(&parent, false);
      return object;
    };
    child("Rig", root.transform(), true);
    child("Body", root.transform(), true).addComponent<engine::SkinnedMeshRenderer>();
    SceneObject& weapons = child("Weapons", root.transform(), true);
    for (const char* name : {"Knife", "Pistol", "Rifle"}) child(name, weapons.transform(), false);
    SceneObject& bodyWeapon = child("Bazooka", root.transform(), false);
    SceneObject& helmet0 = child("Cap", root.transform(), false);
    SceneObject& helmet1 = child("Helmet", root.transform(), false);

    if (withAgent) {
      auto& agent = root.addComponent<engine::NavMeshAgent>();
      agent.speed = 1.5f;
    }
    auto& animator = root.addComponent<engine::anim::Animator>();
    engine::anim::ControllerDefinition controller;
    controller.entryState = "Idle";
    for (const char* state : {"Idle", "Walk", "WalkRifle", "Run", "Carried"}) {
      controller.states.push_back(engine::anim::AnimationState{.name = state});
    }
    animator.controller = controller;
    auto& script = root.addComponent<HumanScript>();
    script.weapons = &weapons;
    script.bodyWeapon = &bodyWeapon;
    script.helmet = {&helmet0, &helmet1};
    script.testmat1 = BodyMaterial{.shader = "Lit", .color = kNormalLook};
    script.testmat3 = BodyMaterial{.shader = "Lit", .color = kStrongLook};
    return root;
  }

  // A clone of the template, of a type, placed before its first frame.
  HumanScript& human(SceneObject& original, int type, const Vec3& position) {
    SceneObject& clone = world.instantiate(original, position, engine::identityQuat());
    auto& script = *clone.getComponent<HumanScript>();
    script.humanTypeNumber = type;
    return script;
  }

  static Color bodyColor(HumanScript& script) { return script.bodyRenderer()->material().color(); }
  static std::string state(HumanScript& script) {
    return script.getComponent<engine::anim::Animator>()->currentStateName();
  }

  engine::World world{steadyFrames()};
  engine::NavigationService& navigation{world.service<engine::NavigationService>()};
  engine::log::LogCapture logs;
};

}  // namespace crowdtest
