// 10,000 objects a round: spawned from a prebaked PoolManager pool and given back, against cloned from the
// template and destroyed (deferred, carried out by one frame of the real loop). The per_object counter is the time
// of one object's round trip.
//
//   ./build-release/bench/pooling/bench_pooling --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/data/content.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/world.hpp"
#include "game/pooling/PoolManager.hpp"

namespace {

constexpr int kObjects = 10000;

// A coin-like template: a root with two children and a component with authored fields on each.
const char* const kTemplate = R"({"object": {"name": "Coin", "children": [
    {"name": "Face", "rotation": [0, 0, 90]}, {"name": "Rim", "rotation": [0, 0, 90]}]}})";

struct Setup {
  Setup() {
    engine::log::setConsoleEnabled(false);
    world.createEmptyScene("Bench");
    std::string error;
    coin = engine::loadTemplateText(world, "Coin", kTemplate, error);
  }
  engine::World world;
  engine::SceneObject* coin = nullptr;
};

void perObject(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(kObjects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PoolSpawnAndReturn(benchmark::State& state) {
  Setup setup;
  engine::SceneObject& object = setup.world.createObject("Pools");
  PoolManager& pools = object.addComponent<PoolManager>();
  pools.PoolItems()[ePoolItem::Item] = PoolDefinition{setup.coin, kObjects};
  pools.Prebake();
  std::vector<engine::SceneObject*> out(kObjects);
  for (auto _ : state) {
    for (int i = 0; i < kObjects; ++i) out[static_cast<std::size_t>(i)] = pools.SpawnObject(ePoolItem::Item);
    for (engine::SceneObject* o : out) pools.BackToPool(o, ePoolItem::Item);
    benchmark::DoNotOptimize(out.data());
  }
  perObject(state);
}
BENCHMARK(BM_PoolSpawnAndReturn)->Unit(benchmark::kMillisecond);

void BM_CloneAndDestroy(benchmark::State& state) {
  Setup setup;
  std::vector<engine::SceneObject*> out(kObjects);
  for (auto _ : state) {
    for (int i = 0; i < kObjects; ++i) out[static_cast<std::size_t>(i)] = &setup.world.instantiate(*setup.coin);
    for (engine::SceneObject* o : out) setup.world.destroy(o);
    setup.world.tick(1.0 / 60.0);  // carries the destroys out and releases the memory
    benchmark::DoNotOptimize(out.data());
  }
  perObject(state);
}
BENCHMARK(BM_CloneAndDestroy)->Unit(benchmark::kMillisecond);

}  // namespace
