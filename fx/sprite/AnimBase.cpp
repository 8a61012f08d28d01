#include "fx/sprite/AnimBase.h"

#include <limits>

#include "engine/Random.h"

namespace Lumora::GameFramework {

void AnimBase::SetPosition(float x, float y, float z) { m_position = engine::Vector3(x, y, z); }

void AnimBase::SetScale(float value) { m_Scale = engine::Vector3(value, value, 1.0f); }

void AnimBase::SetScale(float x, float y, float z) { m_Scale = engine::Vector3(x, y, z); }

void AnimBase::SetSpeed(float speed) {
  if (!(speed > std::numeric_limits<float>::denorm_min())) return;
  m_PlaySpeed = m_SpeedFactor > 0.0f ? m_SpeedFactor * speed : speed;
}

void AnimBase::RandomSpeed(float min, float max) {
  m_SpeedFactor = engine::Random::Range(min, max);
  SetSpeed(m_PlaySpeed);
}

void AnimBase::Move(float x, float y, float z) { m_position = m_position + engine::Vector3(x, y, z); }

void AnimBase::SetParent(engine::Transform* parent) {
  m_parent = parent;
  hasParent = parent != nullptr;
}

void AnimBase::SetVisible(bool isVisible) {
  if (IsVisible == isVisible) return;
  IsVisible = isVisible;
  // Through a copy, as the play callbacks: it may clear or replace itself.
  if (const auto call = onChangeVisible) call(isVisible);
}

void AnimBase::SetAlpha(float alpha) {
  m_Color.a = alpha;
  m_isColorDirty = true;
}

void AnimBase::SetColor(const engine::Color& color) {
  m_Color = color;
  m_isColorDirty = true;
}

void AnimBase::SetColor(float r, float g, float b) {
  m_Color.r = r;
  m_Color.g = g;
  m_Color.b = b;
  m_isColorDirty = true;
}

void AnimBase::SetLayer(int layer) {
  if (m_Layer == layer) return;
  m_Layer = layer;
  if (const auto call = onChangeLayer) call(layer);
}

}  // namespace Lumora::GameFramework
