// The timed object cache: release strictly after the cache time, immediate
// release, the order of the free list under share releases, the time-clear
// switch, count errors, forced clears and the registration with the cache
// and timer modules.
#include "assets/CacheObjectManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "assets/CacheModule.h"
#include "boot/ModuleManager.h"
#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "core/TimerModule.h"
#include "engine/Application.h"

namespace {

using namespace Lumora::GameFramework;

std::vector<std::string> g_unloaded;

struct TestEntry : CacheObject {
  void Unload(bool) override { g_unloaded.push_back(Name()); }
};

class CacheTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    g_unloaded.clear();
    const auto config = std::filesystem::path(engine::Application::StreamingAssetsPath()) / "Resources" / "config.json";
    std::filesystem::create_directories(config.parent_path());
    std::ofstream(config) << R"({"AssetCacheTime": 10, "AssetClearTime": 1})";
    ModuleManager::Instance().Add<TimerModule>(true);
    ModuleManager::Instance().Add<CacheModule>(true);
    cache = std::make_unique<CacheObjectManager<TestEntry>>(CachePriority::Atlas);
  }
  void TearDown() override {
    cache.reset();
    CoreTest::TearDown();
  }

  TestEntry* Take(const std::string& name) {
    TestEntry* e = nullptr;
    cache->TryCreateItem(name, e);
    e->Increment();
    return e;
  }
  // Real time and the timer module's clock move together, one second a step.
  void PassSeconds(double seconds) {
    Clock().Advance(seconds);
    TimerModule::Instance()->Update(static_cast<float>(seconds));
  }
  bool Has(const std::string& name) { return cache->Find(name) != nullptr; }

  std::unique_ptr<CacheObjectManager<TestEntry>> cache;
};

TEST_F(CacheTest, AnUnusedEntryGoesOnlyAfterMoreThanTheCacheTime) {
  EXPECT_EQ(cache->CacheTime, 10);  // ConfigData.AssetCacheTime
  Take("a")->Decrement(false);
  EXPECT_EQ(cache->FreeCount(), 1);
  PassSeconds(10);  // exactly the cache time: kept
  EXPECT_TRUE(Has("a"));
  PassSeconds(1);
  EXPECT_FALSE(Has("a"));
  EXPECT_EQ(g_unloaded, (std::vector<std::string>{"a"}));
  EXPECT_EQ(cache->FreeCount(), 0);

  // A new reference in the meantime keeps the same entry alive.
  TestEntry* b = Take("b");
  b->Decrement(false);
  PassSeconds(5);
  EXPECT_FALSE(cache->TryCreateItem("b", b));
  b->Increment();
  EXPECT_EQ(cache->FreeCount(), 0);
  PassSeconds(30);
  EXPECT_TRUE(Has("b"));

  // Immediate release goes at the next pass whatever the cache time.
  cache->SetCacheTime(1000);
  b->Decrement(true);
  PassSeconds(1);
  EXPECT_FALSE(Has("b"));
}

TEST_F(CacheTest, ShareReleasesTakeTheLongestFreeFirst) {
  TestEntry* a = Take("a");
  TestEntry* b = Take("b");
  TestEntry* c = Take("c");
  a->Decrement(false);
  b->Decrement(false);
  a->Increment();  // A is taken again and freed again: now after B
  a->Decrement(false);
  c->Decrement(false);
  cache->ClearRatio(0);
  EXPECT_TRUE(g_unloaded.empty());
  cache->ClearRatio(0.5f);  // 3 x 0.5 rounded up: the 2 oldest
  EXPECT_EQ(g_unloaded, (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(Has("c"));

  // Ten free entries and a tenth: exactly one.
  g_unloaded.clear();
  for (int i = 0; i < 9; ++i) Take("n" + std::to_string(i))->Decrement(false);
  cache->ClearRatio(0.1f);
  EXPECT_EQ(g_unloaded, (std::vector<std::string>{"c"}));
}

TEST_F(CacheTest, WithTimeClearingOffOnlyShareReleasesAndClearsRelease) {
  cache->SetTimeClearEnable(false);
  Take("a")->Decrement(true);
  Take("b")->Decrement(false);
  Take("keep");
  PassSeconds(60);
  EXPECT_TRUE(g_unloaded.empty());
  cache->ClearRatio(0.5f);
  EXPECT_EQ(g_unloaded, (std::vector<std::string>{"a"}));
  cache->Clear(false, false);  // every free entry, whatever its age
  EXPECT_EQ(g_unloaded, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(Has("keep"));

  // A forced clear takes referenced entries too and tells the remove handler.
  std::vector<std::string> removed;
  cache->SetRemoveHandler([&](TestEntry* e) { removed.push_back(e->Name()); });
  cache->Clear(false, true);
  EXPECT_FALSE(Has("keep"));
  EXPECT_EQ(removed, (std::vector<std::string>{"keep"}));
  EXPECT_EQ(cache->Count(), 0u);
}

TEST_F(CacheTest, ACountBelowZeroIsLoggedAndTheEntryStaysUntilItsCountIsBackAtZero) {
  TestEntry* a = Take("a");
  a->Decrement(false);
  a->Decrement(false);
  EXPECT_TRUE(m_log.Contains("引用计数错误,a:-1"));
  EXPECT_EQ(cache->FreeCount(), 1);  // not listed twice
  PassSeconds(60);
  EXPECT_TRUE(Has("a"));  // a count of -1 cannot unload
  a->Increment();         // back at 0 (still listed from before)
  PassSeconds(1);
  EXPECT_FALSE(Has("a"));
  EXPECT_EQ(a->ToString(), "");  // cleared back in the pool
}

TEST_F(CacheTest, CachesRegisterInPriorityOrderAndLeaveWhenDestroyed) {
  CacheModule* module = CacheModule::Instance();
  CacheObjectManager<TestEntry> resource(CachePriority::Resource);
  CacheObjectManager<TestEntry> bundles(CachePriority::AssetBundle);
  CacheObjectManager<TestEntry> atlas2(CachePriority::Atlas);
  const std::vector<ICacheObjectManager*> order{&bundles, cache.get(), &atlas2, &resource};
  EXPECT_EQ(module->Managers(), order);
  EXPECT_EQ(TimerModule::Instance()->TimerCount(), 4u);
  cache.reset();
  EXPECT_EQ(module->Managers().size(), 3u);
  EXPECT_EQ(TimerModule::Instance()->TimerCount(), 3u);

  // Without the modules a cache simply goes without them, silently.
  ModuleManager::DestroyInstance();
  m_log.Clear();
  { CacheObjectManager<TestEntry> alone; }
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

}  // namespace
