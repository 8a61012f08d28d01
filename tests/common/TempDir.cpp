#include "common/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <fmt/format.h>

namespace testing_support {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  m_path = std::filesystem::temp_directory_path() /
           fmt::format("cobalt-test-{}-{}", ::getpid(), counter.fetch_add(1));
  std::filesystem::remove_all(m_path);
  std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

}  // namespace testing_support
