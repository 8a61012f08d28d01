// Template instancing: synchronous and asynchronous requests, the per-frame
// budget and the priority queues, cancelling, releasing (also the keep-it
// form and destruction by the owner), pooled instances updating on every use
// out of an inactive cache root, pool trimming by count and age, substitutes
// while split assets are missing, and failed loads.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "assets/ResourceTestFixture.h"
#include "core/ConfigData.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"

namespace {

using namespace resource_testing;

class ResourceModuleTest : public ResourceTest {};

// Counts its updates, as a template's bullet or rolling number runs by them.
class PoolTicker : public engine::Behaviour {
 public:
  // Public so a test can compare the count before and after a known number of frames.
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

TEST_F(ResourceModuleTest, CachedTemplatesAnswerSynchronousRequestsAtOnceAndAsynchronousOnesInTheNextUpdate) {
  AddTemplates(1);
  Start();
  GameObject* parent = GameObject::Create("Parent");
  GameObject* first = module->Load(Path(0), parent->transform());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "T0");
  EXPECT_EQ(first->transform()->Parent(), parent->transform());
  EXPECT_EQ(KeyOf(first), Path(0));
  ASSERT_NE(Entry(0), nullptr);
  // The count follows instances handed out, not requests: one here, three at the end of the test,
  // after the synchronous and the asynchronous handler each received one.
  EXPECT_EQ(Entry(0)->Reference(), 1);

  Served served;
  // An id of 0 means nothing is left to cancel, because the handler has already run. The
  // asynchronous request below gets a positive id although the template is cached too.
  EXPECT_EQ(module->Load(Path(0), nullptr, served.Handler(), 1, false), 0) << "served before returning";
  EXPECT_EQ(served.Count(), 1u);
  const int id = module->Load(Path(0), nullptr, served.Handler(), 2, true);
  EXPECT_GT(id, 0);
  // Frame advances the engine without the module's update, while Frames includes it. The tests use
  // the difference to tell which of the two served a request.
  Frame(3);
  EXPECT_EQ(served.Count(), 1u) << "only the module's update serves asynchronous requests";
  Frames();
  EXPECT_EQ(served.tags, (std::vector<int>{1, 2}));
  EXPECT_EQ(Entry(0)->Reference(), 3);
  EXPECT_EQ(Entry(0)->WaitCount, 0);
}

TEST_F(ResourceModuleTest, AsynchronousRequestsForAnUncachedTemplateShareOneLoadAndAreServedInOrder) {
  AddTemplates(1);
  Start();
  Served served;
  const int a = module->Load(Path(0), nullptr, served.Handler(), 1);
  // The higher priority does not let this request overtake: it joins the path that the first
  // request opened, and waiters of one path are served in order of arrival.
  const int b = module->Load(Path(0), nullptr, served.Handler(), 2, true, LoadPriority::HIGH);
  EXPECT_GT(b, a);
  EXPECT_TRUE(module->IsLoading(Path(0)));
  // The number of frames a load takes is not fixed, so the wait ends at the second answer. The
  // limit of ten rounds turns a lost request into a failed check instead of a hang.
  for (int i = 0; i < 10 && served.Count() < 2; ++i) Frames();
  EXPECT_EQ(served.tags, (std::vector<int>{1, 2}));
  EXPECT_NE(served.instances[0].Get(), served.instances[1].Get());
  EXPECT_FALSE(module->IsLoading(Path(0)));
  EXPECT_EQ(Entry(0)->Reference(), 2);
}

TEST_F(ResourceModuleTest, ASynchronousRequestJoiningAnAsynchronousLoadIsServedWhenItCompletes) {
  AddTemplates(1);
  Start();
  Served served;
  module->Load(Path(0), nullptr, served.Handler(), 1);
  // A synchronous request cannot finish a load already running asynchronously, so it waits under a
  // positive id. It differs from an ordinary waiter in when it is answered: at completion, not in
  // the next update.
  const int joined = module->Load(Path(0), nullptr, served.Handler(), 2, false);
  EXPECT_GT(joined, 0) << "not served before returning";
  EXPECT_EQ(module->Load(Path(0), nullptr), nullptr) << "the immediate form joins too and answers none";
  EXPECT_EQ(served.Count(), 0u);
  // The loading interface completes the load; the module's update has not run yet.
  for (int i = 0; i < 10 && !Entry(0); ++i) Frame();
  ASSERT_NE(Entry(0), nullptr);
  EXPECT_EQ(served.tags, (std::vector<int>{2})) << "the synchronous waiter is served at the completion";
  // The immediate request's instance has no holder: it went back to the pool.
  EXPECT_EQ(Entry(0)->Reference(), 1);
  EXPECT_EQ(Entry(0)->PooledCount(), 1u);
  Frames();
  // The asynchronous request came first but is answered last, as it had to wait for the module's
  // update.
  EXPECT_EQ(served.tags, (std::vector<int>{2, 1}));
  EXPECT_EQ(Entry(0)->Reference(), 2);
}

TEST_F(ResourceModuleTest, TheBudgetSpreadsWaitersOverFramesAndCancelledOnesCostNothing) {
  struct Case {
    const char* name;
    int budget;
    // With 0, 11 and 24 cancelled, the first frame serves 1 to 10, the second 12 to 21 and the
    // third 22 and 23, giving 10, 10, 2. If cancelled requests used up budget, the frames would
    // give 9, 9, 4.
    std::vector<int> cancel;  // request numbers (0-based) cancelled before serving
    std::vector<size_t> perFrame;
  };
  const Case cases[] = {
      {"25 waiters, budget 10", 10, {}, {10, 10, 5, 0}},
      {"3 cancelled", 10, {0, 11, 24}, {10, 10, 2, 0}},
      {"budget 0 still serves one", 0, {}, {1, 1, 1, 1}},
  };
  AddTemplates(1);
  Start();
  // Held through all cases, so its reference keeps the template cached and each request is queued
  // rather than waiting for a load.
  GameObject* held = module->Load(Path(0), nullptr);  // cached from here on
  ASSERT_NE(held, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The budget is changed on the shared settings after Start, so the module has to read it anew
    // rather than keep a copy.
    ConfigData::Instance().InstantiatePreFrame = c.budget;
    Served served;
    std::vector<int> ids;
    for (int i = 0; i < 25; ++i) ids.push_back(module->Load(Path(0), nullptr, served.Handler(), i));
    for (int i : c.cancel) module->Cancel(ids[static_cast<size_t>(i)]);
    // Still 25 with three cancelled: a cancelled waiter stays in the list, and in this count,
    // until the queue reaches it.
    EXPECT_EQ(Entry(0)->WaitCount, 25);
    EXPECT_EQ(ServedPerFrame(served, static_cast<int>(c.perFrame.size())), c.perFrame);
    for (int i : c.cancel) {
      EXPECT_EQ(std::count(served.tags.begin(), served.tags.end(), i), 0) << "cancelled " << i;
    }
    // Drops waiters a case leaves behind. With budget 0, four frames serve four of 25, so 21 would
    // otherwise run into whatever came next.
    module->Cancel();
    // Returns the served instances to the pool, so their references do not pile up from case to
    // case.
    for (auto& go : served.instances) module->Release(go.Get(), false);
  }
}

// The expected order 3, 5, 4, 1, 2 follows from the queues. NORMAL holds paths 1 and 3, so tags 3
// and 5 come first. Serving tag 3 opens path 2 at HIGH; that queue is looked at again before
// LOWER, so tag 4 is next. Path 0 was opened at LOWER, so tags 1 and 2 come last, although tag 2
// asked for HIGH.
TEST_F(ResourceModuleTest, APathIsServedInTheQueueOfTheRequestThatOpenedIt) {
  AddTemplates(4);
  Start();
  std::vector<engine::Ref<GameObject>> held;
  // One instance of each path is held so that all four templates are cached; otherwise loading
  // times would decide the order.
  for (int i = 0; i < 4; ++i) held.push_back(module->Load(Path(i), nullptr));
  // Large enough for all five requests in one update, so the order comes from the queues and not
  // from the frame limit.
  ConfigData::Instance().InstantiatePreFrame = 100;
  Served served;
  module->Load(Path(0), nullptr, served.Handler(), 1, true, LoadPriority::LOWER);
  module->Load(Path(0), nullptr, served.Handler(), 2, true, LoadPriority::HIGH);  // joins LOWER's list
  // Path 1's callback opens path 2 at HIGH while NORMAL is being served.
  const ResourceModule::LoadHandler record = served.Handler();
  module->Load(
      Path(1), nullptr,
      [&](GameObject* go, const std::any& param) {
        record(go, param);
        module->Load(Path(2), nullptr, served.Handler(), 4, true, LoadPriority::HIGH);
      },
      3, true, LoadPriority::NORMAL);
  module->Load(Path(3), nullptr, served.Handler(), 5, true, LoadPriority::NORMAL);
  Frames();
  EXPECT_EQ(served.tags, (std::vector<int>{3, 5, 4, 1, 2}));
}

TEST_F(ResourceModuleTest, ACancelledWaiterNeverAnswersAndTheEntryCanThenBeFreed) {
  AddTemplates(1);
  Start();
  GameObject* held = module->Load(Path(0), nullptr);
  Served served;
  const int id = module->Load(Path(0), nullptr, served.Handler(), 1);
  // The last reference is gone, but a waiter still counts on the entry. Both counts must be 0
  // before a clear may unload it.
  module->Release(held, false);
  EXPECT_EQ(Entry(0)->Reference(), 0);
  module->Clear(false);
  ASSERT_NE(Entry(0), nullptr) << "waited on: not unloaded";
  module->Cancel(id);
  module->Cancel(id);  // twice, and ids never issued or 0, do nothing
  module->Cancel(0);
  module->Cancel(9999);
  EXPECT_EQ(Entry(0)->WaitCount, 1) << "dropped only in its turn";
  // The update reaches the cancelled waiter, lowers the count without calling its handler, and the
  // entry moves to the free list, where the next clear finds it.
  Frames();
  EXPECT_EQ(served.Count(), 0u);
  EXPECT_EQ(Entry(0)->WaitCount, 0);
  EXPECT_EQ(module->Cache()->FreeCount(), 1);
  module->Clear(false);
  EXPECT_EQ(Entry(0), nullptr);
}

TEST_F(ResourceModuleTest, CancellingEverythingLetsALoadInFlightCompleteStraightOntoTheFreeList) {
  AddTemplates(1);
  Start();
  Served served;
  module->Load(Path(0), nullptr, served.Handler(), 1);
  module->Load(Path(0), nullptr, served.Handler(), 2, true, LoadPriority::HIGH);
  module->Cancel();
  // Says whether requests wait for the path, not whether a load is running: it turns false at
  // once, yet the template still arrives in the loop below.
  EXPECT_FALSE(module->IsLoading(Path(0)));
  for (int i = 0; i < 10 && !Entry(0); ++i) Frames();
  ASSERT_NE(Entry(0), nullptr) << "the load is not stopped";
  Frames(2);
  EXPECT_EQ(served.Count(), 0u);
  // With no one waiting, the arriving template creates no instance. It goes on the free list
  // directly, so it can be unloaded later like any other unused entry.
  EXPECT_EQ(Entry(0)->Reference(), 0);
  EXPECT_EQ(Entry(0)->WaitCount, 0);
  EXPECT_EQ(module->Cache()->FreeCount(), 1);
}

TEST_F(ResourceModuleTest, ReleasedInstancesArePooledFirstInFirstOutAndTheKeepItFormStaysWhereItIs) {
  AddTemplates(1);
  Start();
  GameObject* parent = GameObject::Create("Parent");
  engine::Ref<GameObject> moved = module->Load(Path(0), parent->transform());
  engine::Ref<GameObject> kept = module->Load(Path(0), parent->transform());
  // Made inactive before the release, so that a release or a later load which activated it would
  // be noticed.
  kept->SetActive(false);
  // Released before the other one, which makes it the first to be handed out again below.
  module->Release(moved.Get(), false);
  module->Release(kept.Get(), true);
  EXPECT_EQ(moved->transform()->Parent(), rootCache);
  EXPECT_EQ(kept->transform()->Parent(), parent->transform());
  EXPECT_FALSE(kept->activeSelf()) << "never activated or deactivated here";
  // The path is the lower-case key, and "instance" counts pooled instances: both are pooled here
  // and none is out.
  EXPECT_EQ(Entry(0)->ToString(), "ui/t0.prefab: Reference:0, instance:2, WaitCount:0");
  EXPECT_EQ(module->Cache()->FreeCount(), 1);

  GameObject* other = GameObject::Create("Other");
  EXPECT_EQ(module->Load(Path(0), other->transform()), moved.Get()) << "the oldest first";
  EXPECT_EQ(module->Load(Path(0), nullptr), kept.Get());
  EXPECT_EQ(kept->transform()->Parent(), parent->transform()) << "without a parent it stays where it is";
  // Taking an instance out gives the entry a reference again, so it leaves the free list and a
  // clear can no longer drop it.
  EXPECT_EQ(module->Cache()->FreeCount(), 0);
  EXPECT_EQ(Entry(0)->Reference(), 2);

  // Not made here: destroyed.
  engine::Ref<GameObject> stranger = GameObject::Create("Stranger");
  module->Release(stranger.Get(), false);
  Frame();
  EXPECT_EQ(stranger.Get(), nullptr);
}

// The game's cache root is inactive: a pooled instance handed out again,
// with a parent or without one, updates on its second and third use as on
// its first, and not while it is parked.
TEST_F(ResourceModuleTest, APooledInstanceUpdatesOnEveryUseLikeTheFirst) {
  engine::ComponentRegistry::Register<PoolTicker>("PoolTicker");
  AddBundle("ticking", {{"ui/ticking.prefab", R"({"name": "Ticking", "components": [{"type": "PoolTicker"}]})"}});
  Start();
  // Under an inactive root a parked instance is inactive in the hierarchy even if its own flag is
  // on. That stops its updates, and it also means a reused instance must be moved out from under
  // the root.
  rootCache->gameObject()->SetActive(false);
  GameObject* layer = GameObject::Create("Layer");
  // The cast gives both list elements the same type; a plain nullptr would not let the list's type
  // be deduced.
  for (engine::Transform* parent : {static_cast<engine::Transform*>(nullptr), layer->transform()}) {
    engine::Ref<GameObject> first;
    for (int use = 1; use <= 3; ++use) {
      SCOPED_TRACE(fmt::format("{} parent, use {}", parent ? "a" : "no", use));
      GameObject* go = module->Load("ui/ticking.prefab", parent);
      ASSERT_NE(go, nullptr);
      if (!first) first = go;
      EXPECT_EQ(go, first.Get()) << "the pooled instance";
      EXPECT_TRUE(go->activeInHierarchy());
      // Without a parent the instance must still leave the cache root, or it would remain inactive
      // in the hierarchy and never tick.
      EXPECT_NE(go->transform()->Parent(), rootCache);
      auto* ticker = go->GetComponent<PoolTicker>();
      ASSERT_NE(ticker, nullptr);
      Frames();
      // Read after one full round, so the test does not depend on whether the frame of the load
      // itself already counts. Three more frames must then add exactly three.
      const int out = ticker->updates;
      Frames(3);
      EXPECT_EQ(ticker->updates, out + 3);
      module->Release(go, false);
      Frames(2);
      EXPECT_EQ(ticker->updates, out + 3) << "parked";
    }
  }
}

TEST_F(ResourceModuleTest, ADestroyedInstanceGivesItsTemplateReferenceBackOnce) {
  AddTemplates(1);
  Start();
  engine::Ref<GameObject> out = module->Load(Path(0), nullptr);
  engine::Ref<GameObject> pooled = module->Load(Path(0), nullptr);
  EXPECT_EQ(Entry(0)->Reference(), 2);
  // Destroyed by its user instead of being released: the module has to notice and give the
  // reference back, taking the count from 2 to 1.
  engine::Object::Destroy(out.Get());
  Frame();
  EXPECT_EQ(Entry(0)->Reference(), 1);

  module->Release(pooled.Get(), false);
  // The release has already returned this reference. Destroying the pooled object afterwards must
  // not return it a second time, which would take the count below 0 and log an error.
  EXPECT_EQ(Entry(0)->Reference(), 0);
  engine::Object::Destroy(pooled.Get());
  Frame();
  EXPECT_EQ(Entry(0)->Reference(), 0) << "a pooled instance holds no reference";
  EXPECT_FALSE(m_log.Contains("引用计数错误"));
  // The dead instance keeps its place in the pool until a load comes to it. That load discards it,
  // creates a new one and leaves the pool empty.
  ASSERT_EQ(Entry(0)->PooledCount(), 1u);

  GameObject* fresh = module->Load(Path(0), nullptr);
  ASSERT_NE(fresh, nullptr) << "the destroyed pooled one is replaced by a new instance";
  EXPECT_EQ(Entry(0)->PooledCount(), 0u);
  EXPECT_EQ(Entry(0)->Reference(), 1);
}

// Time runs as follows: three instances are pooled at 0 s and twelve at 5 s. At 9 s none is old
// enough. At 10 s the first three are, so 15 becomes 12. At 15 s the rest are as well, but
// trimming stops at the count of 10, so two more go. Age allows a removal and the count limits how
// many.
TEST_F(ResourceModuleTest, PoolsAreTrimmedToTheInstanceCountOnceTheOldestAreOldEnough) {
  AddTemplates(1);
  Start();
  ConfigData::Instance().InstanceCacheCount = 10;
  ConfigData::Instance().AssetCacheTime = 10;
  // Without this reference the whole entry would run out after the cache time and take its pool
  // along, so trimming could not be seen.
  GameObject* holder = module->Load(Path(0), nullptr);  // keeps the entry referenced
  ASSERT_NE(holder, nullptr);
  std::vector<engine::Ref<GameObject>> instances;
  for (int i = 0; i < 15; ++i) instances.push_back(module->Load(Path(0), nullptr));
  auto alive = [&] {
    // A Ref reads as null once its object is destroyed, so this counts the survivors without
    // touching dead ones.
    return std::count_if(instances.begin(), instances.end(), [](const auto& r) { return r.Get() != nullptr; });
  };
  for (int i = 0; i < 3; ++i) module->Release(instances[static_cast<size_t>(i)].Get(), false);
  PassSeconds(5);
  for (int i = 3; i < 15; ++i) module->Release(instances[static_cast<size_t>(i)].Get(), false);
  PassSeconds(4);
  Frame();
  EXPECT_EQ(Entry(0)->PooledCount(), 15u) << "none pooled 10 s yet";
  PassSeconds(1);
  Frame();
  EXPECT_EQ(Entry(0)->PooledCount(), 12u) << "the three oldest are 10 s old";
  EXPECT_EQ(alive(), 12);
  EXPECT_EQ(instances[0].Get(), nullptr);
  PassSeconds(5);
  Frame();
  EXPECT_EQ(Entry(0)->PooledCount(), 10u) << "down to the count, oldest first";
  // Instances 3 and 4 were the first two released in the second batch, so they are the oldest
  // left.
  EXPECT_EQ(instances[3].Get(), nullptr);
  EXPECT_EQ(instances[4].Get(), nullptr);
  EXPECT_NE(instances[5].Get(), nullptr);
  PassSeconds(20);
  Frame();
  // Twenty more seconds change nothing: a pool at or below the count is not trimmed, however old
  // its instances are.
  EXPECT_EQ(Entry(0)->PooledCount(), 10u);
  EXPECT_EQ(Entry(0)->Reference(), 1);
}

TEST_F(ResourceModuleTest, AnUnreferencedEntryGoesWithItsPooledInstancesAfterTheCacheTime) {
  AddTemplates(1);
  Start();
  // Kept as a Ref, because the object is destroyed together with its entry and a plain pointer
  // would dangle at the check.
  engine::Ref<GameObject> go = module->Load(Path(0), nullptr);
  module->Release(go.Get(), false);
  PassSeconds(12);
  // Unlike in the trimming test nothing holds a reference, so the entry itself expires; the
  // instance count does not protect its pool.
  Frame();
  EXPECT_EQ(Entry(0), nullptr);
  EXPECT_EQ(go.Get(), nullptr);
  EXPECT_NE(module->Load(Path(0), nullptr), nullptr) << "loaded again";
}

TEST_F(ResourceModuleTest, AFailedLoadAnswersNoneAndIsTriedAgainLater) {
  AddTemplates(1);
  Start();
  const std::string missing = "ui/none.prefab";
  Served served;
  const int syncId = module->Load(missing, nullptr, served.Handler(), 1, false);
  // The id is positive although the handler has already run. An answer of 0 is given for a cached
  // template, so callers must not take a positive id to mean the request is still waiting.
  EXPECT_GT(syncId, 0);
  ASSERT_EQ(served.Count(), 1u);
  EXPECT_EQ(served.Last(), nullptr);
  EXPECT_TRUE(m_log.Contains("弹出实例错误,Cache不存在:ui/none.prefab"));
  // A failure leaves neither an entry nor a loading mark, so the next request starts a new load
  // rather than waiting for the old one.
  EXPECT_EQ(module->FindCache(missing), nullptr);
  EXPECT_FALSE(module->IsLoading(missing));

  // Asynchronous: answered in the queue's turn.
  m_log.Clear();
  module->Load(missing, nullptr, served.Handler(), 2);
  EXPECT_EQ(served.Count(), 1u);
  for (int i = 0; i < 10 && served.Count() < 2; ++i) Frames();
  ASSERT_EQ(served.Count(), 2u);
  EXPECT_EQ(served.Last(), nullptr);
  EXPECT_TRUE(m_log.Contains("Not found asset in mapping: ui/none.prefab")) << "the load is tried again";
  EXPECT_TRUE(m_log.Contains("弹出实例错误,Cache不存在:ui/none.prefab"));
  EXPECT_EQ(module->FindCache(missing), nullptr);
}

TEST_F(ResourceModuleTest, ACallbackThatThrowsLeavesTheModuleConsistent) {
  AddTemplates(1);
  Start();
  module->Load(Path(0), nullptr);
  Served served;
  module->Load(Path(0), nullptr, [](GameObject*, const std::any&) { throw std::runtime_error("caller"); }, 1);
  module->Load(Path(0), nullptr, served.Handler(), 2);
  Frames();
  EXPECT_EQ(served.tags, (std::vector<int>{2}));
  // One instance from the first load, one given to the callback that threw and one to the next
  // waiter. The throw does not take its instance back, and it does not stop the queue.
  EXPECT_EQ(Entry(0)->Reference(), 3);
  EXPECT_EQ(Entry(0)->WaitCount, 0);
  EXPECT_TRUE(m_log.Contains("caller")) << "the callback's error is reported";
}

TEST_F(ResourceModuleTest, AForcedClearDropsEverythingAndLaterReleasesDestroy) {
  AddTemplates(1);
  Start();
  engine::Ref<GameObject> out = module->Load(Path(0), nullptr);
  engine::Ref<GameObject> pooled = module->Load(Path(0), nullptr);
  module->Release(pooled.Get(), false);
  Served served;
  module->Load(Path(0), nullptr, served.Handler(), 1);
  // Forced, the clear ignores references and waiters. The pooled instance is destroyed and the
  // request is dropped without an answer, while the instance in use stays alive.
  module->Clear(true);
  Frame();
  EXPECT_EQ(Entry(0), nullptr);
  EXPECT_EQ(pooled.Get(), nullptr);
  ASSERT_NE(out.Get(), nullptr);
  Frames();
  EXPECT_EQ(served.Count(), 0u);
  // Its entry is gone, so there is no pool to return to and the release destroys the instance.
  module->Release(out.Get(), false);
  Frame();
  EXPECT_EQ(out.Get(), nullptr);
}

// Split assets still downloading: the hero's bundle is not on the device.
class ResourceSubstituteTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    WriteText(Packaged() / "Resources" / "config.json",
              R"({"LoadThread": 10, "AssetCacheTime": 10, "AssetClearTime": 1, "EnableAssetSplit": true})");
    // The base SetUp may already have read the settings, so they are reset for the new file to
    // take effect. This must come before Start.
    ConfigData::Reset();
    // Only lower-case table entries can match.
    AddBundle("substitutes",  // "config_" bundles are the protected kind
              
              {{"config/substitute_mapping.asset",
                R"({"datas": [{"substitute": "ui/stand_in.prefab", "assets": ["ui/big/hero.prefab", "ui/big/Boss.prefab"]}]})"}});
    AddBundle("ui_stand_in", {{"ui/stand_in.prefab", R"({"name": "StandIn"})"}});
    AddBundle("ui_big", {{kHero, R"({"name": "Hero"})"}, {kBoss, R"({"name": "Boss"})"}}, {}, Where::Downloaded);
    Start();
    // The path is looked up and the bytes are saved while the bundle still exists. Removing the
    // file then leaves a bundle the tables list but the device lacks, and a test can write the
    // bytes back.
    heroBundle = BundleFile(Def("ui_big"));
    std::ifstream in(heroBundle, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    heroBytes = std::move(bytes).str();
    // Closed before the removal, because some platforms refuse to delete an open file.
    in.close();
    fs::remove(heroBundle);
  }
  static constexpr const char* kHero = "ui/big/hero.prefab";
  static constexpr const char* kBoss = "ui/big/boss.prefab";
  fs::path heroBundle;
  std::string heroBytes;
};

TEST_F(ResourceSubstituteTest, AMissingTemplateIsServedFromItsSubstituteUntilItsBundleArrives) {
  ASSERT_TRUE(assets->IsNeedCheckDownload());
  // Both rows are kept, including the mixed-case one; that one just cannot be found, as the last
  // substitute check below shows.
  EXPECT_EQ(module->Substitutes().size(), 2u);
  std::string path = kHero;
  // On success the argument itself is replaced by the substitute's path, which is why the test
  // sets it again before the next lookup.
  EXPECT_TRUE(module->FindSubstitute(path));
  EXPECT_EQ(path, "ui/stand_in.prefab");
  std::string upper = "UI/Big/Hero.prefab";
  EXPECT_TRUE(module->FindSubstitute(upper)) << "the request is looked up in lower case";

  GameObject* shown = module->Load(kHero, nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Name(), "StandIn");
  EXPECT_EQ(KeyOf(shown), "ui/stand_in.prefab") << "cached and released under the substitute";
  EXPECT_EQ(module->FindCache(kHero), nullptr);
  Served served;
  module->Load(kHero, nullptr, served.Handler(), 1);
  Frames();
  ASSERT_EQ(served.Count(), 1u);
  EXPECT_EQ(KeyOf(served.Last()), "ui/stand_in.prefab");
  module->Release(shown, false);
  EXPECT_EQ(module->FindCache("ui/stand_in.prefab")->PooledCount(), 1u);

  std::string boss = kBoss;
  EXPECT_FALSE(module->FindSubstitute(boss)) << "the table's mixed-case entry never matches";

  // The temporary stream is destroyed at the end of the statement, so the file is flushed and
  // closed before the next lookup.
  std::ofstream(heroBundle, std::ios::binary) << heroBytes;
  path = kHero;
  EXPECT_FALSE(module->FindSubstitute(path));
  GameObject* real = module->Load(kHero, nullptr);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->Name(), "Hero");
  EXPECT_EQ(KeyOf(real), kHero);
}

TEST_F(ResourceSubstituteTest, WithoutSplitModeNothingIsSubstituted) {
  // Switched off after Start with the bundle still missing, so the setting alone decides, and the
  // path must come back unchanged.
  ConfigData::Instance().EnableAssetSplit = false;
  std::string path = kHero;
  EXPECT_FALSE(module->FindSubstitute(path));
  EXPECT_EQ(path, kHero);
}

TEST_F(ResourceModuleTest, IsPendingWhileARequestWaitsAndNotOnceServedCancelledOrDropped) {
  AddTemplates(1);
  Start();
  Served served;
  EXPECT_FALSE(module->IsPending(0));
  // Ids that were never issued count as not pending, so a caller may ask with an old or empty id.
  EXPECT_FALSE(module->IsPending(12345));
  const int loading = module->Load(Path(0), nullptr, served.Handler(), 1);  // waits for the template
  EXPECT_TRUE(module->IsPending(loading));
  for (int i = 0; i < 10 && served.Count() < 1; ++i) Frames();
  ASSERT_EQ(served.Count(), 1u);
  EXPECT_FALSE(module->IsPending(loading)) << "served";

  const int queued = module->Load(Path(0), nullptr, served.Handler(), 2);  // cached: queued for the next update
  const int cancelled = module->Load(Path(0), nullptr, served.Handler(), 3);
  EXPECT_TRUE(module->IsPending(queued));
  // Cancelling ends the pending state at once, even though the waiter is still in the queue until
  // its turn. The neighbouring request on the same path is not affected.
  module->Cancel(cancelled);
  EXPECT_FALSE(module->IsPending(cancelled));
  EXPECT_TRUE(module->IsPending(queued));
  module->Cancel();
  EXPECT_FALSE(module->IsPending(queued)) << "dropped with every waiter";
  Frames();
  // Neither the cancelled nor the dropped request was answered, so the first tag remains the only
  // one.
  EXPECT_EQ(served.tags, std::vector<int>{1});

  const int cleared = module->Load(Path(0), nullptr, served.Handler(), 4);
  EXPECT_TRUE(module->IsPending(cleared));
  module->Clear(false);
  EXPECT_TRUE(module->IsPending(cleared)) << "a plain clear keeps the waiters";
  module->Clear(true);
  EXPECT_FALSE(module->IsPending(cleared));
}

}  // namespace
