// Benchmarks of the stored preferences: reads and writes on a store of about
// a thousand keys, and a save of a hundred changed keys.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 1000;

// A saved store of kKeys keys (half ints, half strings) in its own folder.
class PrefsFixture {
 public:
  PrefsFixture() {
    static int counter = 0;
    m_dir = fs::temp_directory_path() /
            ("cobalt-prefs-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(m_dir);
    m_store = std::make_unique<engine::PrefsStore>(m_dir / "prefs.db");
    for (int i = 0; i < kKeys; ++i) {
      m_intKeys.push_back("game.int." + std::to_string(i));
      m_stringKeys.push_back("game.string." + std::to_string(i));
    }
    for (int i = 0; i < kKeys / 2; ++i) {
      m_store->SetInt(m_intKeys[i], i);
      m_store->SetString(m_stringKeys[i], "value of a typical setting " + std::to_string(i));
    }
    m_store->Save();
  }
  ~PrefsFixture() {
    m_store.reset();
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }

  engine::PrefsStore& Store() { return *m_store; }
  const std::string& IntKey(int i) const { return m_intKeys[i % (kKeys / 2)]; }
  const std::string& StringKey(int i) const { return m_stringKeys[i % (kKeys / 2)]; }

 private:
  fs::path m_dir;
  std::unique_ptr<engine::PrefsStore> m_store;
  std::vector<std::string> m_intKeys;
  std::vector<std::string> m_stringKeys;
};

void BM_PrefsGetInt(benchmark::State& state) {
  PrefsFixture f;
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f.Store().GetInt(f.IntKey(i++)));
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsGetString(benchmark::State& state) {
  PrefsFixture f;
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f.Store().GetString(f.StringKey(i++)));
}
BENCHMARK(BM_PrefsGetString);

void BM_PrefsSetInt(benchmark::State& state) {
  PrefsFixture f;
  int i = 0;
  for (auto _ : state) {
    f.Store().SetInt(f.IntKey(i), i);
    ++i;
  }
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsSetString(benchmark::State& state) {
  PrefsFixture f;
  const std::string value = "a changed setting of typical length";
  int i = 0;
  for (auto _ : state) f.Store().SetString(f.StringKey(i++), value);
}
BENCHMARK(BM_PrefsSetString);

// One Save writing 100 changed keys (half ints, half strings) in one transaction.
void BM_PrefsSave100Dirty(benchmark::State& state) {
  PrefsFixture f;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int k = 0; k < 50; ++k) {
      f.Store().SetInt(f.IntKey(k * 7), round);
      f.Store().SetString(f.StringKey(k * 7), "changed " + std::to_string(round));
    }
    ++round;
    state.ResumeTiming();
    if (!f.Store().Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_PrefsSave100Dirty)->Unit(benchmark::kMicrosecond);

}  // namespace
