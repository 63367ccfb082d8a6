// Whole-frame cost of a town scene with N NavMeshAgent components wandering: each agent's onUpdate picks a new
// random destination when it has arrived (as the game's humans do), then the frame loop runs the navigation
// service (crowd update and transform write-back) in its animation phase.
//
//   bench_navigation_agents --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/log/log.hpp"
#include "engine/math/random.hpp"
#include "engine/nav/components/nav_mesh_agent.hpp"
#include "engine/nav/components/nav_mesh_source.hpp"
#include "engine/nav/components/nav_mesh_surface.hpp"
#include "engine/nav/components/navigation_service.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

float draw(Xorshift128& random, float min, float max) {
  return min + (max - min) * static_cast<float>(random.next() >> 8) * (1.0f / 16777216.0f);
}

// Walks to a random point of the mesh, then to another.
class Wanderer : public Component {
 public:
  Xorshift128* random = nullptr;
  const nav::NavMesh* mesh = nullptr;
  long long* newDestinations = nullptr;

  void onUpdate() override {
    NavMeshAgent* agent = getComponent<NavMeshAgent>();
    if (agent->pathPending() || agent->remainingDistance() >= 0.5f) return;
    if (auto point = mesh->randomPoint(*random)) {
      agent->setDestination(*point);
      ++*newDestinations;
    }
  }
};

// A 120 x 120 m ground plate and a 7 x 7 grid of seeded box buildings, as scene objects.
struct TownWorld {
  explicit TownWorld(int agents) {
    log::setConsoleLevel(log::Level::Warning);
    world.createEmptyScene("Town");
    SceneObject& ground = world.createObject("Ground");
    ground.addComponent<MeshRenderer>().shape = MeshShape{.primitive = "plane", .size = Vec3(120.0f, 0.0f, 120.0f)};
    ground.addComponent<NavMeshSource>();
    Xorshift128 layout(7);
    for (int i = 0; i < 7; ++i) {
      for (int j = 0; j < 7; ++j) {
        const float height = draw(layout, 3.0f, 12.0f);
        SceneObject& building = world.createObject("Building");
        building.transform().setPosition(Vec3(-48.0f + 16.0f * i, 0.5f * height, -48.0f + 16.0f * j));
        building.transform().setEulerAngles(Vec3(0.0f, draw(layout, -25.0f, 25.0f), 0.0f));
        building.addComponent<MeshRenderer>().shape =
            MeshShape{.primitive = "box", .size = Vec3(draw(layout, 5.0f, 9.0f), height, draw(layout, 5.0f, 9.0f))};
        building.addComponent<NavMeshSource>().kind = NavMeshSourceKind::Obstacle;
      }
    }
    surface = &world.createObject("Navigation").addComponent<NavMeshSurface>();
    for (int i = 0; i < agents; ++i) {
      SceneObject& human = world.createObject("Human");
      human.transform().setPosition(*surface->mesh().randomPoint(random));
      human.addComponent<NavMeshAgent>();
      auto& wanderer = human.addComponent<Wanderer>();
      wanderer.random = &random;
      wanderer.mesh = &surface->mesh();
      wanderer.newDestinations = &newDestinations;
    }
  }

  World world;
  NavigationService& navigation{world.service<NavigationService>()};
  NavMeshSurface* surface = nullptr;
  Xorshift128 random{11};
  long long newDestinations = 0;
};

void BM_WanderingAgentsFrame(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  auto town = std::make_unique<TownWorld>(count);
  if (!town->surface->isBuilt()) {
    state.SkipWithError("the town mesh did not build");
    return;
  }
  // Past the start-up burst, when every agent asks for its first path at once.
  for (int i = 0; i < 1200; ++i) town->world.tick(kFrame);
  town->newDestinations = 0;
  for (auto _ : state) town->world.tick(kFrame);
  state.counters["agents"] = town->navigation.agentCount();
  state.counters["paths/frame"] =
      benchmark::Counter(static_cast<double>(town->newDestinations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WanderingAgentsFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
