// The whole game, headless, on the shipped content with the town's crowd raised to N humans: the same session the
// game binary runs (physics, navigation, animation, preferences, the autoplay driver steering the creature).
//   BM_GameFrame/N    one steady frame (the world's tick; the driver's own work is not counted, as in
//                     `tendrils --bench`), over the same stretch of play for every N: frames 121-360 after 120
//                     frames of warm-up; ns_per_human = frame time / N; heap_per_human = heap bytes in use with
//                     N humans minus those with none, over N (glibc's allocator statistics); objects_per_human
//                     = scene objects with N humans minus those with none, over N
//   BM_GameExit/N     ending the session after its first frame: shutdown and the destruction of every object
//   BM_GameReload/N   the frame that reloads the game scene (old town destroyed, the new one built and spawned);
//                     N = 48 is the shipped level's load
//   BM_GameBuild/N    making the session: content read, the game scene built and its crowd spawned
// Run: build-release/bench/game/bench_game_frame --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "autoplay.hpp"
#include "engine/data/content.hpp"
#include "engine/log/log.hpp"
#include "session.hpp"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kGameScene = 1;
// The frames BM_GameFrame plays before timing (paths found, the hunt under way) and then times. Fixed, not as many
// as fit in a minimum time: a bigger crowd would otherwise be timed over fewer frames nearer the start, a different
// stretch of the game from a smaller one's, and the cost per human would not compare like with like.
constexpr int kWarmUpFrames = 120;
constexpr int kTimedFrames = 240;

fs::path sourceContent() {
  if (const char* dir = std::getenv("TENDRILS_CONTENT_DIR")) return dir;
  return TENDRILS_BENCH_CONTENT_DIR;
}

// The folders contentWith made, removed when the program ends (they would pile up in the temporary folder).
struct MadeFolders {
  std::map<int, fs::path> byHumans;
  ~MadeFolders() {
    std::error_code ignored;
    for (const auto& [humans, folder] : byHumans) fs::remove_all(folder, ignored);  // the links, not their targets
  }
};

// A content folder whose game scene spawns `humans` humans; the rest links to the shipped files. Made once per N.
fs::path contentWith(int humans) {
  static MadeFolders madeFolders;
  auto& made = madeFolders.byHumans;
  if (auto it = made.find(humans); it != made.end()) return it->second;
  const fs::path source = sourceContent();
  const fs::path folder = fs::temp_directory_path() /
                          ("tendrils-bench-content-" + std::to_string(::getpid()) + "-" + std::to_string(humans));
  fs::remove_all(folder);
  fs::create_directories(folder / "scenes");
  for (const auto& entry : fs::directory_iterator(source)) {
    if (entry.path().filename() != "scenes")
      fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
  }
  for (const auto& entry : fs::directory_iterator(source / "scenes")) {
    if (entry.path().filename() != "game.json") {
      fs::create_symlink(entry.path(), folder / "scenes" / entry.path().filename());
    }
  }
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(source / "scenes" / "game.json"));
  for (auto& object : scene["objects"]) {
    if (!object.contains("components")) continue;
    for (auto& component : object["components"]) {
      if (component["type"] == "HumanManager") component["fields"]["maxHumanInScene"] = humans;
    }
  }
  std::ofstream(folder / "scenes" / "game.json") << scene.dump();
  made.emplace(humans, folder);
  return folder;
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

class Game {
 public:
  explicit Game(int humans) : data_(fs::temp_directory_path() / ("tendrils-bench-data-" + std::to_string(::getpid()))) {
    engine::log::setConsoleEnabled(false);
    fs::remove_all(data_);
    fs::create_directories(data_);
    app::Options options;
    options.headless = true;
    options.seed = 5;
    options.quiet = true;
    options.contentDir = contentWith(humans).string();
    options.dataDir = data_.string();
    options.startScene = kGameScene;
    session_.emplace(options, kFrame);
    if (!session_->ok()) throw std::runtime_error(session_->error());
    autoplay_.emplace(session_->input(), options.width, options.height);
  }
  ~Game() {
    autoplay_.reset();
    session_.reset();
    fs::remove_all(data_);
  }
  // Returns the seconds the world's tick took: the game's frame, without the driver standing in for the finger
  // (as `tendrils --bench` counts it).
  double frame() {
    autoplay_->beforeTick(session_->world());
    const auto start = Clock::now();
    session_->world().tick(kFrame);
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    autoplay_->afterTick(session_->world(), ++frames_, false);
    return spent;
  }
  engine::World& world() { return session_->world(); }
  // Shutdown and destruction, as the game binary ends.
  void end() {
    autoplay_.reset();
    session_->shutdown();
    session_.reset();
  }

 private:
  fs::path data_;
  std::optional<app::Session> session_;
  std::optional<app::AutoplayDriver> autoplay_;
  std::uint64_t frames_ = 0;
};

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Per human from the timed seconds (the manual time of the iterations), not from the process's CPU time.
void perHuman(benchmark::State& state, double seconds) {
  state.counters["ns_per_human"] =
      seconds * 1e9 / static_cast<double>(state.iterations()) / static_cast<double>(std::max<long>(state.range(0), 1));
}

void BM_GameFrame(benchmark::State& state) {
  const int humans = static_cast<int>(state.range(0));
  std::size_t empty = 0;
  std::size_t emptyObjects = 0;
  {
    const std::size_t before = heapInUse();
    Game none(0);
    for (int i = 0; i < 3; ++i) none.frame();
    empty = heapInUse() - before;
    emptyObjects = none.world().objectCount();
  }
  const std::size_t before = heapInUse();
  Game game(humans);
  for (int i = 0; i < kWarmUpFrames; ++i) game.frame();
  const std::size_t used = heapInUse() - before;
  double total = 0.0;
  for (auto _ : state) {
    const double spent = game.frame();
    total += spent;
    state.SetIterationTime(spent);
  }
  perHuman(state, total);
  state.counters["heap_per_human"] =
      static_cast<double>(used > empty ? used - empty : 0) / static_cast<double>(std::max(humans, 1));
  state.counters["objects"] = static_cast<double>(game.world().objectCount());
  state.counters["objects_per_human"] =
      static_cast<double>(game.world().objectCount() - std::min(emptyObjects, game.world().objectCount())) /
      static_cast<double>(std::max(humans, 1));
}
BENCHMARK(BM_GameFrame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

void BM_GameExit(benchmark::State& state) {
  const int humans = static_cast<int>(state.range(0));
  double total = 0.0;
  for (auto _ : state) {
    auto game = std::make_unique<Game>(humans);
    game->frame();
    const auto start = Clock::now();
    game->end();
    const double spent = seconds(start);
    total += spent;
    state.SetIterationTime(spent);
    game.reset();
  }
  perHuman(state, total);
}
BENCHMARK(BM_GameExit)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_GameReload(benchmark::State& state) {
  const int humans = static_cast<int>(state.range(0));
  Game game(humans);
  for (int i = 0; i < 30; ++i) game.frame();
  double total = 0.0;
  for (auto _ : state) {
    game.world().loadScene(kGameScene);
    const double spent = game.frame();  // carries out the load at its start
    total += spent;
    state.SetIterationTime(spent);
    for (int i = 0; i < 3; ++i) game.frame();
  }
  perHuman(state, total);
}
BENCHMARK(BM_GameReload)
    ->Arg(48)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_GameBuild(benchmark::State& state) {
  const int humans = static_cast<int>(state.range(0));
  contentWith(humans);  // the content folder is made once, outside the timing
  double total = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto game = std::make_unique<Game>(humans);
    const double spent = seconds(start);
    total += spent;
    state.SetIterationTime(spent);
    game.reset();
  }
  perHuman(state, total);
}
BENCHMARK(BM_GameBuild)->Arg(48)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
