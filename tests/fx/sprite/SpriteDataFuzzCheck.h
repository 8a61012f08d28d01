// Arbitrary JSON through the sprite-animation data readers (a figure and the
// configuration) and a sprite playing every animation of the figure read,
// in every direction, across its frames. Nothing may crash, hang or throw.
// Needs an engine (a figure's material is an asset reference).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/DataRecord.h"
#include "core/Debuger.h"
#include "engine/Log.h"
#include "engine/Serializer.h"
#include "fx/sprite/AnimSprite.h"
#include "fx/sprite/SpriteAnimConfig.h"
#include "fx/sprite/SpriteAnimData.h"

namespace sprite_fuzz {

inline void Quiet() {
  engine::Logger::SetStderrEnabled(false);
  Lumora::GameFramework::Debuger::LogLevel = Lumora::GameFramework::Debuger::Level::DISABLE;
}

inline int CheckSpriteData(const uint8_t* data, size_t size) {
  using namespace Lumora::GameFramework;
  const engine::Json j = engine::Json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  SpriteAnimConfig config;
  ReadRecord(j, config);
  for (const std::string& key : config.spriteMap) (void)config.ExistSprite(key);

  auto figure = std::make_shared<SpriteAnimData>();
  ReadRecord(j, *figure);
  const int frames = static_cast<int>(figure->skin.sprites.size());
  for (int i = -1; i <= frames; ++i) (void)figure->skin.GetSpriteInfo(i);
  for (int i = -1; i <= static_cast<int>(figure->atlases.size()); ++i) (void)figure->GetAtlasSize(i);
  (void)figure->GetItem("");
  if (figure->datas.size() > 64) return 0;  // keeps a run short

  AnimSprite sprite;
  sprite.SetAnimData(figure);
  for (const SpriteAnimData::AnimData& anim : figure->datas) {
    if (anim.clips.size() > 64) continue;
    (void)anim.GetDirectIndex(0.0f);
    (void)sprite.GetAnimLength(anim.key);
    sprite.Play(anim.key, anim.isLoop);
    for (int d = 0; d < 8; ++d) {
      sprite.SetAngle(static_cast<float>(d) * 45.0f);
      for (int step = 0; step < 4; ++step) sprite.Update(0.1f);
      sprite.SetFrameByNormalize(0.5f);
      sprite.SetFrameByTime(-1.0f);
    }
  }
  return 0;
}

}  // namespace sprite_fuzz
