// The cache module: the configuration row per cache level (again on a
// quality change), the memory check and its ratio, share releases told to
// one cache per frame from templates down to bundles, the rounding of the
// recorded ratio, the time-clear switch, and the low-memory notification.
#include "assets/CacheModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/LoadingFixture.h"
#include "core/DebugData.h"
#include "engine/DevicePlatform.h"
#include "lua/LuaEventMgr.h"
#include "luabind/LuaFunction.h"
#include "render/quality/QualityHelper.h"

namespace {

using namespace loading_testing;

// A cache that records what the module tells it.
class RecordingCache : public ICacheObjectManager {
 public:
  // The list is held by reference so that several caches can write into one record, which shows
  // the order between them. It must outlive the caches.
  RecordingCache(CachePriority priority, std::vector<std::string>& told, std::string name)
      : m_priority(priority), m_told(told), m_name(std::move(name)) {}
  CachePriority GetPriority() const override { return m_priority; }
  void AddToFreeList(CacheObject*) override {}
  void RemoveFromFreeList(CacheObject*) override {}
  void SetCacheTime(int time) override { cacheTime = time; }
  void SetTimeClearEnable(bool enable) override { timeClear = enable; }
  // Releases nothing; it only notes who was told and with which ratio.
  void ClearRatio(float ratio) override {
    m_told.push_back(m_name);
    lastRatio = ratio;
  }
  // The -1 here and in lastRatio stands for "not told yet", since 0 could be a real value.
  int cacheTime = -1;
  bool timeClear = false;
  float lastRatio = -1.0f;

 private:
  CachePriority m_priority;
  std::vector<std::string>& m_told;
  std::string m_name;
};

// Drives the module with scripted memory use and a test clock. Results are read in three places:
// ratios, filled by the clear handler, the counters in DebugData, and what a RecordingCache was
// told.
class CacheModuleTest : public LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    // The installed platform is owned by DevicePlatform; this pointer is only borrowed and must
    // not be used after Uninstall in TearDown.
    device = &engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
    module = CacheModule::Instance();
    module->Init();
    // The handler runs inside the release call itself, not in a later frame, so tests can read
    // ratios without calling Update.
    module->AddClearHandler([this](float ratio) { ratios.push_back(ratio); });
  }
  void TearDown() override {
    engine::DevicePlatform::Uninstall();
    LoadingTest::TearDown();
  }

  // The configuration (and any other assets) in a bundle, then the module's StartGame.
  void Start(const std::string& config, std::map<std::string, std::string> more = {}) {
    // The module finds its configuration under this path, and the bundle has to be published
    // before StartGame reads it.
    more["config/cache_config.asset"] = config;
    AddBundle("caching", std::move(more));
    Publish();
    module->StartGame();
  }
  // One row of MemoryRange (0.5, 0.8), RatioRange (0.2, 0.6), 1000 MiB, checked every 5 s.
  static std::string OneRow(const char* memoryRange = "[0.5, 0.8]") {
    return std::string(R"({"Enabled": true, "datas": [{"AssetCacheTime": 20, "MemoryCheckStep": 5, "MemoryRange": )") +
           memoryRange + R"(, "RatioRange": [0.2, 0.6], "Memory_Android": {"Max": 1000, "Limit": 0}}]})";
  }
  // Uses that many MiB, then lets one memory check run.
  void CheckAt(int64_t mebibytes) {
    // The platform reports bytes, so the shift by 20 converts from MiB.
    device->SetUsageMemory(mebibytes << 20);
    // Five seconds equals the MemoryCheckStep of the rows used in these tests. A row with another
    // step would need another wait here to get exactly one check.
    PassSeconds(5);
  }
  int ClearCount() { return DebugData::Instance().ClearCount; }

  engine::ScriptedDevicePlatform* device = nullptr;
  CacheModule* module = nullptr;
  std::vector<float> ratios;
};

TEST_F(CacheModuleTest, TheMemoryCheckReleasesAShareThatRisesWithTheUse) {
  Start(OneRow());
  EXPECT_TRUE(module->EnableCache());
  EXPECT_EQ(module->AssetCacheTime(), 20);
  ASSERT_FALSE(module->Managers().empty()) << "the bundle cache registered itself";
  for (ICacheObjectManager* cache : module->Managers()) {
    // The cast holds only while the registered caches derive from CacheObjectManagerBase. A
    // RecordingCache does not, so none may be registered here.
    EXPECT_EQ(static_cast<CacheObjectManagerBase*>(cache)->CacheTime, 20);
  }
  struct Case {
    int64_t use;
    bool clears;
    float ratio;
  };
  // With a Max of 1000 MiB the range starts at 500 and ends at 800. For 650 the use is 0.65,
  // halfway between 0.5 and 0.8, so the ratio is halfway between 0.2 and 0.6, which is 0.4. From
  // 800 on it is 1.0, not 0.6.
  const Case cases[] = {{400, false, 0}, {499, false, 0}, {500, true, 0.2f}, {650, true, 0.4f},
                        {800, true, 1.0f}, {950, true, 1.0f}};
  for (const Case& c : cases) {
    ratios.clear();
    // The counter keeps growing through the loop, so each row compares against its own starting
    // value.
    const int before = ClearCount();
    CheckAt(c.use);
    EXPECT_EQ(DebugData::Instance().UsageMemory(), c.use);
    if (!c.clears) {
      EXPECT_EQ(ClearCount(), before) << c.use << " MiB: no share release at all";
      EXPECT_TRUE(ratios.empty()) << c.use;
      continue;
    }
    EXPECT_EQ(ClearCount(), before + 1) << c.use;
    ASSERT_EQ(ratios.size(), 1u) << c.use;
    EXPECT_NEAR(ratios[0], c.ratio, 1e-4f) << c.use << " MiB";
  }
  EXPECT_EQ(DebugData::Instance().UsageMemoryMax(), 950);
}

TEST_F(CacheModuleTest, EqualMemoryBoundsReleaseEverythingAtTheBoundWithoutASlope) {
  // Both bounds lie at 700 MiB, so interpolating between them would divide by zero. 699 releases
  // nothing and 700 already gives 1.0.
  Start(OneRow("[0.7, 0.7]"));
  EXPECT_EQ(module->MemoryRangeMin(), module->MemoryRangeMax());
  CheckAt(699);
  EXPECT_TRUE(ratios.empty());
  CheckAt(700);
  CheckAt(2000);
  EXPECT_EQ(ratios, (std::vector<float>{1.0f, 1.0f}));
}

TEST_F(CacheModuleTest, AShareReleaseTellsOneCachePerFrameTemplatesFirst) {
  Publish();
  std::vector<std::string> told;
  const size_t already = module->Managers().size();  // the bundle cache is one of them
  RecordingCache bundles(CachePriority::AssetBundle, told, "bundles");
  RecordingCache templates(CachePriority::Resource, told, "templates");
  RecordingCache atlases(CachePriority::Atlas, told, "atlases");
  RecordingCache other(CachePriority::Normal, told, "other");
  // Registered in a mixed order on purpose: the order in which they are told must come from their
  // priority, not from registration.
  for (RecordingCache* c : {&bundles, &templates, &atlases, &other}) module->AddManager(c);
  EXPECT_TRUE(bundles.timeClear) << "the switch is passed on registration";
  module->ClearCacheRatio(0.5f);
  EXPECT_TRUE(told.empty()) << "nothing in the frame that starts it";
  const std::vector<std::string> order{"other", "templates", "atlases", "bundles"};
  for (size_t frame = 1; frame <= order.size(); ++frame) {
    module->Update(kStep);
    EXPECT_EQ(told, std::vector<std::string>(order.begin(), order.begin() + frame)) << "frame N+" << frame;
  }
  EXPECT_FLOAT_EQ(templates.lastRatio, 0.5f);
  // A new release starts over with its own ratio.
  told.clear();
  // The four frames above told only the four recording caches, so a cache registered earlier is
  // still waiting when the next releases begin.
  module->Update(kStep);
  module->ClearCacheRatio(0.25f);
  // Replaces the release started just before instead of queueing behind it: each cache is told
  // once, with 1.0 and not 0.25.
  module->ClearCacheRatio(1.0f);
  // One frame for each registered cache and two to spare, in which a leftover second round would
  // add names to told.
  for (size_t i = 0; i < already + order.size() + 2; ++i) module->Update(kStep);
  EXPECT_EQ(told.size(), order.size());
  EXPECT_FLOAT_EQ(other.lastRatio, 1.0f);
  EXPECT_EQ(module->PendingClears(), 0);
  // The module keeps plain pointers to these local objects, so they must be taken out before the
  // test returns.
  for (RecordingCache* c : {&bundles, &templates, &atlases, &other}) module->RemoveManager(c);
}

TEST_F(CacheModuleTest, TheRecordedRatioRoundsHalvesToEven) {
  // 0.125 is 12.5 percent and becomes 12, while 0.375 is 37.5 and becomes 38. Rounding halves up
  // would give 13 for the first.
  for (auto [ratio, percent] : {std::pair{0.125f, 12}, std::pair{0.375f, 38}, std::pair{1.0f, 100}}) {
    module->ClearCacheRatio(ratio);
    EXPECT_EQ(DebugData::Instance().ClearRatio, percent) << ratio;
  }
}

TEST_F(CacheModuleTest, LowMemoryRaisesEventSevenAndAFullReleaseAtMostOnceASecond) {
  int events = 0;
  LuaEventMgr::Instance().RegisterFunc(LuaEventDefine::LOW_MEMORY,
                                       LuaFunction::FromNative([&events](const LuaFunction::Arguments& args) {
                                         EXPECT_TRUE(args.empty());
                                         ++events;
                                         return std::any();
                                       }));
  module->OnLowMemory();
  Clock().Advance(0.5);
  module->OnLowMemory();
  EXPECT_EQ(events, 1);
  EXPECT_EQ(ratios, std::vector<float>{1.0f});
  // One second has now passed since the first call, but only half a second since the ignored one.
  // An ignored call must therefore not restart the wait.
  Clock().Advance(0.5);
  module->OnLowMemory();
  EXPECT_EQ(events, 2) << "a second after the last handled one";
  EXPECT_EQ(ratios.size(), 2u);
  EXPECT_EQ(ClearCount(), 0) << "only memory checks count";
}

TEST_F(CacheModuleTest, TimeClearingOffStopsTimedReleasesAndMemoryChecks) {
  Start(OneRow());
  std::vector<std::string> told;
  RecordingCache cache(CachePriority::Atlas, told, "atlases");
  module->AddManager(&cache);
  // Switched off after StartGame, so this has to reach a memory check that is already set up as
  // well as the registered caches.
  module->SetEnableTimeClear(false);
  EXPECT_FALSE(cache.timeClear);
  for (ICacheObjectManager* c : module->Managers()) {
    // The recording cache is left out because the cast below would be invalid for it.
    if (c != &cache) {
      EXPECT_FALSE(static_cast<CacheObjectManagerBase*>(c)->IsTimeClearEnabled());
    }
  }
  // 900 MiB is past the upper bound of the row and would give a full release if the check still
  // ran.
  CheckAt(900);
  EXPECT_TRUE(ratios.empty());
  EXPECT_EQ(ClearCount(), 0);
  module->ClearCacheRatio(0.5f);  // by hand: still runs
  for (size_t i = 0; i < module->Managers().size(); ++i) module->Update(kStep);
  EXPECT_EQ(told, std::vector<std::string>{"atlases"});
  module->RemoveManager(&cache);
}

TEST_F(CacheModuleTest, WithoutAUsableRowTheBuildsCacheTimeHoldsAndNothingIsChecked) {
  // The first row is ignored as a whole: neither its cache time of 30 nor its range counts. With
  // bounds of 0 any use would reach them, so a check that ran by mistake would show up in ratios.
  const char* configs[] = {
      R"({"Enabled": false, "datas": [{"AssetCacheTime": 30, "MemoryRange": [0, 0]}]})",
      R"({"Enabled": true, "datas": []})",
  };
  std::string previous;
  for (const char* config : configs) {
    if (!previous.empty()) Def(previous).listed = false;  // this round's bundle alone names the asset
    // Gives each round its own bundle name: the empty string leads to "caching_0", whose nine
    // characters then lead to "caching_9".
    previous = "caching_" + std::to_string(previous.size());
    AddBundle(previous, {{"config/cache_config.asset", config}});
    Publish();
    module->StartGame();
    EXPECT_EQ(module->AssetCacheTime(), 10) << config;
    CheckAt(5000);
    EXPECT_TRUE(ratios.empty()) << config;
  }
  // The last configuration does say Enabled, but without a row the cache still counts as off.
  EXPECT_FALSE(module->EnableCache());
}

TEST_F(CacheModuleTest, AQualityChangeReadsTheRowOfTheNewLevel) {
  // Level limit 1 on this device (4 GiB); the quality rows select engine levels 0 and 3.
  Start(R"({"Enabled": true, "datas": [
              {"AssetCacheTime": 20, "MemoryCheckStep": 5, "MemoryRange": [0.5, 0.8], "Memory_Android": {"Max": 1000}},
              {"AssetCacheTime": 40, "MemoryCheckStep": 5, "MemoryRange": [0.9, 0.95], "Memory_Android": {"Max": 1000}}]})",
        {{"config/game_setting.asset",
          R"({"Qualities": [{"QualityLevel": 0}, {"QualityLevel": 0}, {"QualityLevel": 0}, {"QualityLevel": 3}]})"}});
  EXPECT_EQ(module->AssetCacheTime(), 20);
  // StartGame is not called again; the quality change alone must make the module read its row and
  // pass the new time to the caches.
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::HIGH);
  EXPECT_EQ(QualityHelper::QualityLevel(), 3);
  EXPECT_EQ(module->AssetCacheTime(), 40);
  for (ICacheObjectManager* cache : module->Managers()) {
    EXPECT_EQ(static_cast<CacheObjectManagerBase*>(cache)->CacheTime, 40);
  }
  // 650 MiB lies inside the first row's range but below the 900 where the second begins, so a
  // check still using the old row would release here.
  CheckAt(650);
  EXPECT_TRUE(ratios.empty()) << "the new row's range";
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::LOW);
  EXPECT_EQ(module->AssetCacheTime(), 20);
  // A timer left over from an earlier row would add a second ratio in the same five seconds.
  CheckAt(650);
  EXPECT_EQ(ratios.size(), 1u) << "one memory check timer, the new row's";
}

TEST_F(CacheModuleTest, UnInitDropsTheMemoryCheckAndTheClearHandlers) {
  Start(OneRow());
  module->UnInit();
  CheckAt(900);
  // The counter is what proves that the check is gone: with the handlers dropped, ratios would
  // stay empty even if it ran.
  EXPECT_EQ(ClearCount(), 0);
  module->ClearCacheRatio(0.5f);
  EXPECT_TRUE(ratios.empty());
  EXPECT_FALSE(module->Managers().empty()) << "the caches stay";
}

}  // namespace
