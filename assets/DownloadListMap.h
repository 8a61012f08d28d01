// DownloadListMap: the candidate list of one download, keyed by file name,
// kept in the order the entries were added (a task's list is copied out in
// that order). The planner reuses one map, emptied before and after each use.
//
// DownloadRequest: what a download asks for, a closed set of kinds. The
// planner fills a map from each kind and answers how many of its entries are
// missing on disk (0: nothing to do); a kind it has no list for does not
// compile, so no request can be answered "up to date" for want of a list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "assets/AssetDataInfo.h"

namespace Lumora::GameFramework {

class DownloadListMap {
 public:
  using RecordList = std::vector<std::shared_ptr<AssetDataInfo>>;

  explicit DownloadListMap(size_t capacity = 100) {
    m_names.reserve(capacity);
    m_items.reserve(capacity);
  }
  // False, adding nothing, when an entry of that file name is there already.
  bool Add(const std::shared_ptr<AssetDataInfo>& info) {
    if (!m_names.insert(info->filename).second) return false;
    m_items.push_back(info);
    return true;
  }
  bool Contains(const std::string& filename) const { return m_names.count(filename) != 0; }
  size_t Count() const { return m_items.size(); }
  bool Empty() const { return m_items.empty(); }
  void Clear() {
    m_names.clear();
    m_items.clear();
  }
  const RecordList& Items() const { return m_items; }

 private:
  std::unordered_set<std::string> m_names;
  RecordList m_items;
};

// The entries of a flag, with the flags it depends on (one level deep).
struct SplitFlagRequest {
  uint8_t flag = 0;
};
// The entries of any of the flags, with each flag's dependencies.
struct SplitFlagsRequest {
  std::vector<uint8_t> flags;
};
// One file by name.
struct FileRequest {
  std::string name;
};
// A bundle by name, after its dependencies.
struct BundleRequest {
  std::string name;
};
// Bundles by their records, each after its dependencies.
struct BundleListRequest {
  DownloadListMap::RecordList bundles;
};
using DownloadRequest =
    std::variant<SplitFlagRequest, SplitFlagsRequest, FileRequest, BundleRequest, BundleListRequest>;

}  // namespace Lumora::GameFramework
