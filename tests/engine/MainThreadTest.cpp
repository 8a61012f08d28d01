// The main thread is the engine's, and main-thread-only state touched from
// another thread stops a checked (debug or sanitizer) build at once.
#include "engine/MainThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "common/EngineFixture.h"
#include "engine/HttpClient.h"
#include "engine/Object.h"

namespace {

using engine::MainThread;

class MainThreadTest : public testing_support::EngineTest {};

void OffTheMainThread(const std::function<void()>& fn) { std::thread(fn).join(); }

TEST_F(MainThreadTest, TheThreadThatCreatedTheEngineIsTheMainOne) {
  EXPECT_TRUE(MainThread::IsCurrent());
  bool other = true;
  OffTheMainThread([&] { other = MainThread::IsCurrent(); });
  EXPECT_FALSE(other);
  // A later engine on another thread takes the role over.
  StopEngine();
  bool claimed = false;
  OffTheMainThread([&] {
    StartEngine(MakeOptions());
    claimed = MainThread::IsCurrent();
    StopEngine();
  });
  EXPECT_TRUE(claimed);
  EXPECT_FALSE(MainThread::IsCurrent());
  StartEngine(MakeOptions());
  EXPECT_TRUE(MainThread::IsCurrent());
}

// Without an engine (the first to ask is the main thread), so that the dying
// child leaves no folders behind; each check comes before any other work.
TEST(MainThreadDeathTest, MainThreadOnlyStateTouchedFromAnotherThreadAborts) {
  if (!MainThread::kChecked) GTEST_SKIP() << "release builds check nothing";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto claimThenTouch = [](const std::function<void()>& touch) {
    MainThread::IsCurrent();
    OffTheMainThread(touch);
  };
  EXPECT_DEATH(claimThenTouch([] { engine::ObjectTable::Register(nullptr); }),
               "ObjectTable::Register called off the main thread");
  EXPECT_DEATH(claimThenTouch([] { engine::ObjectTable::Unregister(engine::ObjectId{}); }),
               "ObjectTable::Unregister called off the main thread");
  EXPECT_DEATH(claimThenTouch([] { engine::HttpRequest::Get("http://127.0.0.1:9/")->Send(); }),
               "HttpRequest::Send called off the main thread");
}

}  // namespace
