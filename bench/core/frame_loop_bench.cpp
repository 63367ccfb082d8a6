// Frame-loop overhead: the cost per component of dispatching the per-frame hook, and the cost of resuming
// routines that wait. Run: build/bench/core/bench_frame_loop --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include "engine/scene/world.hpp"

using namespace engine;

namespace {

// The hook does a single float addition, so the figure leans towards the cost of dispatching it.
struct Spinner : Component {
  float angle = 0.0f;
  void onUpdate() override { angle += Time::frameTime(); }
};

// Does nothing per frame: shows what a component without frame hooks costs (nothing).
struct Idle : Component {
  int value = 0;
};

// Never finishes: each resume adds once and suspends until the next frame. The float behind sink
// must stay valid for as long as the routine can be resumed.
Routine waitEveryFrame(float* sink) {
  for (;;) {
    *sink += 1.0f;
    co_await nextFrame();
  }
}

// At 60 frames a second a 0.5 s wait spans about 30 frames, so on most frames the routine is only
// waiting.
Routine waitSecondsLoop(float* sink) {
  for (;;) {
    *sink += 1.0f;
    co_await waitSeconds(0.5f);
  }
}

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  World world;
  world.createEmptyScene();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) world.createObject("o").addComponent<Spinner>();
  world.tick(1.0 / 60.0);
  for (auto _ : state) world.tick(1.0 / 60.0);
  // Divides the whole frame, fixed overhead included, by the component count: 10,000 components in
  // 50 us show as 5n.
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithIdleComponents(benchmark::State& state) {
  World world;
  world.createEmptyScene();
  for (int i = 0; i < state.range(0); ++i) world.createObject("o").addComponent<Idle>();
  world.tick(1.0 / 60.0);
  // There is no per-component counter here; compare the whole frame time with the 10,000 run of
  // the updating components.
  for (auto _ : state) world.tick(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameResumingRoutinesEveryFrame(benchmark::State& state) {
  World world;
  world.createEmptyScene();
  float sink = 0.0f;
  auto& host = world.createObject("host").addComponent<Idle>();
  const int count = static_cast<int>(state.range(0));
  // One component hosts all the routines, so the frame has a single object and the time goes
  // mainly into resuming.
  for (int i = 0; i < count; ++i) host.startRoutine(waitEveryFrame(&sink));
  world.tick(1.0 / 60.0);
  for (auto _ : state) world.tick(1.0 / 60.0);
  benchmark::DoNotOptimize(sink);
  state.counters["ns_per_routine"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameResumingRoutinesEveryFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRoutinesWaitingSeconds(benchmark::State& state) {
  World world;
  world.createEmptyScene();
  float sink = 0.0f;
  auto& host = world.createObject("host").addComponent<Idle>();
  // The routines start together with equal waits, so they also wake together: about one frame in
  // 30 resumes them all, and the reported time averages that frame with the quiet ones.
  for (int i = 0; i < state.range(0); ++i) host.startRoutine(waitSecondsLoop(&sink));
  world.tick(1.0 / 60.0);
  for (auto _ : state) world.tick(1.0 / 60.0);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_FrameWithRoutinesWaitingSeconds)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
