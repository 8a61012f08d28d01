#include "core/PaddingData.h"

#include "engine/Utf.h"

namespace Lumora::GameFramework {

void PaddingData::SpriteInfo::Transfer(engine::Serializer& s) {
  s.Field("name", name);
  s.Field("padding", padding);
}

void PaddingData::AtlasInfo::Transfer(engine::Serializer& s) {
  s.Field("name", name);
  s.Field("isPoly", isPoly);
  s.Field("sprites", sprites);
}

void PaddingData::Transfer(engine::Serializer& s) { s.Field("atlas", atlas); }

PaddingData PaddingData::FromData(const engine::Json& data) {
  PaddingData result;
  ReadRecord(data, result);
  return result;
}

void PaddingData::AddAtlas(const std::string& name, bool isPoly, std::vector<SpriteInfo> sprites) {
  const std::string key = engine::ToLowerInvariant(name);
  for (AtlasInfo& entry : atlas) {
    if (entry.name != key) continue;
    entry.sprites = std::move(sprites);
    entry.isPoly = isPoly;
    return;
  }
  atlas.push_back({key, isPoly, std::move(sprites)});
}

}  // namespace Lumora::GameFramework
