#include "assets/AtlasMapping.h"

#include "core/DataRecord.h"

namespace Lumora::GameFramework {

void AtlasMapping::Atlas::Transfer(engine::Serializer& s) {
  s.Field("name", name);
  s.Field("sprites", sprites);
}

void AtlasMapping::Group::Transfer(engine::Serializer& s) {
  s.Field("prefix", prefix);
  s.Field("directory", directory);
  s.Field("atlas", atlas);
}

void AtlasMapping::Transfer(engine::Serializer& s) { s.Field("groups", groups); }

AtlasMapping AtlasMapping::FromData(const engine::Json& data) {
  AtlasMapping mapping;
  ReadRecord(data, mapping);
  return mapping;
}

}  // namespace Lumora::GameFramework
