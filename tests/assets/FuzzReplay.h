// Runs every file of a fuzzer's corpus (tests/fuzz/corpus/<name>/) through
// its entry point; a broken invariant traps, as under the fuzzer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fuzz_replay {

inline std::filesystem::path CorpusFolder(const std::string& name) {
  return std::filesystem::path(COBALT_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / name;
}

inline size_t Replay(const std::string& name, int (*entry)(const uint8_t*, size_t)) {
  const auto folder = CorpusFolder(name);
  EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SCOPED_TRACE(file.string());
    entry(bytes.data(), bytes.size());
  }
  return files.size();
}

}  // namespace fuzz_replay
