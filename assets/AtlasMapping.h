// AtlasMapping: the data asset "config/atlas_mapping.asset" that groups the
// game's sprite names into atlases. An atlas's name is its group's prefix,
// "_" and its own name; a group's directory holds the loose sprite files of
// its atlases (directory + "/" + atlas name) when bundle mode is off.
//
// JSON: {"groups": [{"prefix": s, "directory": s, "atlas": [{"name": s,
// "sprites": [s, ...]}]}]}. A field of the wrong kind reads as absent
// (logged with its key).
#pragma once

#include <string>
#include <vector>

#include "engine/Serializer.h"

namespace Lumora::GameFramework {

class AtlasMapping {
 public:
  static constexpr const char* kAssetPath = "config/atlas_mapping.asset";

  struct Atlas {
    std::string name;
    std::vector<std::string> sprites;
    void Transfer(engine::Serializer& s);
  };
  struct Group {
    std::string prefix;
    std::string directory;
    std::vector<Atlas> atlas;
    void Transfer(engine::Serializer& s);
  };

  std::vector<Group> groups;

  void Transfer(engine::Serializer& s);
  static AtlasMapping FromData(const engine::Json& data);
};

}  // namespace Lumora::GameFramework
