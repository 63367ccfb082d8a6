// Whole frames of the boss fight on the headless world with real physics: the placing frame, where every gathered
// weapon is cloned with its body and two tweens at once, and a whole fight from the countdown's end to the result.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "boss_arena.hpp"
#include "engine/log/log.hpp"
#include "engine/math/random.hpp"
#include "engine/prefs/preferences.hpp"

namespace {

using bosstest::kFrame;

// One level, loaded and past its first frame, with `weapons` kills of the first type.
struct Level {
  explicit Level(int weapons) {
    engine::Preferences::install(nullptr);
    engine::Preferences::deleteAll();
    // Level 2 with a multiplier that needs every weapon: the fight runs through all the throws.
    engine::Preferences::setInt("Lvl", 2);
    engine::Preferences::setFloat("BossHealth", static_cast<float>(weapons));
    engine::random::seed(99);
    world.service<engine::anim::AnimationService>();
    builder = std::make_unique<bosstest::ArenaBuilder>(world, bosstest::ArenaOptions{});
    world.loadSceneNow(0);
    world.tick(kFrame);
    builder->arena().loot->numberForLoot = {weapons};
  }
  ~Level() = default;
  BossModeScript& script() { return *builder->arena().script; }

  engine::World world{[] {
    engine::WorldSettings settings;
    settings.firstFrameTime = kFrame;
    return settings;
  }()};
  engine::PhysicsService& physics{world.service<engine::PhysicsService>()};
  std::unique_ptr<bosstest::ArenaBuilder> builder;
};

// Frames from the switch's start to the placing frame: 1.6 s rounded up to whole frames (103), then 2 s (128).
constexpr int kFramesToPlacing = 103 + 128;

// The placing frame alone (clones, their tweens and body fields), or the physics frame after it, where Bullet
// makes the bodies and meets every weapon overlapping every other at the spawn point.
void placing(benchmark::State& state, bool timePhysicsFrame) {
  engine::log::setConsoleEnabled(false);
  const int weapons = static_cast<int>(state.range(0));
  std::optional<Level> level;
  for (auto _ : state) {
    state.PauseTiming();
    level.reset();
    level.emplace(weapons);
    level->script().startRoutine(level->script().StartBossMode());
    for (int i = 0; i < kFramesToPlacing - 1; ++i) level->world.tick(kFrame);
    if (level->script().numberOfWeapons != 0) {
      state.SkipWithError("the weapons were placed before the timed frame");
      break;
    }
    if (timePhysicsFrame) {
      level->world.tick(kFrame);
      state.ResumeTiming();
      level->world.tick(kFrame);
    } else {
      state.ResumeTiming();
      level->world.tick(kFrame);
    }
    if (level->script().numberOfWeapons != weapons) {
      state.SkipWithError("the weapons were not placed in the placing frame");
      break;
    }
  }
  state.counters["weapons"] = weapons;
}
void BM_PlacingFrame(benchmark::State& state) { placing(state, false); }
void BM_FrameAfterPlacing(benchmark::State& state) { placing(state, true); }
BENCHMARK(BM_PlacingFrame)->Arg(20)->Arg(100)->Arg(300)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAfterPlacing)->Arg(20)->Arg(100)->Arg(300)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_WholeFight(benchmark::State& state) {
  engine::log::setConsoleEnabled(false);
  const int weapons = static_cast<int>(state.range(0));
  std::int64_t frames = 0;
  std::optional<Level> level;
  for (auto _ : state) {
    state.PauseTiming();
    level.reset();
    level.emplace(weapons);
    state.ResumeTiming();
    BossModeScript& script = level->script();
    script.startRoutine(script.StartBossMode());
    for (int i = 0; i < kFramesToPlacing + 128; ++i, ++frames) level->world.tick(kFrame);
    script.ClickToStartTheFight();
    while (!script.isFightOver()) {
      level->world.tick(kFrame);
      ++frames;
    }
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["frame_time"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeFight)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
