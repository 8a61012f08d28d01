// SoundConfig: the sound event table "config/sound_mapping.asset": which
// sound sheet plays each event, and how the sound module treats the sheet.
// Loaded by the sound module.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/DataRecord.h"
#include "platform/SoundType.h"

namespace Lumora::GameFramework {

class SoundConfig {
 public:
  static constexpr const char* kAssetPath = "config/sound_mapping.asset";

  struct Data {
    std::string name;  // the sheet that plays the events
    std::vector<std::string> events;
    SoundType soundType = SoundType::Music;
    bool persistent = false;
    bool preload = false;
    void Transfer(engine::Serializer& s);
  };

  std::string projectName;
  std::vector<Data> datas;

  // Empties the map, then maps every event, row by row, to its row's sheet.
  // An event listed again keeps its first sheet; the repeat is logged.
  void InitTo(std::unordered_map<std::string, std::string>& mapping) const;

  static SoundConfig FromData(const engine::Json& data);
  void Transfer(engine::Serializer& s);
};

}  // namespace Lumora::GameFramework
