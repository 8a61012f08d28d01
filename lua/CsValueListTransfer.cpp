#include "lua/CsValueListTransfer.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/Serializer.h"
#include "lua/ValueHolderTransfer.h"

namespace Lumora::GameFramework {

void CsValueListTransfer::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("schemeId", schemeId);
  s.Field("key", key);
  TransferArray(s, "intValues", intValues);
  TransferArray(s, "floatValues", floatValues);
  TransferArray(s, "stringValues", stringValues);
  TransferArray(s, "boolValues", boolValues);
  TransferArray(s, "vectorValues", vectorValues);
  TransferArray(s, "vector4Values", vector4Values);
  TransferCurveArray(s, "curveValues", curveValues);
  TransferArray(s, "gameObjectValues", gameObjectValues);
  s.Field("detail", detail);
}

bool CsValueListTransfer::GetBoolValueAt(int32_t index) const {
  const auto& items = Checked(boolValues, "boolValues");
  CheckIndex(index, items.size(), "boolValues");
  return items[static_cast<size_t>(index)];
}

void CsValueListTransfer::ThrowUnset(const char* name) {
  throw std::logic_error(fmt::format("{} was never set", name));
}

void CsValueListTransfer::CheckIndex(int32_t index, size_t length, const char* name) {
  if (index < 0 || static_cast<size_t>(index) >= length) {
    throw std::out_of_range(fmt::format("index {} is out of range for {} (length {})", index, name, length));
  }
}

}  // namespace Lumora::GameFramework
