// Shared pieces of the RPC tests: an error recorder that keeps what it hears, and a bounded
// wait for a condition another thread makes true.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

}  // namespace testing_support
