// The process thread pool: a fixed set of workers taking jobs in order.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class ThreadPool {
 public:
  // The workers start with the first job.
  explicit ThreadPool(size_t threads);
  ~ThreadPool();  // Shutdown()
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // The shared pool of the process.
  static ThreadPool& Shared();

  // Any thread. Starts the workers when none run (the first job, or the
  // first after Shutdown).
  void Post(std::function<void()> job);
  // Several jobs under one lock, waking as many workers (a fan-out: the
  // poster is not held up by workers taking the first ones).
  void PostAll(std::vector<std::function<void()>> jobs);
  // Finishes the queued jobs, then joins the workers; the next Post starts
  // them again. Safe to call more than once; not from a worker. A job posted
  // while it runs is run by the leaving workers or waits for the next Post.
  void Shutdown();
  size_t ThreadCount() const { return m_threadCount; }
  // The workers the pool holds: none before the first job and after Shutdown.
  size_t RunningThreads();

 private:
  void StartWorkers();  // m_mutex held
  void Work();

  const size_t m_threadCount;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_jobs;
  std::vector<std::thread> m_workers;
  bool m_stopping = false;
};

}  // namespace engine
