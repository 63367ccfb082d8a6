// Cost per frame of animating N humans (six-bone rigs, a mix of the human clips), measured two ways: the
// animation phase alone (AnimationService::animate), and whole frames of the real loop with nothing else in it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/animation_service.hpp"
#include "engine/anim/animator.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace {

namespace anim = engine::anim;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kBones[] = {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};
constexpr const char* kStates[] = {"Walk", "Walk", "WalkRifle", "Run", "Carried"};

anim::ControllerDefinition humanController() {
  anim::ControllerDefinition d;
  d.entryState = "Walk";
  d.states = {{.name = "Walk", .clip = anim::ClipKind::Walk},
              {.name = "WalkRifle", .clip = anim::ClipKind::WalkRifle},
              {.name = "Run", .clip = anim::ClipKind::Run},
              {.name = "Carried", .clip = anim::ClipKind::Carried},
              {.name = "Idle", .clip = anim::ClipKind::Idle}};
  return d;
}

// A town of humans, each with its own rig and animator, all sharing one controller.
class Town {
 public:
  explicit Town(int humans) : world_(std::make_unique<engine::World>()) {
    engine::log::setConsoleEnabled(false);
    world_->createEmptyScene("Town");
    world_->service<anim::AnimationService>();
    const anim::ControllerSource controller(humanController(), "HumanController");
    for (int i = 0; i < humans; ++i) {
      engine::SceneObject& root = world_->createObject("Human");
      root.transform().setPosition(engine::Vec3(static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)));
      for (const char* bone : kBones) {
        engine::SceneObject& child = world_->createObject(bone);
        child.transform().setParent(&root.transform(), false);
      }
      auto& animator = root.addComponent<anim::Animator>();
      animator.controller = controller;
      animator.play(kStates[i % 5]);
      animator.speed = 0.9f + 0.01f * static_cast<float>(i % 20);  // out of step with each other
    }
    world_->tick(kFrame);  // binds the rigs
  }
  ~Town() {
    world_.reset();
    engine::log::setConsoleEnabled(true);
  }
  engine::World& world() { return *world_; }

 private:
  std::unique_ptr<engine::World> world_;
};

void BM_AnimationPhase(benchmark::State& state) {
  Town town(static_cast<int>(state.range(0)));
  anim::AnimationService& service = town.world().service<anim::AnimationService>();
  for (auto _ : state) service.animate(kFrame);
  state.counters["humans"] = static_cast<double>(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimationPhase)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// As the game does: every frame a few humans change state (flee, calm down, get carried).
void BM_AnimationPhaseWithStateChanges(benchmark::State& state) {
  const int humans = static_cast<int>(state.range(0));
  Town town(humans);
  std::vector<anim::Animator*> animators = town.world().findObjectsOfType<anim::Animator>();
  std::size_t next = 0;
  int frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < humans / 50; ++i) {  // 2% per frame
      animators[next]->play(kStates[(next + static_cast<std::size_t>(frame)) % 5]);
      next = (next + 7) % animators.size();
    }
    town.world().service<anim::AnimationService>().animate(kFrame);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * humans);
}
BENCHMARK(BM_AnimationPhaseWithStateChanges)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WholeFrame(benchmark::State& state) {
  Town town(static_cast<int>(state.range(0)));
  for (auto _ : state) town.world().tick(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WholeFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
