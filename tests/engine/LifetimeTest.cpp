#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Lifetime.h"

namespace {

using engine::Lifetime;
using engine::LifetimeWatch;

// An owner that hands out callbacks reaching into itself, as the works and
// tasks do; it counts the calls in `calls`, which outlives it.
struct Owner {
  explicit Owner(int& counter) : calls(counter) {}
  int& calls;
  std::string last;
  Lifetime life;
  std::function<void(const std::string&)> Callback() {
    return life.Guard([this](const std::string& text) {
      ++calls;
      last = text;
    });
  }
};

TEST(LifetimeTest, AGuardRunsWhileItsOwnerLivesAndNeverAfter) {
  int calls = 0;
  auto owner = std::make_unique<Owner>(calls);
  const auto callback = owner->Callback();
  const auto copy = callback;  // copies are the same guard
  callback("one");
  copy("two");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(owner->last, "two");

  // Running now would write into the freed owner (the sanitizer build sees that too).
  owner.reset();
  callback("three");
  copy("four");
  EXPECT_EQ(calls, 2);

  // A value-returning guard answers a value-initialised result once the owner is gone.
  std::optional<Lifetime> life;
  life.emplace();
  auto answer = life->Guard([](int x) { return std::string(static_cast<size_t>(x), 'a'); });
  EXPECT_EQ(answer(3), "aaa");
  life.reset();
  EXPECT_EQ(answer(3), "");
}

TEST(LifetimeTest, RenewEndsTheEarlierAttemptOnly) {
  int calls = 0;
  Owner owner(calls);
  const auto first = owner.Callback();
  const LifetimeWatch firstWatch = owner.life.Watch();
  owner.life.Renew();
  const auto second = owner.Callback();
  first("stale");
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(firstWatch.Expired());
  second("fresh");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(owner.last, "fresh");
  EXPECT_TRUE(owner.life.Watch().Alive());

  // A guard may renew its own token while it runs (a report that ends its attempt).
  int runs = 0;
  std::function<void()> once;
  once = owner.life.Guard([&] {
    ++runs;
    owner.life.Renew();
  });
  once();
  once();
  EXPECT_EQ(runs, 1);
}

TEST(LifetimeTest, WatchesAndGuardsPassArgumentsThrough) {
  EXPECT_TRUE(LifetimeWatch().Expired());  // a watch of nothing
  Lifetime life;
  const LifetimeWatch watch = life.Watch();
  const LifetimeWatch copy = watch;
  EXPECT_TRUE(watch.Alive() && copy.Alive());

  // Move-only arguments and references reach the callback as given.
  std::unique_ptr<int> taken;
  int seen = 0;
  auto guard = life.Guard([&](std::unique_ptr<int> p, int& out) {
    out = *p;
    taken = std::move(p);
  });
  guard(std::make_unique<int>(7), seen);
  EXPECT_EQ(seen, 7);
  ASSERT_TRUE(taken);
  life.Renew();
  EXPECT_FALSE(watch.Alive() || copy.Alive());
  seen = 0;
  guard(std::make_unique<int>(8), seen);
  EXPECT_EQ(seen, 0);
}

}  // namespace
