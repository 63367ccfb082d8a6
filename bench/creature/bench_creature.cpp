// Per-frame cost of the creature: the body steered in a circle by a held drag, its legs laying out their lines,
// stepping and wiggling, and the attack routine scanning (no humans, so no strikes). Each iteration is one whole
// frame (world.tick) at 60 frames a second; BM_FrameWithBodyOnly is the same frame without legs, so the
// difference is what the legs cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/input/current_input.hpp"
#include "engine/input/scripted_pointer.hpp"
#include "engine/log/log.hpp"
#include "engine/math/random.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/input_phase.hpp"
#include "game/core/InputManager.hpp"
#include "game/creature/CharacterLegsScript.hpp"
#include "game/creature/LegsManager.hpp"
#include "game/creature/PlayerAttack.hpp"
#include "game/creature/PlayerController.hpp"

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

SceneObject& childOf(engine::World& world, SceneObject& parent, const std::string& name) {
  SceneObject& object = world.createObjectInScene(*world.activeScene(), name, true);
  object.transform().setParent(&parent.transform(), false);
  return object;
}

// Builds the creature under one inactive root and switches it on, as a scene load would.
void buildCreature(engine::World& world, int legCount, int points) {
  SceneObject& level = world.createObjectInScene(*world.activeScene(), "Level", false);
  SceneObject& anchorTemplate = world.createObjectInScene(world.templateScene(), "Anchor");
  SceneObject& body = childOf(world, level, "CharacterBody");
  body.setTag("CharacterBody");
  childOf(world, body, "Anchors");
  body.addComponent<PlayerController>().speed = 5.0f;
  body.addComponent<PlayerAttack>();
  SceneObject& legs = childOf(world, level, "Legs");
  for (int i = 0; i < legCount; ++i) {
    SceneObject& leg = childOf(world, legs, "Leg");
    leg.setTag("Leg");
    childOf(world, childOf(world, leg, "Hip"), "Marker").setTag("LegPos");
    SceneObject& foot = childOf(world, level, "Foot");
    foot.transform().setPosition(engine::random::insideSphere(2.0f) * Vec3(1, 0, 1));
    SceneObject& root = childOf(world, body, "Root");
    auto& line = leg.addComponent<engine::LineRenderer>();
    auto& script = leg.addComponent<CharacterLegsScript>();
    script.lenght = points;
    script.lineRend = &line;
    script.targetDir = &foot.transform();
    script.wiggleDir = &foot.transform();
    script.groundPos = &root.transform();
    script.playerBody = &body;
    script.posToFollowPrefab = &anchorTemplate;
  }
  childOf(world, level, "LegsManager").addComponent<LegsManager>().activatedLegsNumber = legCount - 2;
  level.setActive(true);
}

void runFrames(benchmark::State& state, int legCount) {
  engine::log::setConsoleEnabled(false);
  engine::random::seed(7);
  const int points = static_cast<int>(state.range(0));
  engine::WorldSettings settings;
  settings.firstFrameTime = kFrame;
  engine::World world(settings);
  world.createEmptyScene("Bench");
  // The finger's events reach the game through the world's input phase, as in play.
  engine::Input input;
  input.setScreenSize({1080.0f, 1920.0f});
  const engine::Input* previous = engine::CurrentInput::install(&input);
  engine::ui::InputPhase phase(world, input);
  world.addService(&phase);
  engine::ScriptedPointer pointer;
  InputManager::Instance();
  buildCreature(world, legCount, points);
  const engine::Vec2 centre{540.0f, 960.0f};
  pointer.press(centre).step(input);
  world.tick(kFrame);
  int frame = 0;
  // A second of walking first, so the legs are spread out and stepping as in play.
  auto steer = [&] {
    const float angle = static_cast<float>(frame++) * 0.02f;
    pointer.dragTo(centre + 200.0f * engine::Vec2(std::cos(angle), std::sin(angle)), 1).step(input);
    world.tick(kFrame);
  };
  for (int i = 0; i < 60; ++i) steer();
  for (auto _ : state) steer();
  world.removeService(&phase);
  engine::CurrentInput::install(previous);
  state.counters["legs"] = legCount;
  state.counters["points"] = points;
}

void BM_FrameWithBodyOnly(benchmark::State& state) { runFrames(state, 0); }
void BM_FrameWithTwelveLegs(benchmark::State& state) { runFrames(state, 12); }

BENCHMARK(BM_FrameWithBodyOnly)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithTwelveLegs)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
