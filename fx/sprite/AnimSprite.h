// AnimSprite: a direction-aware sprite-frame animation over the skin of its
// animation data: clips by name, looping or stopping at the end (or falling
// back to the default animation), the frame on show and its own scale and
// offset applied to the drawing scale and position.
#pragma once

#include <memory>
#include <string>

#include "fx/sprite/AnimBase.h"
#include "fx/sprite/SpriteAnimData.h"

namespace Lumora::GameFramework {

class AnimSprite : public AnimBase {
 public:
  AnimSprite() = default;

  // Takes the skin and the custom-angle flag from AnimData, which must be
  // set first (throws otherwise). The key is not used.
  void Init(const std::string& key);

  void Update(float dt);
  // The skin index of the frame on show; -1 before the first frame.
  int AnimIndex() const { return m_animIndex; }
  void Play(const std::string& anim, bool loop);
  void SetDefaultAnimation(const std::string& anim);
  void Stop() { m_playing = false; }
  void Resume() { m_playing = true; }
  bool isPlaying() const { return m_playing; }
  float GetAnimLength(const std::string& anim) const;
  // Faces the angle (degrees) and returns the direction number.
  int SetAngle(float angle);

  std::shared_ptr<SpriteAnimData> AnimData;
  SpriteAnimData::SpriteSkinItem animSkin;
  bool customAngle = false;
  bool AutoPlayNextAnimation = true;
  // The frame's own scale and offset go into Scale and Position.
  bool spritePositionFix = true;
  engine::Vector3 basePosition;
  engine::Vector3 baseScale{1.0f, 1.0f, 1.0f};

 private:
  void Refresh();

  const SpriteAnimData::AnimClip* m_clip = nullptr;
  std::string m_defaultAnim;
  float m_time = 0.0f;
  bool m_loop = false;
  bool m_playing = false;
  int m_direction = 0;
  int m_animIndex = -1;
};

}  // namespace Lumora::GameFramework
