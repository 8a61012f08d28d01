// Figures for the sprite-frame animation tests: a skin of numbered frames and
// animations with one clip per direction.
#pragma once

#include <memory>
#include <string>

#include "engine/Material.h"
#include "fx/sprite/SpriteAnimData.h"

namespace sprite_test {

using Lumora::GameFramework::SpriteAnimData;

// frames: skin size; every frame i has uv (i, 0, 1, 1), atlas page i % 2, pos (i, 2i).
inline std::shared_ptr<SpriteAnimData> MakeFigure(const std::string& key, int frames, engine::Material* material) {
  auto data = std::make_shared<SpriteAnimData>();
  data->key = key;
  data->material = material;
  data->skin.key = key;
  for (int i = 0; i < frames; ++i) {
    SpriteAnimData::SpriteInfo info;
    info.index = i;
    info.atlasIndex = i % 2;
    info.uv = engine::Vector4(static_cast<float>(i), 0, 1, 1);
    info.pos = engine::Vector2(static_cast<float>(i), 2.0f * static_cast<float>(i));
    data->skin.sprites.push_back(info);
  }
  return data;
}

// An animation of `directions` clips; clip d shows `frames` frames from d * frames,
// mirrored for odd directions when `mirrorOdd`.
inline SpriteAnimData::AnimData* AddAnim(SpriteAnimData& data, const std::string& key, float length, bool loop,
                                         int directions, int frames, bool mirrorOdd = false) {
  SpriteAnimData::AnimData* anim = data.AddItem(key, length, loop);
  for (int d = 0; d < directions; ++d) {
    SpriteAnimData::AnimClip clip;
    clip.isMirror = mirrorOdd && d % 2 == 1;
    clip.startIndex = d * frames;
    clip.endIndex = d * frames + frames - 1;
    clip.length = frames;
    anim->clips.push_back(clip);
  }
  return anim;
}

}  // namespace sprite_test
