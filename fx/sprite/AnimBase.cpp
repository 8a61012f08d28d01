#include "fx/sprite/AnimBase.h"

namespace Lumora::GameFramework {

void AnimBase::SetSpeed(float speed) {
  if (speed <= 0.0f) return;
  playSpeed = speedFactor > 0.0f ? speed * speedFactor : speed;
}

void AnimBase::SetVisible(bool visible) {
  if (m_visible == visible) return;
  m_visible = visible;
  if (onChangeVisible) onChangeVisible(visible);
}

void AnimBase::SetLayer(int layer) {
  if (m_layer == layer) return;
  m_layer = layer;
  if (onChangeLayer) onChangeLayer(layer);
}

}  // namespace Lumora::GameFramework
