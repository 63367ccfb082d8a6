// Cost of the path move's curve: building the length table when a move starts, and the two per-frame queries
// (the point at a path fraction, and the constant-speed point at an eased fraction, which adds the look-up).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/tween/catmull_rom_path.hpp"

namespace {

// A winding path of n way points, about 2 m apart.
std::vector<engine::Vec3> windingPath(int n) {
  std::vector<engine::Vec3> points;
  points.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float angle = 0.7f * static_cast<float>(i);
    points.push_back({3.0f * std::cos(angle) + 0.5f * static_cast<float>(i), 0.2f * static_cast<float>(i % 3),
                      3.0f * std::sin(angle)});
  }
  return points;
}

void BM_BuildPath(benchmark::State& state) {
  const std::vector<engine::Vec3> points = windingPath(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine::CatmullRomPath path(points, false, engine::CatmullRomPath::kDefaultResolution);
    benchmark::DoNotOptimize(path.length());
  }
}
BENCHMARK(BM_BuildPath)->Arg(4)->Arg(16)->Arg(64);

// One query per iteration, fractions spread over the whole path so every section is visited.
constexpr int kQueries = 1024;

void BM_EvaluateAtPathFraction(benchmark::State& state) {
  const engine::CatmullRomPath path(windingPath(static_cast<int>(state.range(0))));
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.evaluate(static_cast<float>(i) / kQueries));
    i = (i + 1) % kQueries;
  }
}
BENCHMARK(BM_EvaluateAtPathFraction)->Arg(4)->Arg(16)->Arg(64);

void BM_PositionAtEasedFraction(benchmark::State& state) {
  const engine::CatmullRomPath path(windingPath(static_cast<int>(state.range(0))));
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.positionAtEasedFraction(static_cast<float>(i) / kQueries));
    i = (i + 1) % kQueries;
  }
}
BENCHMARK(BM_PositionAtEasedFraction)->Arg(4)->Arg(16)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
