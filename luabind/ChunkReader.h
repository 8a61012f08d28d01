// The chunk-reader hook: where the state gets the bytes of a chunk for
// `require`, run-file calls and its own base script. One reader is current
// per process; a derived reader answers from bundles, the base class from
// search folders (the development mode).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace cobalt::lua {

class ChunkReader {
 public:
  using Bytes = std::vector<uint8_t>;

  ChunkReader() { s_current = this; }
  ChunkReader(const ChunkReader&) = delete;
  ChunkReader& operator=(const ChunkReader&) = delete;
  // Unregisters the reader and forgets its search folders.
  virtual ~ChunkReader() {
    if (s_current == this) s_current = nullptr;
    m_searchPaths.clear();
  }

  static ChunkReader* Current() { return s_current; }

  bool BundleMode() const { return m_bundleMode; }
  void SetBundleMode(bool on) { m_bundleMode = on; }

  void AddSearchPath(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    for (const auto& p : m_searchPaths) {
      if (p == folder) return;
    }
    m_searchPaths.push_back(std::move(folder));
  }
  const std::vector<std::string>& SearchPaths() const { return m_searchPaths; }

  // The bytes of the chunk, or none. `fileName` is a run-file name, a base
  // script name with ".lua", or a `require` name with its dots made "/".
  virtual std::optional<Bytes> ReadFile(const std::string& fileName) {
    if (fileName.empty()) return std::nullopt;
    if (m_bundleMode) return ReadZipFile(fileName);
    const std::string path = FindFile(fileName);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The bundle lookup; the base class has no bundles.
  virtual std::optional<Bytes> ReadZipFile(const std::string& /*fileName*/) { return std::nullopt; }

  // The first search folder holding the name, or the name with ".lua" added.
  std::string FindFile(const std::string& fileName) const {
    const bool hasExt = fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".lua") == 0;
    for (const auto& folder : m_searchPaths) {
      for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && hasExt) break;
        std::filesystem::path p = std::filesystem::path(folder) / (pass == 0 ? fileName : fileName + ".lua");
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
      }
    }
    return {};
  }

 private:
  static inline ChunkReader* s_current = nullptr;
  bool m_bundleMode = false;
  std::vector<std::string> m_searchPaths;
};

}  // namespace cobalt::lua
