// Cost of the physics world's fixed step and queries.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/quaternion.hpp"
#include "engine/physics/bullet/physics_world.hpp"

namespace {

using namespace engine;
using namespace engine::physics;

constexpr float kDt = 0.02f;

// 200 boxes in a loose 10 x 4 x 5 grid, dropped from 2-12 m onto a floor, each turned a little so they tumble.
std::unique_ptr<PhysicsWorld> boxesOverFloor(std::vector<BodyHandle>* boxes = nullptr) {
  auto world = std::make_unique<PhysicsWorld>();
  world->createBody({.shape = Shape::box({50, 0.5f, 50}), .mass = 0, .position = {0, -0.5f, 0}});
  for (int i = 0; i < 200; ++i) {
    const float x = static_cast<float>(i % 10) * 1.5f - 7.0f;
    const float z = static_cast<float>((i / 10) % 4) * 1.5f - 2.0f;
    const float y = 2.0f + static_cast<float>(i / 40) * 2.5f;
    const BodyHandle box = world->createBody({.shape = Shape::box({0.4f, 0.4f, 0.4f}),
                                              .position = {x, y, z},
                                              .rotation = quaternion::fromEuler(7.0f * i, 11.0f * i, 5.0f * i)});
    if (boxes) boxes->push_back(box);
  }
  return world;
}

// One episode: the boxes fall, pile up and settle over range(0) steps. Time is per step (median over
// repetitions), world construction excluded.
void BM_FallingBoxesStep(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto world = boxesOverFloor();
    state.ResumeTiming();
    for (int i = 0; i < steps; ++i) world->step(kDt);
    benchmark::ClobberMemory();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["per_step"] = benchmark::Counter(
      static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// 60 steps: falling and first impacts, every box awake. 500 steps: the full 10 s, most of it at rest.
BENCHMARK(BM_FallingBoxesStep)->Arg(60)->Arg(500)->Unit(benchmark::kMillisecond);

// The same pile once every box sleeps (Bullet puts a touching group to sleep only when all of it is still, which
// takes about 15 s here): one step per iteration.
void BM_RestingBoxesStep(benchmark::State& state) {
  std::vector<BodyHandle> boxes;
  auto world = boxesOverFloor(&boxes);
  const auto allAsleep = [&] {
    for (BodyHandle box : boxes) {
      if (!world->isSleeping(box)) return false;
    }
    return true;
  };
  for (int i = 0; i < 3000 && !allAsleep(); ++i) world->step(kDt);
  if (!allAsleep()) state.SkipWithError("the pile did not fall asleep within 60 s");
  for (auto _ : state) world->step(kDt);
}
BENCHMARK(BM_RestingBoxesStep)->Unit(benchmark::kMicrosecond);

// Ray casts down through the settled pile.
void BM_RaycastIntoPile(benchmark::State& state) {
  auto world = boxesOverFloor();
  for (int i = 0; i < 500; ++i) world->step(kDt);
  int i = 0;
  for (auto _ : state) {
    const float x = static_cast<float>(i % 97) * 0.2f - 9.7f;
    const float z = static_cast<float>(i % 31) * 0.2f - 3.1f;
    benchmark::DoNotOptimize(world->raycast({x, 20, z}, {0, -1, 0}, 30.0f));
    ++i;
  }
}
BENCHMARK(BM_RaycastIntoPile);

// One character walking a circle among the settled pile: one move() per frame.
void BM_CharacterMove(benchmark::State& state) {
  auto world = boxesOverFloor();
  for (int i = 0; i < 500; ++i) world->step(kDt);
  const CharacterHandle character = world->createCharacter({.position = {0, 1.2f, 8}});
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.01f;
    const Vec3 walk(std::cos(angle) * 0.08f, -0.2f, std::sin(angle) * 0.08f);
    benchmark::DoNotOptimize(world->move(character, walk));
  }
}
BENCHMARK(BM_CharacterMove);

}  // namespace

BENCHMARK_MAIN();
