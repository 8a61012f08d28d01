/*
 * Runs jobs through a ThreadPool and checks worker counts, job totals and logged exceptions. Jobs
 * count into a local atomic captured by reference, and Shutdown joins the workers before a test
 * reads that total. The join also matters for lifetime: the atomics are declared after the pool,
 * so they are destroyed before it.
 */
#include "engine/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/EngineFixture.h"

namespace {

using engine::ThreadPool;

TEST(ThreadPoolTest, WorkersStartWithTheFirstJobAndShutdownDrainsTheQueueFirst) {
  ThreadPool pool(2);
  EXPECT_EQ(pool.RunningThreads(), 0u);
  pool.Shutdown();  // nothing started: nothing to stop
  std::atomic<int> done{0};
  for (int i = 0; i < 20; ++i) {
    pool.Post([&] {
      // Twenty sleeps of at least 1 ms on two workers take about 10 ms, so Shutdown most likely
      // meets a queue that still holds jobs.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++done;
    });
  }
  EXPECT_EQ(pool.RunningThreads(), 2u);
  pool.Shutdown();
  EXPECT_EQ(done.load(), 20);  // every queued job ran before the join
  EXPECT_EQ(pool.RunningThreads(), 0u);
  pool.Shutdown();
  EXPECT_EQ(pool.RunningThreads(), 0u);
}

TEST(ThreadPoolTest, APostAfterShutdownStartsTheWorkersAgain) {
  ThreadPool pool(3);
  std::atomic<int> done{0};
  pool.Post([&] { ++done; });
  pool.Shutdown();
  pool.Post([&] { ++done; });
  EXPECT_EQ(pool.RunningThreads(), 3u);
  pool.Shutdown();
  EXPECT_EQ(done.load(), 2);
  EXPECT_EQ(pool.ThreadCount(), 3u);
}

TEST(ThreadPoolTest, PostAllRunsEveryJobOnTheWorkers) {
  ThreadPool pool(3);
  std::atomic<int> done{0};
  std::vector<std::function<void()>> jobs;
  for (int i = 0; i < 7; ++i) jobs.emplace_back([&done] { done.fetch_add(1); });
  pool.PostAll(std::move(jobs));
  // An empty list adds no job: the total stays at 7.
  pool.PostAll({});
  EXPECT_EQ(pool.RunningThreads(), 3u);
  pool.Shutdown();
  EXPECT_EQ(done.load(), 7);
}

TEST(ThreadPoolTest, AThrowingJobIsLoggedAndItsWorkerTakesTheNextJob) {
  testing_support::LogCapture log;
  // With a single worker the log order is fixed, and the third job can run only if that worker
  // outlived both throws.
  ThreadPool pool(1);
  std::atomic<int> ran{0};
  pool.Post([] { throw std::runtime_error("job boom"); });
  // An int is no std::exception, so there is no what() text and the message falls back to "unknown
  // exception".
  pool.Post([] { throw 1; });
  pool.Post([&] { ++ran; });
  pool.Shutdown();  // joins the worker: its log entries are in
  EXPECT_EQ(ran.load(), 1);
  EXPECT_EQ(log.Messages(engine::LogType::Exception),
            (std::vector<std::string>{"ThreadPool job: job boom", "ThreadPool job: unknown exception"}));
}

}  // namespace
