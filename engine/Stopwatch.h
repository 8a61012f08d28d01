// A stopwatch on the steady clock, as the scripts read it.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class Stopwatch {
 public:
  void Start() {
    if (!m_running) {
      m_started = Clock::now();
      m_running = true;
    }
  }
  void Stop() {
    if (m_running) {
      m_elapsed += Clock::now() - m_started;
      m_running = false;
    }
  }
  void Reset() {
    m_elapsed = {};
    m_running = false;
  }
  void Restart() {
    Reset();
    Start();
  }
  bool IsRunning() const { return m_running; }
  double ElapsedSeconds() const { return std::chrono::duration<double>(Elapsed()).count(); }
  int64_t ElapsedMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed()).count();
  }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::duration Elapsed() const { return m_running ? m_elapsed + (Clock::now() - m_started) : m_elapsed; }
  Clock::time_point m_started{};
  Clock::duration m_elapsed{};
  bool m_running = false;
};

}  // namespace engine
