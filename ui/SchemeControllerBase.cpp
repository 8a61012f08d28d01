#include "ui/SchemeControllerBase.h"

#include <fmt/format.h>

#include "engine/Log.h"

namespace Lumora::GameFramework {

void scheme_detail::ReportBadRecord(std::string_view key) {
  engine::Debug::LogError(fmt::format("authored records '{}': an entry is not a record, left out", key));
}

void SchemeControllerDataBase::Transfer(engine::Serializer& s) {
  s.Field("aliasName", aliasName);
  s.Field("isUseKeyApply", isUseKeyApply);
  s.Field("key", key);
  s.Field("onlyKeyIndex", onlyKeyIndex);
}

std::vector<SchemeControllerDataBase*> SchemeControllerBase::Datas() {
  std::vector<SchemeControllerDataBase*> out;
  const int n = DataCount();
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(DataAt(i));
  return out;
}

void SchemeControllerBase::ApplyScheme(int index, bool isCheckOnlyKeyApply) {
  if (!IsValidIndex(index)) return;
  if (isCheckOnlyKeyApply && DataAt(index)->onlyKeyIndex) return;
  ApplyScheme(index);
}

void SchemeControllerBase::ApplySchemeByKey(const std::string& key) {
  // Count read each time: an apply may not change the sets, but stay safe.
  for (int i = 0; i < DataCount(); ++i) {
    if (DataAt(i)->key == key) ApplyScheme(i, false);
  }
}

}  // namespace Lumora::GameFramework
