#include "engine/ThreadPool.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"

namespace engine {

ThreadPool::ThreadPool(size_t threads) : m_threadCount(threads) {}

ThreadPool::~ThreadPool() { Shutdown(); }

ThreadPool& ThreadPool::Shared() {
  static ThreadPool pool(std::max<size_t>(10, std::thread::hardware_concurrency()));
  return pool;
}

void ThreadPool::Post(std::function<void()> job) {
  {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
    if (m_workers.empty() && !m_stopping) StartWorkers();
  }
  m_wake.notify_one();
}

void ThreadPool::PostAll(std::vector<std::function<void()>> jobs) {
  if (jobs.empty()) return;
  const size_t count = jobs.size();
  {
    std::lock_guard lock(m_mutex);
    for (auto& job : jobs) m_jobs.push_back(std::move(job));
    if (m_workers.empty() && !m_stopping) StartWorkers();
  }
  if (count == 1) {
    m_wake.notify_one();
  } else {
    m_wake.notify_all();
  }
}

void ThreadPool::Shutdown() {
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping || m_workers.empty()) return;
    m_stopping = true;
    workers.swap(m_workers);
  }
  m_wake.notify_all();
  for (auto& t : workers) t.join();
  std::lock_guard lock(m_mutex);
  m_stopping = false;
}

size_t ThreadPool::RunningThreads() {
  std::lock_guard lock(m_mutex);
  return m_workers.size();
}

void ThreadPool::StartWorkers() {
  m_workers.reserve(m_threadCount);
  for (size_t i = 0; i < m_threadCount; ++i) m_workers.emplace_back([this] { Work(); });
}

void ThreadPool::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
      if (m_jobs.empty()) return;  // stopping, and nothing left
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
    }
    // An exception leaving a worker would end the process.
    try {
      job();
    } catch (const std::exception& e) {
      Debug::LogException(fmt::format("ThreadPool job: {}", e.what()));
    } catch (...) {
      Debug::LogException("ThreadPool job: unknown exception");
    }
  }
}

}  // namespace engine
