#include "core/SubstituteMapping.h"

namespace Lumora::GameFramework {

void SubstituteMapping::Data::Transfer(engine::Serializer& s) {
  s.Field("substitute", substitute);
  s.Field("assets", assets);
}

void SubstituteMapping::Transfer(engine::Serializer& s) {
  s.Field("datas", datas);
  s.Field("sounds", sounds);
}

SubstituteMapping SubstituteMapping::FromData(const engine::Json& data) {
  SubstituteMapping mapping;
  ReadRecord(data, mapping);
  return mapping;
}

void SubstituteMapping::InitTo(std::unordered_map<std::string, std::string>& mapping) const {
  mapping.clear();
  for (const Data& row : datas) {
    for (const std::string& asset : row.assets) mapping.emplace(asset, row.substitute);
  }
}

}  // namespace Lumora::GameFramework
