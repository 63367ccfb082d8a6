// Navigation costs on the town: building the mesh, nearest-point queries, and one crowd update of
// N wandering agents (each picks a new random destination when it arrives, as the game's humans do).
//
//   bench_nav --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/log/log.hpp"
#include "engine/nav/recast/crowd.hpp"
#include "town_fixture.hpp"

namespace {

using namespace engine;
using namespace engine::nav;

constexpr float kFrame = 1.0f / 60.0f;

const NavMesh& town() {
  static const NavMesh mesh = [] {
    NavMesh built;
    const NavStatus status = built.build(testing::makeTown());
    if (!status.ok()) log::error(status.message());
    return built;
  }();
  return mesh;
}

void BM_BuildTownMesh(benchmark::State& state) {
  const NavMeshGeometry geometry = testing::makeTown();
  int polygons = 0;
  for (auto _ : state) {
    NavMesh mesh;
    const NavStatus status = mesh.build(geometry);
    if (!status.ok()) state.SkipWithError(status.message().c_str());
    polygons = mesh.polygonCount();
    benchmark::DoNotOptimize(polygons);
  }
  state.counters["polygons"] = polygons;
  state.counters["buildings"] = static_cast<double>(geometry.obstacles.size());
}
BENCHMARK(BM_BuildTownMesh)->Unit(benchmark::kMillisecond);

void BM_NearestPoint(benchmark::State& state) {
  const NavMesh& mesh = town();
  Xorshift128 random(5);
  std::vector<Vec3> probes;
  for (int i = 0; i < 1024; ++i)
    probes.emplace_back(testing::draw(random, -60, 60), 0.0f, testing::draw(random, -60, 60));
  std::size_t next = 0;
  NavMeshHit hit;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mesh.nearestPoint(probes[next++ & 1023], 10.0f, hit));
  }
}
BENCHMARK(BM_NearestPoint);

// One frame of N wandering agents: the game-side wander check plus NavCrowd::update.
void BM_CrowdUpdate(benchmark::State& state) {
  const NavMesh& mesh = town();
  NavCrowd crowd(mesh);
  Xorshift128 random(11);
  std::vector<AgentHandle> agents;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) agents.push_back(crowd.addAgent(*mesh.randomPoint(random)));
  long long newDestinations = 0;
  const auto frame = [&] {
    for (const AgentHandle agent : agents) {
      if (!crowd.pathPending(agent) && crowd.remainingDistance(agent) < 0.5f) {
        crowd.setDestination(agent, *mesh.randomPoint(random));
        ++newDestinations;
      }
    }
    crowd.update(kFrame);
  };
  // Past the start-up burst, when every agent asks for its first path at once.
  for (int i = 0; i < 1200; ++i) frame();
  newDestinations = 0;
  for (auto _ : state) frame();
  state.counters["agents"] = count;
  state.counters["paths/frame"] = benchmark::Counter(static_cast<double>(newDestinations) / state.iterations());
}
BENCHMARK(BM_CrowdUpdate)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
