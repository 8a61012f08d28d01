// The sound module's clean-up tick over 200 sheets with 64 positional plays
// in flight, and a positional play that reuses a pooled source.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SmokeRun.h"
#include "boot/ModuleManager.h"
#include "common/ProcessReset.h"
#include "core/ConfigData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioMiddleware.h"
#include "platform/SoundConfig.h"
#include "platform/sound/SoundModule.h"

namespace {

using namespace Lumora::GameFramework;
namespace fs = std::filesystem;

constexpr int kSheets = 200;

class SoundWorld {
 public:
  SoundWorld() {
    // The process id in the name keeps two runs at the same time out of each other's folder.
    m_dir = fs::temp_directory_path() / ("cobalt-sound-bench-" + std::to_string(::getpid()));
    fs::create_directories(m_dir);
    engine::Logger::SetStderrEnabled(false);
    testing_support::ResetClientProcess();
    engine::EngineOptions options;
    options.usePreferences = false;
    options.clock = std::make_shared<engine::ScriptedClock>();
    m_engine = std::make_unique<engine::Engine>(options);
    ConfigData::Instance().AssetBundleMode = false;
    ModuleManager::Instance().Add<SoundModule>(true);
    sound = SoundModule::Instance();
    sound->Init();
    sound->SetSoundFullPath(m_dir.string());
    SoundConfig table;
    // One file and one cue for each sheet, so sheet 7 is sheet7.acb with the single cue cue7.
    // Playing cue0 to cue199 therefore touches every sheet once.
    for (int i = 0; i < kSheets; ++i) {
      const std::string name = "sheet" + std::to_string(i);
      std::ofstream(m_dir / (name + ".acb")) << name;
      table.datas.push_back({name, {"cue" + std::to_string(i)}, SoundType::Sound, false, false});
    }
    sound->ApplyMapping(table);
  }
  ~SoundWorld() {
    // The engine goes first, then the process-wide state, and the folder with the sheet files is
    // deleted last.
    m_engine.reset();
    testing_support::ResetClientProcess();
    fs::remove_all(m_dir);
  }
  // Borrowed from the module's singleton and not owned here; it must not be used once the world is
  // gone.
  SoundModule* sound = nullptr;

 private:
  fs::path m_dir;
  std::unique_ptr<engine::Engine> m_engine;
};

void BM_SoundCleanUpTick(benchmark::State& state) {
  SoundWorld world;
  for (int i = 0; i < kSheets; ++i) world.sound->Play("cue" + std::to_string(i));
  // The 64 positional plays share cue0 but stand at different x positions, 0 to 63. All plays are
  // made before the loop, so only CleanUp is timed.
  for (int i = 0; i < 64; ++i) world.sound->Play(engine::Vector3(static_cast<float>(i), 0, 0), "cue0");
  for (auto _ : state) world.sound->CleanUp();
  state.counters["sheets"] = kSheets;
}
BENCHMARK(BM_SoundCleanUpTick);

void BM_SoundPositionalPlayFromThePool(benchmark::State& state) {
  SoundWorld world;
  // With a duration of 0 the play has ended by the next CleanUp, which is what lets each iteration
  // find a source in the pool. The play below fills the pool once, outside the timing.
  engine::HeadlessAudio::Current()->SetCueDuration("cue1", 0);
  world.sound->Play(engine::Vector3(), "cue1");
  for (auto _ : state) {
    world.sound->CleanUp();  // the ended play's source goes back to the pool
    benchmark::DoNotOptimize(world.sound->Play(engine::Vector3(1, 2, 3), "cue1"));
  }
}
// The headless middleware keeps every playback: a bounded run.
BENCHMARK(BM_SoundPositionalPlayFromThePool)->Iterations(bench_support::Iterations(200000));

}  // namespace
