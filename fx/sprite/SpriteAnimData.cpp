/*
 * Stores a figure's frames and animations and answers the lookups needed to play them. GetItem
 * picks an animation by key, GetDirectIndex picks its clip for an angle, and GetSpriteInfo
 * resolves a frame index in the skin. The Transfer methods nest, so transferring the figure also
 * passes its pages, skin, animations and clips.
 */
#include "fx/sprite/SpriteAnimData.h"

#include <cmath>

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

// The pointer refers into the sprites vector, so it lasts only until that vector is changed.
const SpriteAnimData::SpriteInfo* SpriteAnimData::SpriteSkinItem::GetSpriteInfo(int index) const {
  if (index < 0) index = 0;
  if (static_cast<size_t>(index) < sprites.size()) return &sprites[static_cast<size_t>(index)];
  engine::Debug::LogError(fmt::format("not find sprite[{0}]-[{1}/{2}]", key, index, sprites.size()));
  return nullptr;
}

void SpriteAnimData::SpriteAtlas::Transfer(engine::Serializer& s) { s.Field("size", size); }

void SpriteAnimData::AnimClip::Transfer(engine::Serializer& s) {
  s.Field("isMirror", isMirror);
  s.Field("startIndex", startIndex);
  s.Field("endIndex", endIndex);
  s.Field("length", length);
  s.Field("angle", angle);
  s.Field("min", min);
  s.Field("max", max);
}

int SpriteAnimData::AnimData::GetDirectIndex(float angle) const {
  const float a = std::fmod(angle, 360.0f);
  for (size_t i = 0; i < clips.size(); ++i) {
    const AnimClip& c = clips[i];
    // When min is not below max the sector wraps through 0: with min 330 and max 30, both 350 and
    // 10 are inside. Equal bounds take this branch too and accept any angle. Bounds are inclusive,
    // so an angle shared by two sectors goes to the earlier clip.
    const bool inside = c.min < c.max ? (c.min <= a && a <= c.max) : (a >= c.min || a <= c.max);
    if (inside) return static_cast<int>(i);
  }
  return -1;
}

void SpriteAnimData::AnimData::Transfer(engine::Serializer& s) {
  s.Field("key", key);
  s.Field("length", length);
  s.Field("isLoop", isLoop);
  s.Field("clips", clips);
}

const SpriteAnimData::AnimData* SpriteAnimData::GetItem(const std::string& name) const {
  if (name.empty()) return datas.empty() ? nullptr : &datas.front();
  for (const AnimData& d : datas) {
    if (d.key == name) return &d;
  }
  return nullptr;
}

// Appends without looking for the key, so GetItem still finds an older entry of the same name.
// Fill in the returned entry before adding another, which may move it.
SpriteAnimData::AnimData* SpriteAnimData::AddItem(const std::string& name, float length, bool isLoop) {
  AnimData& d = datas.emplace_back();
  d.key = name;
  d.length = length;
  d.isLoop = isLoop;
  return &d;
}

// An unknown page has size 0.
int SpriteAnimData::GetAtlasSize(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= atlases.size()) return 0;
  return atlases[static_cast<size_t>(index)].size;
}

void SpriteAnimData::Transfer(engine::Serializer& s) {
  s.Field("key", key);
  s.Field("customAngle", customAngle);
  s.Field("sourceSize", sourceSize);
  s.Field("atlases", atlases);
  s.Field("skin", skin);
  s.Field("datas", datas);
}

}  // namespace Lumora::GameFramework
