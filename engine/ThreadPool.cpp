#include "engine/ThreadPool.h"

#include <algorithm>

namespace engine {

ThreadPool::ThreadPool(size_t threads) {
  m_workers.reserve(threads);
  for (size_t i = 0; i < threads; ++i) m_workers.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  for (auto& t : m_workers) t.join();
}

ThreadPool& ThreadPool::Shared() {
  static ThreadPool pool(std::max<size_t>(10, std::thread::hardware_concurrency()));
  return pool;
}

void ThreadPool::Post(std::function<void()> job) {
  {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
  }
  m_wake.notify_one();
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
    job();
  }
}

}  // namespace engine
