#pragma once
// A headless world with a steady frame time, an in-memory preference store and a scripted pointer, and builders
// for the creature: a body tagged "CharacterBody" (PlayerController, PlayerAttack, a first child that parents the
// step anchors), a legs parent, and legs laid out as the game's scene lays them out:
//
//   Legs (LootScript when asked)
//     Leg i   tag "Leg", LineRenderer, CharacterLegsScript
//       Hip
//         Marker   tag "LegPos"
//   Foot i  (root object: the foot target, which also wiggles)
//   CharacterBody / Anchors / anchor clones;  CharacterBody / Root i (each leg's root end)
//   Human i  tag "Human", HumanScript (no navigation agent: humans stand where they are put), body on child 1
//
// With loot, the legs parent carries a LootScript with one panel per type and a HumanManager that spawns no one
// sets the number of counters; a ScoreManager counts the money.
//
// Everything is built under one inactive container and switched on at once by activate(), so that every
// creation hook sees the whole creature, as it does when a scene is loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/current_input.hpp"
#include "engine/input/scripted_pointer.hpp"
#include "engine/log/log.hpp"
#include "engine/math/random.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/input_phase.hpp"
#include "engine/ui/text.hpp"
#include "game/core/GameStatics.hpp"
#include "game/core/InputManager.hpp"
#include "game/creature/CharacterLegsScript.hpp"
#include "game/creature/PlayerAttack.hpp"
#include "game/creature/PlayerController.hpp"
#include "game/crowd/HumanManager.hpp"
#include "game/crowd/HumanScript.hpp"
#include "game/crowd/LootScript.hpp"
#include "game/progression/ScoreManager.hpp"
#include "support/registered_types.hpp"

namespace creaturetest {

using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

// 1/64 s sums exactly in single and double precision, so frame counts of the timetables are exact.
inline constexpr float kFrame = 1.0f / 64.0f;

inline engine::WorldSettings steadyFrames(float frameTime) {
  engine::WorldSettings settings;
  settings.firstFrameTime = frameTime;
  return settings;
}

class CreatureTest : public ::testing::Test {
 protected:
  explicit CreatureTest(float frameTime = kFrame) : world(steadyFrames(frameTime)), frameTime_(frameTime) {
    tests::registerAllTypes();
    engine::log::setConsoleEnabled(false);
    ResetGameStatics();
    engine::Preferences::install(nullptr);
    engine::Preferences::deleteAll();
    engine::random::seed(1234);
    world.createEmptyScene("Test");
    input.setScreenSize({1080.0f, 1920.0f});
    previousInput = engine::CurrentInput::install(&input);
    world.addService(&inputPhase);
    // Created first, so it measures the drag before the creature reads it in the same frame.
    InputManager::Instance();
  }
  ~CreatureTest() override {
    world.removeService(&inputPhase);
    engine::CurrentInput::install(previousInput);
    ResetGameStatics();
  }
  // A well-built creature runs without a single error: a missing reference or a bad set-up shows up here.
  void TearDown() override {
    for (const engine::log::Message& m : logs.messages()) {
      EXPECT_NE(m.level, engine::log::Level::Error) << m.text;
    }
  }

  void runFrames(int count = 1) {
    for (int i = 0; i < count; ++i) {
      pointer.step(input);
      world.tick(frameTime_);
    }
  }
  // Runs frames until game time has reached `seconds` (within half a frame).
  void runUntil(double seconds) {
    while (world.time().gameTime + frameTime_ * 0.5 < seconds) {
      pointer.step(input);
      world.tick(frameTime_);
    }
  }
  double now() const { return world.time().gameTime; }
  float frameTime() const { return frameTime_; }

  // ---- Building ----
  // A top-level object of the creature (under the container).
  SceneObject& inactiveRoot(const std::string& name, const Vec3& position = Vec3(0.0f)) {
    if (!container_) container_ = &world.createObjectInScene(*world.activeScene(), "Level", false);
    return child(*container_, name, position);
  }
  SceneObject& child(SceneObject& parent, const std::string& name, const Vec3& position) {
    SceneObject& object = world.createObjectInScene(*world.activeScene(), name, true);
    object.transform().setParent(&parent.transform());
    object.transform().setPosition(position);
    return object;
  }
  // Switches on everything built so far.
  void activate() {
    if (container_) container_->setActive(true);
  }

  // The body at `position`, with its anchor parent as first child.
  SceneObject& buildBody(const Vec3& position = Vec3(0.0f), bool withAttack = true) {
    SceneObject& object = inactiveRoot("CharacterBody", position);
    object.setTag("CharacterBody");
    child(object, "Anchors", position);
    controller = &object.addComponent<PlayerController>();
    if (withAttack) attack = &object.addComponent<PlayerAttack>();
    body = &object;
    if (!anchorTemplate) anchorTemplate = &world.createObjectInScene(world.templateScene(), "Anchor");
    return object;
  }

  SceneObject& buildLegsParent() {
    legsParent = &inactiveRoot("Legs");
    return *legsParent;
  }

  // One leg with its foot target at `foot`, its root on the body; `points` points on its line.
  CharacterLegsScript& buildLeg(const Vec3& foot, int points = 20) {
    const int index = static_cast<int>(legs.size());
    SceneObject& legObject = child(*legsParent, "Leg" + std::to_string(index), Vec3(0.0f));
    legObject.setTag("Leg");
    SceneObject& hip = child(legObject, "Hip", Vec3(0.0f));
    child(hip, "Marker", Vec3(5.0f, 0.0f, 0.0f)).setTag("LegPos");
    SceneObject& footObject = inactiveRoot("Foot" + std::to_string(index), foot);
    SceneObject& root = child(*body, "Root" + std::to_string(index), body->transform().position());

    auto& line = legObject.addComponent<engine::LineRenderer>();
    auto& leg = legObject.addComponent<CharacterLegsScript>();
    leg.lenght = points;
    leg.lineRend = &line;
    leg.targetDir = &footObject.transform();
    leg.wiggleDir = &footObject.transform();
    leg.groundPos = &root.transform();
    leg.playerBody = body;
    leg.posToFollowPrefab = anchorTemplate;
    legs.push_back(&leg);
    return leg;
  }

  // A human of the given type (its level) standing at `at`.
  HumanScript& buildHuman(const Vec3& at, int type = 0) {
    SceneObject& object = inactiveRoot("Human" + std::to_string(humans.size()), at);
    object.setTag("Human");
    child(object, "Rig", at);
    child(object, "Body", at).addComponent<engine::SkinnedMeshRenderer>();
    auto& script = object.addComponent<HumanScript>();
    script.humanTypeNumber = type;
    humans.push_back(&script);
    return script;
  }
  HumanScript& human(int index) { return *humans.at(static_cast<std::size_t>(index)); }

  // Loot counters for `types` human types on the legs parent, and the money counter.
  void buildLootAndMoney(int types = 1) {
    engine::Preferences::setInt("HumanType", types);
    auto& manager = inactiveRoot("HumanManager").addComponent<HumanManager>();
    manager.maxHumanInScene = 0;
    loot = &legsParent->addComponent<LootScript>();
    for (int type = 0; type < types; ++type) {
      SceneObject& panel = inactiveRoot("LootPanel" + std::to_string(type));
      child(panel, "Icon", Vec3(0.0f));
      child(panel, "Label", Vec3(0.0f)).addComponent<engine::ui::Text>();
      child(panel, "Overlay", Vec3(0.0f));
      loot->lootUI.emplace_back(&panel);
    }
    money = &inactiveRoot("ScoreManager").addComponent<ScoreManager>();
  }
  bool hunted(const HumanScript& h) const {
    for (const auto& entry : attack->allHumans) {
      if (entry.get() == &h.sceneObject()) return true;
    }
    return false;
  }

  CharacterLegsScript& leg(int index) { return *legs.at(static_cast<std::size_t>(index)); }
  Transform& foot(int index) { return *leg(index).targetDir; }
  // Puts a leg's step anchor at a world point (it rides with the body from there).
  void placeAnchor(int index, const Vec3& point) { leg(index).posToFollow->transform().setPosition(point); }

  engine::World world;
  engine::log::LogCapture logs;
  // The process's input as a host feeds it: the finger's events go through the world's input phase.
  engine::Input input;
  const engine::Input* previousInput = nullptr;
  engine::ui::InputPhase inputPhase{world, input};
  engine::ScriptedPointer pointer;
  SceneObject* body = nullptr;
  SceneObject* legsParent = nullptr;
  SceneObject* anchorTemplate = nullptr;
  PlayerController* controller = nullptr;
  PlayerAttack* attack = nullptr;
  std::vector<CharacterLegsScript*> legs;
  std::vector<HumanScript*> humans;
  LootScript* loot = nullptr;
  ScoreManager* money = nullptr;

 private:
  float frameTime_;
  SceneObject* container_ = nullptr;
};

}  // namespace creaturetest
