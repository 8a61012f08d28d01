#include "assets/AtlasMapping.h"

namespace Lumora::GameFramework {
namespace {

std::string Text(const engine::Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const engine::Json& List(const engine::Json& j, const char* key) {
  static const engine::Json kEmpty = engine::Json::array();
  auto it = j.find(key);
  return it != j.end() && it->is_array() ? *it : kEmpty;
}

}  // namespace

AtlasMapping AtlasMapping::FromData(const engine::Json& data) {
  AtlasMapping mapping;
  if (!data.is_object()) return mapping;
  for (const engine::Json& g : List(data, "groups")) {
    if (!g.is_object()) continue;
    Group group{Text(g, "prefix"), Text(g, "directory"), {}};
    for (const engine::Json& a : List(g, "atlas")) {
      if (!a.is_object()) continue;
      Atlas atlas{Text(a, "name"), {}};
      for (const engine::Json& s : List(a, "sprites")) {
        if (s.is_string()) atlas.sprites.push_back(s.get<std::string>());
      }
      group.atlas.push_back(std::move(atlas));
    }
    mapping.groups.push_back(std::move(group));
  }
  return mapping;
}

}  // namespace Lumora::GameFramework
