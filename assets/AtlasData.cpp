#include "assets/AtlasData.h"

#include "core/DataRecord.h"

namespace Lumora::GameFramework {

void AtlasData::SpriteData::Transfer(engine::Serializer& s) {
  s.Field("sprite", sprite);
  s.Field("padding", padding);
  s.Field("trim", trim);
}

void AtlasData::Transfer(engine::Serializer& s) {
  s.Field("material", material);
  s.Field("sprites", sprites);
}

}  // namespace Lumora::GameFramework
