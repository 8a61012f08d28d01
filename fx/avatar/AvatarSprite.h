// AvatarSprite: a quad avatar drawn by a sprite-strip shader. Each clip has a
// strip per facing direction; the shader advances the frames from the global
// shader clock (GPU simulation), or the rig updater ticks the clip here and
// the progress is written into "_Offset".y.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshFilter.h"
#include "fx/avatar/AvatarSpriteConfig.h"
#include "fx/avatar/IAvatarRig.h"

namespace Lumora::GameFramework {

class AvatarSprite : public engine::Behaviour, public IAvatarRig {
 public:
  std::string TypeName() const override { return "AvatarSprite"; }

  void Play(const std::string& animName, float ratio);
  int Direction() const { return m_direction; }
  void SetDirection(int direction);
  int Angle() const { return m_angle; }
  void SetAngle(int angle);
  void SetRatio(float ratio);
  float Speed() const { return m_speed; }
  void SetSpeed(float speed);
  float GetAnimationTime(const std::string& animName);
  void OnUpdate(float dt) override;
  void SetBlockVectorValue(const std::string& id, float x, float y, float z, float w);

  const engine::Vector4& offset() const { return m_offset; }
  const engine::Vector4& frame() const { return m_frame; }
  bool playing() const { return m_playing; }
  float currentTime() const { return m_currentTime; }
  const AvatarSpriteConfig::ClipConfig* clip() const { return m_clip; }

  engine::Ref<AvatarSpriteConfig> Config;
  engine::Ref<engine::MeshRenderer> Target;
  bool GpuSimulation = false;
  std::string DefaultAnimName;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ApplyClip();
  void UpdateProgress();
  // Plays and tells whether a clip was found.
  bool TryPlay(const std::string& animName, float ratio);

  const AvatarSpriteConfig::ClipConfig* m_clip = nullptr;
  const AvatarSpriteConfig::DirectionConfig* m_config = nullptr;
  engine::MaterialPropertyBlock m_block;
  engine::Vector4 m_offset;
  engine::Vector4 m_frame;
  bool m_playing = false;
  bool m_played = false;
  float m_currentTime = 0.0f;
  float m_speed = 1.0f;
  int m_direction = 0;
  int m_angle = 0;
};

}  // namespace Lumora::GameFramework
