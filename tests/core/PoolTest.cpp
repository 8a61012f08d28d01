#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/ProcessReset.h"
#include "core/Debuger.h"
#include "core/ListPool.h"
#include "core/ObjectPool.h"
#include "core/StringBuilderPool.h"

namespace {

using Lumora::GameFramework::Debuger;
using Lumora::GameFramework::StringBuilderPool;

constexpr const char* kRepeatMessage = "Internal error. Trying to destroy object that is already released to pool.";

// Counts live instances, so the tests see who deletes what.
struct Tracked {
  static inline int alive = 0;
  Tracked() { ++alive; }
  ~Tracked() { --alive; }
  int value = 0;
};

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetClientProcess();
    Tracked::alive = 0;
  }
  void TearDown() override { testing_support::ResetClientProcess(); }
  testing_support::LogCapture m_log;
};

TEST_F(PoolTest, ReleasedObjectIsHandedOutAgainWithItsActions) {
  int gets = 0, releases = 0;
  ObjectPool<Tracked> pool([&](Tracked&) { ++gets; },
                           [&](Tracked& t) {
                             ++releases;
                             t.value = 0;
                           });
  Tracked* first = pool.Get();
  EXPECT_EQ(pool.countAll, 1);
  first->value = 7;
  pool.Release(first);
  Tracked* again = pool.Get();
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->value, 0);
  EXPECT_EQ(pool.countAll, 1);
  EXPECT_EQ(gets, 2);
  EXPECT_EQ(releases, 1);
  Tracked* second = pool.Get();
  EXPECT_NE(second, first);
  EXPECT_EQ(pool.countAll, 2);
  pool.Release(second);
  pool.Release(again);
  // Most recently released first.
  EXPECT_EQ(pool.Get(), again);
  pool.Release(again);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(PoolTest, ClearDeletesSpareObjectsAndAdjustsTheCount) {
  std::vector<Tracked*> held;
  {
    ObjectPool<Tracked> pool;
    for (int i = 0; i < 5; ++i) held.push_back(pool.Get());
    for (int i = 0; i < 3; ++i) pool.Release(held[static_cast<size_t>(i)]);
    EXPECT_EQ(Tracked::alive, 5);
    pool.Clear(false);
    EXPECT_EQ(pool.countAll, 2);
    EXPECT_EQ(Tracked::alive, 2);  // the two still handed out are the holder's

    pool.Release(held[3]);
    std::vector<Tracked*> disposed;
    pool.Clear([&](Tracked& t) { disposed.push_back(&t); }, true);
    EXPECT_EQ(pool.countAll, 0);
    EXPECT_EQ(disposed, std::vector<Tracked*>{held[3]});
    EXPECT_EQ(Tracked::alive, 1);

    pool.Release(held[4]);
  }
  // The pool's destructor deletes what it still holds.
  EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(PoolTest, RepeatedReleaseIsReportedOnceAndNotPooledTwice) {
  int releases = 0;
  ObjectPool<Tracked> pool(nullptr, [&](Tracked&) { ++releases; });
  Tracked* a = pool.Get();
  pool.Release(a);
  pool.Release(a);
  EXPECT_EQ(m_log.Messages(engine::LogType::Error), std::vector<std::string>{kRepeatMessage});
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(pool.Get(), a);
  Tracked* b = pool.Get();  // the pool held `a` once only
  EXPECT_NE(b, a);
  EXPECT_EQ(pool.countAll, 2);
  delete a;
  delete b;

  // With the error log off the repeat is still refused, silently.
  m_log.Clear();
  Debuger::LogLevel = Debuger::Level::DISABLE;
  Tracked* c = pool.Get();
  pool.Release(c);
  pool.Release(c);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
  EXPECT_EQ(pool.Get(), c);
  delete c;
}

TEST_F(PoolTest, StaticPoolKeepsNothingBeforeItsFirstGet) {
  StaticObjectPool<Tracked>::Release(new Tracked());
  EXPECT_EQ(Tracked::alive, 0);
  Tracked* t = StaticObjectPool<Tracked>::Get();
  StaticObjectPool<Tracked>::Release(t);
  EXPECT_EQ(StaticObjectPool<Tracked>::Get(), t);
  StaticObjectPool<Tracked>::Release(t);
  StaticObjectPool<Tracked>::Clear();
  EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(PoolTest, ListsComeBackEmptyWithTheirCapacity) {
  std::vector<int>* list = ListPool<int>::Get();
  list->assign(10, 3);
  const size_t capacity = list->capacity();
  ListPool<int>::Release(list);
  std::vector<int>* again = ListPool<int>::Get();
  EXPECT_EQ(again, list);
  EXPECT_TRUE(again->empty());
  EXPECT_EQ(again->capacity(), capacity);
  ListPool<int>::Release(again);
}

TEST_F(PoolTest, BuildersKeepTheirLargestCapacity) {
  std::string* sb = StringBuilderPool::Get();
  sb->append(500, 'x');
  StringBuilderPool::Release(sb);
  std::string* again = StringBuilderPool::Get(100);
  EXPECT_EQ(again, sb);
  EXPECT_TRUE(again->empty());
  EXPECT_GE(again->capacity(), 500u);
  StringBuilderPool::Release(again);

  std::string* big = StringBuilderPool::Get(4000);
  EXPECT_GE(big->capacity(), 4000u);
  StringBuilderPool::Release(big);
  std::string* seeded = StringBuilderPool::Get("seed");
  EXPECT_EQ(*seeded, "seed");
  StringBuilderPool::Release(seeded);
}

TEST_F(PoolTest, ReturnYieldsTheTextAndGivesTheBuilderBack) {
  std::string* sb = StringBuilderPool::Get();
  sb->append("Dump Request. Count = ").append("3");
  const std::string text = StringExtension::Return(sb);
  EXPECT_EQ(text, "Dump Request. Count = 3");
  std::string* again = StringBuilderPool::Get();
  EXPECT_EQ(again, sb);
  EXPECT_TRUE(again->empty());
  EXPECT_EQ(StringBuilderPool::ReleaseAndToStr(again), "");
  // The builder is already back: a second give-back is the reported repeat.
  StringBuilderPool::Release(again);
  EXPECT_EQ(m_log.Messages(engine::LogType::Error), std::vector<std::string>{kRepeatMessage});
}

}  // namespace
