#include "fx/sprite/SpriteAnimData.h"

#include "engine/Log.h"

namespace Lumora::GameFramework {

void SpriteAnimData::SpriteInfo::Transfer(engine::Serializer& s) {
  s.Field("atlasIndex", atlasIndex);
  s.Field("index", index);
  s.Field("key", key);
  s.Field("uv", uv);
  s.Field("scale", scale);
  s.Field("pos", pos);
}

void SpriteAnimData::SpriteSkinItem::Transfer(engine::Serializer& s) {
  s.Field("key", key);
  s.Field("sprites", sprites);
}

const SpriteAnimData::SpriteInfo* SpriteAnimData::SpriteSkinItem::GetSpriteInfo(int index) const {
  if (index < 0) index = 0;
  if (static_cast<size_t>(index) < sprites.size()) return &sprites[static_cast<size_t>(index)];
  engine::Debug::LogError(fmt::format("not find sprite[{0}]-[{1}/{2}]", key, index, sprites.size()));
  return nullptr;
}

void SpriteAnimData::AnimClip::Transfer(engine::Serializer& s) {
  s.Field("name", name);
  s.Field("direction", direction);
  s.Field("startIndex", startIndex);
  s.Field("frameCount", frameCount);
  s.Field("length", length);
  s.Field("mirror", mirror);
}

const SpriteAnimData::AnimClip* SpriteAnimData::FindClip(const std::string& name, int direction) const {
  const AnimClip* any = nullptr;
  for (const AnimClip& clip : clips) {
    if (clip.name != name) continue;
    if (clip.direction == direction) return &clip;
    if (!any) any = &clip;
  }
  return any;
}

void SpriteAnimData::Transfer(engine::Serializer& s) {
  s.Field("key", key);
  s.Field("skin", skin);
  s.Field("clips", clips);
  s.Field("directionCount", directionCount);
  s.Field("customAngle", customAngle);
}

}  // namespace Lumora::GameFramework
