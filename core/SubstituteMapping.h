// SubstituteMapping: the substitute table "config/substitute_mapping.asset":
// the asset to use instead of assets not yet on the device. Template
// instancing reads `datas` through InitTo; the sound module reads `sounds`.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/DataRecord.h"

namespace Lumora::GameFramework {

class SubstituteMapping {
 public:
  static constexpr const char* kAssetPath = "config/substitute_mapping.asset";

  struct Data {
    std::string substitute;           // the asset path to use instead
    std::vector<std::string> assets;  // the asset paths it stands in for
    void Transfer(engine::Serializer& s);
  };

  std::vector<Data> datas;
  std::vector<Data> sounds;

  // Empties the map, then maps every asset path of every `datas` row to the
  // row's substitute; a path listed again keeps its first substitute.
  void InitTo(std::unordered_map<std::string, std::string>& mapping) const;

  static SubstituteMapping FromData(const engine::Json& data);
  void Transfer(engine::Serializer& s);
};

}  // namespace Lumora::GameFramework
