#include "boot/launch/PrepareView.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void PrepareView::Awake() {
  m_RotateEuler = transform()->LocalEulerAngles();
  m_TotalTime = 1.0f;
  m_Angles = 360.0f;
  m_DeltaTime = 0.0f;
}

void PrepareView::Update() {
  m_DeltaTime += engine::Time::UnscaledDeltaTime();
  if (m_DeltaTime > m_TotalTime) m_DeltaTime -= m_TotalTime;
  const float t = std::clamp(m_DeltaTime / m_TotalTime, 0.0f, 1.0f);
  transform()->SetLocalEulerAngles({m_RotateEuler.x, m_RotateEuler.y, m_Angles * (1.0f - t)});
}

}  // namespace Lumora::GameFramework
