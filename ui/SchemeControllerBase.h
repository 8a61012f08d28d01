// Scheme presets: a scheme controller holds numbered data sets (scheme 0, 1,
// 2 ...) for one kind of target and applies one of them on request, setting
// only what the data set's option flags select. SchemeControllerManager
// switches every controller below it to one index or key. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

// The base of every data set.
struct SchemeControllerDataBase {
  virtual ~SchemeControllerDataBase() = default;
  std::string aliasName;  // a label for authors
  bool isUseKeyApply = false;
  std::string key;
  // Applied only by key, never by index switching.
  bool onlyKeyIndex = false;

  void Transfer(engine::Serializer& s);
};

// Authored record lists whose records hold references into the same tree
// (parents, targets): each record is transferred through the serializer's
// own reference table. A malformed entry is logged and left out.
template <typename T>
void TransferRecords(engine::Serializer& s, std::string_view key, std::vector<T>& records);
template <typename T>
void TransferRecord(engine::Serializer& s, std::string_view key, T& record);

class SchemeControllerBase : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SchemeControllerBase"; }

  // The data sets (empty: none authored).
  virtual int DataCount() const = 0;
  virtual SchemeControllerDataBase* DataAt(int index) = 0;
  std::vector<SchemeControllerDataBase*> Datas();

  virtual void Initialize() = 0;
  // Applies data set index; out of range or without data sets nothing.
  virtual void ApplyScheme(int index) = 0;
  // As above, skipping a set that is applied by key only when asked to.
  virtual void ApplyScheme(int index, bool isCheckOnlyKeyApply);
  // Every data set whose key equals key, in index order.
  virtual void ApplySchemeByKey(const std::string& key);

 protected:
  bool IsValidIndex(int index) const { return index >= 0 && index < DataCount(); }
};

// A controller over data sets of type Data, authored as "datas".
template <typename Data>
class SchemeController : public SchemeControllerBase {
 public:
  using SchemeControllerBase::ApplyScheme;
  int DataCount() const override { return static_cast<int>(datas.size()); }
  SchemeControllerDataBase* DataAt(int index) override { return &datas[static_cast<size_t>(index)]; }
  void Transfer(engine::Serializer& s) override {
    SchemeControllerBase::Transfer(s);
    TransferRecords(s, "datas", datas);
  }

  std::vector<Data> datas;
};

// ---------------------------------------------------------------- records

namespace scheme_detail {
void ReportBadRecord(std::string_view key);
}

template <typename T>
void TransferRecords(engine::Serializer& s, std::string_view key, std::vector<T>& records) {
  engine::Json& node = s.Node();
  if (s.IsWriting()) {
    engine::Json list = engine::Json::array();
    for (T& record : records) {
      engine::Json entry = engine::Json::object();
      engine::Serializer e = s.Nested(entry);
      record.Transfer(e);
      list.push_back(std::move(entry));
    }
    node[std::string(key)] = std::move(list);
    return;
  }
  auto it = node.find(key);
  if (it == node.end()) return;
  if (!it->is_array()) {
    scheme_detail::ReportBadRecord(key);
    return;
  }
  std::vector<T> out;
  out.reserve(it->size());
  for (engine::Json& entry : *it) {
    if (!entry.is_object()) {
      scheme_detail::ReportBadRecord(key);
      continue;
    }
    T record{};
    engine::Serializer e = s.Nested(entry);
    record.Transfer(e);
    out.push_back(std::move(record));
  }
  records = std::move(out);
}

template <typename T>
void TransferRecord(engine::Serializer& s, std::string_view key, T& record) {
  engine::Json& node = s.Node();
  if (s.IsWriting()) {
    engine::Json entry = engine::Json::object();
    engine::Serializer e = s.Nested(entry);
    record.Transfer(e);
    node[std::string(key)] = std::move(entry);
    return;
  }
  auto it = node.find(key);
  if (it == node.end()) return;
  if (!it->is_object()) {
    scheme_detail::ReportBadRecord(key);
    return;
  }
  engine::Serializer e = s.Nested(*it);
  record.Transfer(e);
}

}  // namespace Lumora::GameFramework
