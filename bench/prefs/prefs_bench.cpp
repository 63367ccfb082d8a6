// Cost of the per-frame flush on a real file store (WAL, synchronous=NORMAL), and of the in-memory reads and writes
// game code does between flushes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/prefs/preference_store.hpp"

namespace {

// A file store in a fresh temporary folder, removed afterwards.
class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tendrils-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    store_ = engine::PreferenceStore::open(folder_ / "preferences.sqlite3");
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  engine::PreferenceStore& store() { return *store_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<engine::PreferenceStore> store_;
};

std::vector<std::string> keyNames(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) {
    keys.emplace_back("upgrade_price_");
    keys.back() += std::to_string(i);  // appended: `"literal" + std::to_string(i)` trips a false g++ 12 -Wrestrict
  }
  return keys;
}

// One frame's flush with `range(0)` keys changed, in a store that already holds 100 keys.
void BM_FlushDirtyKeys(benchmark::State& state) {
  ScratchStore scratch;
  engine::PreferenceStore& store = scratch.store();
  if (!store.isPersistent()) {
    state.SkipWithError("no file store");
    return;
  }
  const std::vector<std::string> all = keyNames(100);
  for (const std::string& key : all) store.setInt(key, 0);
  store.flush();

  const auto dirty = static_cast<std::size_t>(state.range(0));
  std::int32_t value = 0;
  for (auto _ : state) {
    ++value;
    for (std::size_t i = 0; i < dirty; ++i) store.setInt(all[i], value);
    if (!store.flush()) state.SkipWithError("flush failed");
  }
  state.counters["keys"] = static_cast<double>(dirty);
}
BENCHMARK(BM_FlushDirtyKeys)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The same writes with no file behind them: what the bookkeeping alone costs.
void BM_FlushDirtyKeysInMemory(benchmark::State& state) {
  auto store = engine::PreferenceStore::inMemory();
  const std::vector<std::string> all = keyNames(100);
  const auto dirty = static_cast<std::size_t>(state.range(0));
  std::int32_t value = 0;
  for (auto _ : state) {
    ++value;
    for (std::size_t i = 0; i < dirty; ++i) store->setInt(all[i], value);
    store->flush();
  }
}
BENCHMARK(BM_FlushDirtyKeysInMemory)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
  auto store = engine::PreferenceStore::inMemory();
  const std::vector<std::string> all = keyNames(100);
  for (const std::string& key : all) store->setInt(key, 1);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->getInt(all[i]));
    i = (i + 1) % all.size();
  }
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
