// DownloadListMap: the candidate list of one download, keyed by file name,
// kept in the order the entries were added (a task's list is copied out in
// that order). The planner reuses one map, emptied before and after each use.
// GetDownloadListHandler fills such a map from a request's parameter and
// answers how many of its entries are missing on disk (0: nothing to do).
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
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

using GetDownloadListHandler = std::function<int(DownloadListMap& map, const std::any& param)>;

}  // namespace Lumora::GameFramework
