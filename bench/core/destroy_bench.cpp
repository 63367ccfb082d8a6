// Destruction: the cost of destroying N root objects (each with a component) in one frame, and of destroying N
// children of one parent, among 4,000 objects that stay. Linear destruction keeps the time per object flat as N
// grows. Run: build/bench/core/bench_destroy --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/world.hpp"

using namespace engine;

namespace {

// Overrides no hook, so each doomed root brings one component to tear down but no script code of
// its own.
struct Payload : Component {
  int value = 0;
};

constexpr int kBystanders = 4000;

void BM_DestroyRootsInOneFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  world.createEmptyScene();
  for (int i = 0; i < kBystanders; ++i) world.createObject("stays");
  // Gets the first frame of the 4,000 staying objects over before the timed loop.
  world.tick(1.0 / 60.0);
  std::vector<SceneObject*> doomed;
  for (auto _ : state) {
    state.PauseTiming();
    doomed.clear();
    for (int i = 0; i < count; ++i) {
      SceneObject& o = world.createObject("doomed");
      o.addComponent<Payload>();
      // These pointers are followed only up to the destroy calls; the next iteration clears the
      // list without touching the objects.
      doomed.push_back(&o);
    }
    state.ResumeTiming();
    for (SceneObject* o : doomed) world.destroy(o);
    // Ticking inside the timed part counts the work that destroy() leaves to the frame. It also
    // counts the frame's own cost, which is shared among fewer objects at 1,000 than at 8,000.
    world.tick(1.0 / 60.0);
  }
  // Count times iterations over the measured time, then inverted into seconds per object: 1,000
  // objects in 250 us give 250n.
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyRootsInOneFrame)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

void BM_DestroyChildrenOfOneParentInOneFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  world.createEmptyScene();
  for (int i = 0; i < kBystanders; ++i) world.createObject("stays");
  SceneObject& parent = world.createObject("parent");
  world.tick(1.0 / 60.0);
  std::vector<SceneObject*> doomed;
  for (auto _ : state) {
    state.PauseTiming();
    doomed.clear();
    for (int i = 0; i < count; ++i) {
      SceneObject& o = world.createObject("child");
      o.transform().setParent(&parent.transform());
      doomed.push_back(&o);
    }
    state.ResumeTiming();
    // The parent stays alive and the children go one by one in creation order, so its list empties
    // from the front.
    for (SceneObject* o : doomed) world.destroy(o);
    world.tick(1.0 / 60.0);
  }
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyChildrenOfOneParentInOneFrame)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
