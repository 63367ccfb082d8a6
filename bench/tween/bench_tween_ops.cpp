// Cost per frame of many concurrent tweens: the tween library's position operations (one routine each on the
// shared host) and the runner's path moves, against the same frame with the same objects and no tweens. Each
// iteration is one whole frame (world.tick) at 60 frames a second; the moves last far longer than the run, so the
// count stays constant.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/tween/path_move.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLongDuration = 1.0e6f;

enum class Load { None, PositionOperations, PathMoves };

void runFrames(benchmark::State& state, Load load) {
  engine::log::setConsoleEnabled(false);
  const int count = static_cast<int>(state.range(0));
  engine::World world;
  world.createEmptyScene("Bench");
  world.tick(kFrame);
  for (int i = 0; i < count; ++i) {
    engine::Transform& target = world.createObject("Mover").transform();
    target.setPosition(engine::Vec3(static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)));
    const engine::Vec3 end = target.position() + engine::Vec3(0.0f, 0.0f, 50.0f);
    if (load == Load::PositionOperations) {
      VorlanLibrary::Core::VorlanTools::Position(target, end, kLongDuration);
    } else if (load == Load::PathMoves) {
      engine::tween::pathMove(target, {end - engine::Vec3(5.0f, 0.0f, 25.0f), end}, kLongDuration);
    }
  }
  world.tick(kFrame);  // path moves start (and build their curves) on their first update
  for (auto _ : state) world.tick(kFrame);
  state.counters["tweens"] = load == Load::None ? 0 : count;
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_FrameWithoutTweens(benchmark::State& state) { runFrames(state, Load::None); }
void BM_FrameWithPositionOperations(benchmark::State& state) { runFrames(state, Load::PositionOperations); }
void BM_FrameWithPathMoves(benchmark::State& state) { runFrames(state, Load::PathMoves); }

BENCHMARK(BM_FrameWithoutTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithPositionOperations)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithPathMoves)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
