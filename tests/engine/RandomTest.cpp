// The random source: a seed gives the same sequence everywhere (pinned values
// from an independent implementation of the generator), ranges stay inside
// their bounds and reach every integer, and each engine seeds the shared source.
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "common/EngineFixture.h"

namespace {

using engine::Random;
using engine::RandomSource;

std::vector<uint32_t> Draw(RandomSource& r, int n) {
  std::vector<uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(r.NextUInt());
  return out;
}

TEST(RandomTest, ASeedGivesItsPinnedSequence) {
  RandomSource one(1);
  EXPECT_EQ(Draw(one, 4), (std::vector<uint32_t>{1695105466u, 1423115009u, 634581793u, 1068227753u}));
  RandomSource answer(42);
  EXPECT_EQ(Draw(answer, 4), (std::vector<uint32_t>{1776835114u, 4165204688u, 17111135u, 2317295270u}));
  answer.InitState(42);
  std::vector<int> digits;
  for (int i = 0; i < 10; ++i) digits.push_back(answer.Range(0, 10));
  EXPECT_EQ(digits, (std::vector<int>{4, 9, 0, 5, 6, 5, 6, 5, 8, 6}));
}

TEST(RandomTest, SeedsRestartAndStatesResume) {
  RandomSource a(7);
  RandomSource b(7);
  RandomSource c(8);
  const std::vector<uint32_t> first = Draw(a, 16);
  EXPECT_EQ(Draw(b, 16), first);
  EXPECT_NE(Draw(c, 16), first);
  a.InitState(7);
  EXPECT_EQ(Draw(a, 16), first);

  const RandomSource::State saved = a.state();
  const std::vector<uint32_t> next = Draw(a, 8);
  a.SetState(saved);
  EXPECT_EQ(Draw(a, 8), next);
  // The all-zero state would repeat zero for ever.
  a.SetState(RandomSource::State{});
  EXPECT_NE(Draw(a, 4), std::vector<uint32_t>(4, 0u));
}

TEST(RandomTest, IntegerRangesStayInsideAndReachEveryValue) {
  struct Case {
    int min, max;
    int lowest, highest;  // the inclusive bounds the draws must cover
  };
  const Case cases[] = {
      {3, 7, 3, 6},
      {-2, 2, -2, 1},
      {0, 1, 0, 0},
      {5, 5, 5, 5},   // empty: min itself
      {7, 3, 4, 7},   // swapped: (max, min]
      {0, -1, 0, 0},
  };
  RandomSource r(99);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Range(" << c.min << ", " << c.max << ")");
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      const int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.lowest);
      ASSERT_LE(v, c.highest);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.highest - c.lowest + 1);
  }
  // The widest span does not overflow.
  for (int i = 0; i < 100; ++i) {
    const int v = r.Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
  }
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
  RandomSource r(5);
  float lowest = 1.0f;
  float highest = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    const float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    const float f = r.Range(-2.5f, 4.0f);
    ASSERT_GE(f, -2.5f);
    ASSERT_LE(f, 4.0f);
    const float g = r.Range(4.0f, -2.5f);  // either order
    ASSERT_GE(g, -2.5f);
    ASSERT_LE(g, 4.0f);
  }
  EXPECT_LT(lowest, 0.01f);
  EXPECT_GT(highest, 0.99f);
  EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

class RandomEngineTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    m_autoStart = false;
    EngineTest::SetUp();
  }
};

TEST_F(RandomEngineTest, EachEngineSeedsTheSharedSource) {
  auto run = [this](uint32_t seed) {
    engine::EngineOptions options = MakeOptions();
    options.randomSeed = seed;
    StartEngine(options);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(Random::Range(0, 1000));
    StopEngine();
    return draws;
  };
  const std::vector<int> first = run(11);
  Random::Range(0, 1000);  // whatever ran between the engines does not carry over
  EXPECT_EQ(run(11), first);
  EXPECT_NE(run(12), first);
  RandomSource same(11);
  for (int v : first) EXPECT_EQ(same.Range(0, 1000), v);
}

}  // namespace
