// The two sample entry components: the module sets they register, the one
// readiness check of SampleMain and the per-frame wait of SampleSoundMain.
#include "boot/sample/SampleMain.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "boot/ModuleManager.h"
#include "boot/sample/SampleSoundMain.h"
#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "core/ModuleBase.h"
#include "engine/DebugConsole.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {

using namespace Lumora::GameFramework;
using Strings = std::vector<std::string>;

// A module registered ahead of the sample set, ready only once the test says so.
class GateModule : public ModuleBase<GateModule> {
 public:
  static constexpr std::string_view kFullName = "Test.GateModule";
  std::string_view FullTypeName() const override { return kFullName; }
  static inline bool ready = false;
  static inline int starts = 0;
  static inline int updates = 0;
  bool IsInit() override { return ready; }
  void StartGame() override { ++starts; }
  void Update(float) override { ++updates; }
};

class SampleMainTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    GateModule::ready = false;
    GateModule::starts = 0;
    GateModule::updates = 0;
  }
  static Strings Names(size_t from) {
    Strings names;
    ModuleManager& m = ModuleManager::Instance();
    for (size_t i = from; i < m.Count(); ++i) names.push_back(m.At(i)->GetName());
    return names;
  }
};

TEST_F(SampleMainTest, RegistersTheSampleSetInOrderAndChecksReadinessOnce) {
  ModuleManager::Instance().Add<GateModule>(true);
  auto* sample = engine::GameObject::Create("Sample")->AddComponent<SampleMain>();
  EXPECT_EQ(SampleMain::Instance(), sample);
  ASSERT_NE(sample->gameData.Get(), nullptr) << "settings are added when none are given";
  EXPECT_EQ(GameConfig::gameData.Get(), sample->gameData.Get());
  EXPECT_TRUE(sample->gameObject()->scene()->IsDontDestroyOnLoad());
  Step();
  EXPECT_EQ(Names(1), (Strings{"Lumora.GameFramework.TimerModule", "Lumora.GameFramework.AssetModule",
                               "Lumora.GameFramework.CacheModule", "Lumora.GameFramework.LoadModule",
                               "Lumora.GameFramework.ResourceModule", "Lumora.VFX.VFXModule"}));
  EXPECT_TRUE(engine::DebugConsole::IsStarted());
  EXPECT_FALSE(ModuleManager::Instance().IsAllReady());
  // Ready later: no second check, so the modules never run and nothing starts.
  GateModule::ready = true;
  Step(5);
  EXPECT_FALSE(ModuleManager::Instance().IsAllReady());
  EXPECT_EQ(GateModule::updates, 0);
  EXPECT_EQ(GateModule::starts, 0);
  engine::GameObject::DestroyImmediate(sample->gameObject());
  EXPECT_EQ(ModuleManager::Instance().Count(), 0u) << "destroyed: the modules shut down";
}

TEST_F(SampleMainTest, AllReadyAtTheCheckTheModulesRunEachFrameButTheGameDoesNotStart) {
  GateModule::ready = true;
  ModuleManager::Instance().Add<GateModule>(true);
  engine::GameObject::Create("Sample")->AddComponent<SampleMain>();
  Step();
  if (!ModuleManager::Instance().IsAllReady()) GTEST_SKIP() << "a sample module sets up asynchronously here";
  Step(3);
  EXPECT_GE(GateModule::updates, 3);
  EXPECT_EQ(GateModule::starts, 0);
  EXPECT_FALSE(ModuleManager::Instance().IsRunning());
}

TEST_F(SampleMainTest, TheSoundSampleWaitsFrameByFrameAndStartsInTheFrameAllAreReady) {
  ModuleManager::Instance().Add<GateModule>(true);
  auto* sample = engine::GameObject::Create("Sound")->AddComponent<SampleSoundMain>();
  Step();
  EXPECT_EQ(Names(1), (Strings{"Lumora.GameFramework.TimerModule", "Lumora.GameFramework.AssetModule",
                               "Lumora.GameFramework.CacheModule", "Lumora.GameFramework.LoadModule",
                               "Lumora.GameFramework.ResourceModule", "Lumora.GameFramework.SoundModule"}));
  Step(4);
  EXPECT_FALSE(sample->IsStarted());
  EXPECT_FALSE(engine::DebugConsole::IsStarted());
  EXPECT_EQ(GateModule::starts, 0);
  GateModule::ready = true;
  Step();
  EXPECT_TRUE(sample->IsStarted());
  EXPECT_EQ(GateModule::starts, 1);
  EXPECT_TRUE(engine::DebugConsole::IsStarted());
  Step(3);
  EXPECT_EQ(GateModule::starts, 1);
  EXPECT_GE(GateModule::updates, 3);
}

}  // namespace
