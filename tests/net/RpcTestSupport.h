// Shared pieces of the RPC tests: an error recorder that keeps what it hears, and a bounded
// wait for a condition another thread makes true.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/rpc/Callbacks.h"
#include "net/rpc/ClientEngine.h"
#include "net/rpc/ErrorRecorder.h"

namespace testing_support {

// Keeps every report as a line: "exception: <full text>", "message: <text>" or
// "message: <text> | <full text>".
class RecordingErrorRecorder final : public com::tdnn::common::ErrorRecorder {
 public:
  void RecordError(const std::exception& e) override {
    Add("exception: " + com::tdnn::common::ExceptionFullText(e));
  }
  void RecordError(const std::string& message) override { Add("message: " + message); }
  void RecordError(const std::string& message, const std::exception& e) override {
    Add("message: " + message + " | " + com::tdnn::common::ExceptionFullText(e));
  }

  std::vector<std::string> Entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
  }
  size_t Count() const {
    std::lock_guard lock(m_mutex);
    return m_entries.size();
  }
  void Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
  }

 private:
  void Add(std::string line) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back(std::move(line));
  }

  mutable std::mutex m_mutex;
  std::vector<std::string> m_entries;
};

// Polls every millisecond; false when the condition did not hold within the time.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds within = std::chrono::seconds(5)) {
  const auto until = std::chrono::steady_clock::now() + within;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The chat stack's clock, moved only by the test: installed as the engine's clock source
// while it lives. Safe to read from the routine thread.
class ScriptedChatClock {
 public:
  explicit ScriptedChatClock(int64_t startMilliseconds = 1'700'000'000'000) : m_ms(startMilliseconds) {
    com::tdnn::ClientEngine::SetClockSource([this] { return m_ms.load(); });
  }
  ~ScriptedChatClock() { com::tdnn::ClientEngine::SetClockSource(nullptr); }
  ScriptedChatClock(const ScriptedChatClock&) = delete;
  ScriptedChatClock& operator=(const ScriptedChatClock&) = delete;

  void Advance(double seconds) { m_ms += static_cast<int64_t>(seconds * 1000.0); }
  int64_t Milliseconds() const { return m_ms.load(); }
  int64_t Seconds() const { return m_ms.load() / 1000; }

 private:
  std::atomic<int64_t> m_ms;
};

// An answer callback that keeps every call as "answer <seq>" or "exception <code>".
class RecordingAnswerCallback final : public com::tdnn::IAnswerCallback {
 public:
  void OnAnswer(std::shared_ptr<com::tdnn::proto::Answer> answer) override {
    calls.push_back("answer " + std::to_string(answer ? answer->SeqNum() : 0));
    answers.push_back(std::move(answer));
  }
  void OnException(std::shared_ptr<com::tdnn::proto::Answer> answer, int errorCode) override {
    calls.push_back("exception " + std::to_string(errorCode));
    answers.push_back(std::move(answer));
  }

  std::vector<std::string> calls;
  std::vector<std::shared_ptr<com::tdnn::proto::Answer>> answers;
};

}  // namespace testing_support
