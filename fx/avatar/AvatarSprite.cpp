/*
 * Plays strip clips on a quad by writing two shader vectors through the renderer's property block.
 * A clip and a direction together select one DirectionConfig, kept in m_config, from which the
 * offset vector is filled. From there either the shader clock moves the frames, or the updater's
 * ticks move m_currentTime and UpdateProgress turns it into a distance along the strip. m_clip and
 * m_config point into the config asset's arrays, so they hold only while those arrays stay in
 * place.
 */
#include "fx/avatar/AvatarSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Shader.h"
#include "fx/avatar/AvatarRigUpdater.h"

namespace Lumora::GameFramework {

void AvatarSprite::Start() {
  // A clip played before Start wins over the default one.
  if (!m_played && !DefaultAnimName.empty()) Play(DefaultAnimName, 0.0f);
}

void AvatarSprite::OnEnable() {
  if (engine::Application::IsPlaying() && !GpuSimulation) AvatarRigUpdater::Instance().AddTarget(this);
}

void AvatarSprite::OnDisable() {
  if (engine::Application::IsPlaying() && !GpuSimulation) AvatarRigUpdater::Instance().RemoveTarget(this);
}

void AvatarSprite::OnDestroy() {
  // Exists is asked first so that teardown does not create the updater. Removing a target that
  // OnDisable already took out does nothing.
  if (AvatarRigUpdater::Exists()) AvatarRigUpdater::Instance().RemoveTarget(this);
}

void AvatarSprite::Play(const std::string& animName, float ratio) { TryPlay(animName, ratio); }

bool AvatarSprite::TryPlay(const std::string& animName, float ratio) {
  AvatarSpriteConfig* config = Config.Get();
  const AvatarSpriteConfig::ClipConfig* clip = config ? config->FindClip(animName) : nullptr;
  if (!clip) return false;
  m_played = true;
  m_playing = true;
  m_clip = clip;
  ApplyClip();
  const float duration = m_config ? m_config->duration : 0.0f;
  m_currentTime = duration * ratio;
  if (GpuSimulation) {
    const float now = engine::Shader::GetGlobalVector(AvatarRigDefine::TIME).y;
    // The start is dated back: at clock 10 with 0.5 s already counted as played, x is 9.5, the
    // moment ratio 0 would have fallen on.
    m_frame = engine::Vector4(now - m_currentTime, duration, m_speed, 1.0f);
  } else {
    m_frame.w = 0.0f;
    UpdateProgress();
  }
  SetBlockVectorValue(AvatarRigDefine::FRAME, m_frame.x, m_frame.y, m_frame.z, m_frame.w);
  return true;
}

void AvatarSprite::ApplyClip() {
  if (!m_clip || m_direction < 0 || static_cast<size_t>(m_direction) >= m_clip->configs.size()) return;
  m_config = &m_clip->configs[static_cast<size_t>(m_direction)];
  m_offset.x = m_config->offset;
  m_offset.z = m_config->flip ? -1.0f : 0.0f;
  m_offset.w = 0.0f;
  if (GpuSimulation) {
    m_offset.y = m_config->length;
    SetBlockVectorValue(AvatarRigDefine::OFFSET, m_offset.x, m_offset.y, m_offset.z, m_offset.w);
  }
}

void AvatarSprite::UpdateProgress() {
  if (GpuSimulation || !m_config) return;
  const float duration = m_config->duration;
  // With a duration of 2, a length of 0.5 and a time of 1 the offset is 0.25. A zero duration
  // would divide by zero, so it gives 0.
  m_offset.y = duration > 0.0f ? m_currentTime / duration * m_config->length : 0.0f;
  SetBlockVectorValue(AvatarRigDefine::OFFSET, m_offset.x, m_offset.y, m_offset.z, m_offset.w);
}

void AvatarSprite::SetDirection(int direction) {
  if (direction == m_direction) return;
  m_direction = direction;
  ApplyClip();
  // On the ticked path ApplyClip only fills m_offset and this call sends it. m_currentTime is
  // kept, so the turned clip goes on from the same point.
  UpdateProgress();
}

void AvatarSprite::SetAngle(int angle) {
  m_angle = angle;
  AvatarSpriteConfig* config = Config.Get();
  SetDirection(config ? config->DirectionOf(static_cast<float>(angle)) : 0);
}

void AvatarSprite::SetRatio(float ratio) {
  if (!m_config) return;
  // Freezes a ticked clip at the ratio: OnUpdate returns early until a clip is played again.
  m_playing = false;
  m_currentTime = m_config->duration * ratio;
  UpdateProgress();
}

void AvatarSprite::SetSpeed(float speed) {
  m_speed = speed;
  if (!GpuSimulation) return;
  m_frame.z = speed;
  SetBlockVectorValue(AvatarRigDefine::FRAME, m_frame.x, m_frame.y, m_frame.z, m_frame.w);
}

float AvatarSprite::GetAnimationTime(const std::string& animName) {
  AvatarSpriteConfig* config = Config.Get();
  const AvatarSpriteConfig::ClipConfig* clip = config ? config->FindClip(animName) : nullptr;
  return clip && !clip->configs.empty() ? clip->configs.front().duration : 0.0f;
}

void AvatarSprite::OnUpdate(float dt) {
  if (!m_playing || GpuSimulation || !m_config) return;
  m_currentTime += m_speed * dt;
  const float duration = m_config->duration;
  if (duration <= 0.0f) {
    m_currentTime = 0.0f;
  } else if (m_currentTime >= duration) {
    // A finished clip that does not loop hands over to the default clip, which may be the same one
    // and then starts over.
    if (m_clip && m_clip->loop) {
      // Takes off whole passes, so one long tick may span several: with a duration of 2, a time of
      // 5.5 becomes 1.5.
      m_currentTime = std::clamp(m_currentTime - duration * std::floor(m_currentTime / duration), 0.0f, duration);
    } else if (!TryPlay(DefaultAnimName, 0.0f)) {
      // Nothing takes over: the clip holds its last frame.
      m_currentTime = duration;
      m_playing = false;
    }
  }
  UpdateProgress();
}

void AvatarSprite::SetBlockVectorValue(const std::string& id, float x, float y, float z, float w) {
  engine::MeshRenderer* renderer = Target.Get();
  if (!renderer) return;
  // Read, change one vector, write back: setting a fresh block would drop the other vector.
  renderer->GetPropertyBlock(m_block);
  m_block.SetVector(id, engine::Vector4(x, y, z, w));
  renderer->SetPropertyBlock(m_block);
}

}  // namespace Lumora::GameFramework
