#include "platform/SoundConfig.h"

#include "core/Debuger.h"

namespace Lumora::GameFramework {

void SoundConfig::Data::Transfer(engine::Serializer& s) {
  s.Field("name", name);
  s.Field("events", events);
  s.Field("soundType", soundType);
  s.Field("persistent", persistent);
  s.Field("preload", preload);
}

void SoundConfig::Transfer(engine::Serializer& s) {
  s.Field("projectName", projectName);
  s.Field("datas", datas);
}

SoundConfig SoundConfig::FromData(const engine::Json& data) {
  SoundConfig config;
  ReadRecord(data, config);
  return config;
}

void SoundConfig::InitTo(std::unordered_map<std::string, std::string>& mapping) const {
  mapping.clear();
  for (const Data& row : datas) {
    for (const std::string& event : row.events) {
      auto [it, added] = mapping.emplace(event, row.name);
      if (!added) Debuger::LogError("音效名重复:{0} {1} - {2}", {event, it->second, row.name});
    }
  }
}

}  // namespace Lumora::GameFramework
