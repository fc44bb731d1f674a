// Cost of the preference store's hot operations: a save (one transaction, fsync'd) and a read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/PrefsStore.h"

namespace {

// A store on a fresh file in the temporary folder, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "splitshot-bench-XXXXXX").string();
    // mkdtemp fills in the X's inside the string itself, so the buffer must be writable, and dir_
    // takes the finished name only after the call.
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    store_.Open(dir_);
    // Filling and saving here keeps the first timed save from also carrying these 101 entries.
    for (int i = 0; i < 100; ++i) store_.SetInt(Key(i), i);
    store_.SetString("LevelData", std::string(4000, 'x'));
    store_.Save();
  }
  ~BenchStore() {
    // Closed by hand because store_ would otherwise be destroyed only after this body, when its
    // folder is already gone.
    store_.Close();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  static std::string Key(int i) { return "key" + std::to_string(i); }
  engine::PrefsStore& store() { return store_; }

 private:
  std::filesystem::path dir_;
  engine::PrefsStore store_;
};

void BM_PrefsSaveChangedKeys(benchmark::State& state) {
  BenchStore bench;
  const int changed = static_cast<int>(state.range(0));
  std::vector<std::string> keys;
  for (int i = 0; i < changed; ++i) keys.push_back(BenchStore::Key(i));
  int round = 0;
  for (auto _ : state) {
    ++round;
    // The value is the round number, so from the second round on every SetInt really changes what
    // its key held.
    for (const std::string& key : keys) bench.store().SetInt(key, round);
    if (!bench.store().Save()) state.SkipWithError("save failed");
  }
  // Items are keys, not saves: with 40 changed keys one iteration counts as 40.
  state.SetItemsProcessed(state.iterations() * changed);
}
BENCHMARK(BM_PrefsSaveChangedKeys)->Arg(1)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetIntWarm(benchmark::State& state) {
  BenchStore bench;
  // One of the keys the constructor wrote, so the read finds 57 and not the fallback of -1.
  const std::string key = BenchStore::Key(57);
  for (auto _ : state) benchmark::DoNotOptimize(bench.store().GetInt(key, -1));
}
BENCHMARK(BM_PrefsGetIntWarm);

}  // namespace
