// Per-frame cost of the crowd: N humans spawned by a HumanManager on a 120 x 120 m plate, each with a
// HumanScript, a navigation agent and an animator posing a six-bone rig, while the creature's body circles the
// centre so that humans keep fleeing and calming down.
//   BM_CrowdFrame/N        one whole frame (hooks, physics steps, crowd update, animation), 60 Hz
//   BM_HumanScriptHooks/N  the HumanScript frame and physics-step hooks alone, called over every human
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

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
#include "game/crowd/HumanManager.hpp"
#include "game/crowd/HumanScript.hpp"

namespace {

using namespace engine;

// Both the tick length and the step by which moveBody turns the body, so the body's speed in
// simulated time stays the same if this changes.
constexpr float kFrame = 1.0f / 60.0f;

// Construction does all the setup: it builds the plate and the spawner, collects the spawned
// scripts and plays one simulated second. After that, frame and hooksOnly are two ways to advance
// the same crowd, and both move the body first so that the scripts react to its new position.
class Town {
 public:
  explicit Town(int humans) {
    log::setConsoleEnabled(false);
    Preferences::install(nullptr);
    Preferences::setInt("HumanType", 3);
    // Seeded before anything spawns, so draws from this generator repeat from run to run.
    random::seed(7);
    world_.createEmptyScene("Town");
    world_.service<anim::AnimationService>();
    SceneObject& ground = world_.createObject("Ground");
    ground.addComponent<MeshRenderer>().shape = MeshShape{.primitive = "plane", .size = Vec3(120.0f, 0.0f, 120.0f)};
    ground.addComponent<NavMeshSource>().kind = NavMeshSourceKind::Walkable;
    world_.createObject("Navigation").addComponent<NavMeshSurface>();
    body_ = &world_.createObject("Body");
    body_->setTag("CharacterBody");

    // Created inactive so that the radius, the count, the parent and the templates are all set
    // before the spawner starts.
    SceneObject& manager = world_.createObjectInScene(*world_.activeScene(), "HumanManager", false);
    auto& spawner = manager.addComponent<HumanManager>();
    // Under half of the plate's 120 m side: with both centred on the origin, 5 m remain between
    // the spawn circle and the nearest edge.
    spawner.radius = 55.0f;
    spawner.maxHumanInScene = humans;
    spawner.humanParent = &world_.createObject("Humans").transform();
    for (int type = 0; type < 3; ++type) spawner.humanType.emplace_back(&humanTemplate());
    // Spawns the crowd within this call; the loop below relies on the humans already being
    // children of the parent.
    manager.setActive(true);
    // Gathered once and kept as raw pointers, so hooksOnly and the counters need these humans to
    // stay alive as long as the town.
    for (Transform* child : spawner.humanParent->children()) {
      scripts_.push_back(child->sceneObject().getComponent<HumanScript>());
    }
    for (int i = 0; i < 60; ++i) frame();  // paths found, first flights under way
  }
  ~Town() = default;

  void frame() {
    moveBody();
    world_.tick(kFrame);
  }
  // Runs one physics-step hook and one frame hook per human without ticking the world, so no
  // physics, path following or animation happens between calls.
  void hooksOnly() {
    moveBody();
    for (HumanScript* h : scripts_) {
      h->onPhysicsStep();
      h->onUpdate();
    }
  }
  // Counts the humans actually spawned, not the number asked for.
  int humans() const { return static_cast<int>(scripts_.size()); }
  // Humans whose agent follows a path, and humans fleeing: what the frame is made of.
  int walking() const {
    int n = 0;
    for (HumanScript* h : scripts_) n += h->getComponent<NavMeshAgent>()->hasPath() ? 1 : 0;
    return n;
  }
  int fleeing() const {
    int n = 0;
    for (HumanScript* h : scripts_) n += h->isRuning ? 1 : 0;
    return n;
  }

 private:
  void moveBody() {
    // One call adds about 0.0042 rad, so the 60 warm-up frames turn the body 0.25 rad, or 7.5 m of
    // arc, and a full circle takes about 1508 calls.
    angle_ += kFrame * 0.25f;  // 30 m circle at about 7.5 m/s
    body_->transform().setPosition(Vec3(30.0f * std::cos(angle_), 0.0f, 30.0f * std::sin(angle_)));
  }

  // Each call builds a separate template in the template scene, apart from the active scene where
  // the crowd lives.
  SceneObject& humanTemplate() {
    Scene& scene = world_.templateScene();
    SceneObject& root = world_.createObjectInScene(scene, "Human");
    root.setTag("Human");
    auto child = [&](const char* name, Transform& parent, bool active) -> SceneObject& {
      SceneObject& object = world_.createObjectInScene(scene, name, active);
      object.transform().setParent(&parent, false);
      return object;
    };
    SceneObject& rig = child("Rig", root.transform(), true);
    // This Body carries the mesh and sits beside the rig; the Body in the next line is a bone
    // under it.
    child("Body", root.transform(), true).addComponent<SkinnedMeshRenderer>();
    for (const char* bone : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}) child(bone, rig.transform(), true);
    SceneObject& weapons = child("Weapons", root.transform(), true);
    // The weapons start inactive, under the object handed to HumanScript below.
    for (const char* name : {"Knife", "Pistol", "Rifle"}) child(name, weapons.transform(), false);
    root.addComponent<NavMeshAgent>().speed = 1.2f;
    auto& animator = root.addComponent<anim::Animator>();
    anim::ControllerDefinition controller;
    controller.entryState = "Walk";
    controller.states = {{.name = "Walk", .clip = anim::ClipKind::Walk},
                         {.name = "WalkRifle", .clip = anim::ClipKind::WalkRifle},
                         {.name = "Run", .clip = anim::ClipKind::Run},
                         {.name = "Carried", .clip = anim::ClipKind::Carried}};
    animator.controller = controller;
    root.addComponent<HumanScript>().weapons = &weapons;
    return root;
  }

  // Must stay above navigation_, whose initialiser uses it; members are initialised in declaration
  // order.
  World world_;
  NavigationService& navigation_{world_.service<NavigationService>()};
  SceneObject* body_ = nullptr;
  std::vector<HumanScript*> scripts_;
  float angle_ = 0.0f;
};

void BM_CrowdFrame(benchmark::State& state) {
  Town town(static_cast<int>(state.range(0)));
  for (auto _ : state) town.frame();
  state.counters["humans"] = town.humans();
  // Read once after the timed loop, so this and the fleeing count describe the last frame, not an
  // average.
  state.counters["walking"] = town.walking();
  state.counters["fleeing"] = town.fleeing();
}
BENCHMARK(BM_CrowdFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_HumanScriptHooks(benchmark::State& state) {
  // Building the town and its warm-up stay outside the timed loop.
  Town town(static_cast<int>(state.range(0)));
  for (auto _ : state) town.hooksOnly();
  state.counters["humans"] = town.humans();
}
BENCHMARK(BM_HumanScriptHooks)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
