#include "worldmap/motion/BezierFlyerRatio.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

void BezierFlyerRatio::SetCurve(std::shared_ptr<BezierCurve> curve, float ratio) {
  BezierFlyer::SetCurve(std::move(curve), ratio);
  m_distance = m_curve ? m_curve->Length() * ratio : 0.0f;
}

bool BezierFlyerRatio::SetCurveInfo(const std::shared_ptr<BezierCurveConfig::CurveInfo>& info, float ratio) {
  if (!BezierFlyer::SetCurveInfo(info, ratio)) return false;
  for (size_t i = 0; i < SubTargets.size(); ++i) {
    BezierFlyerRatio* follower = SubTargets[i].Get();
    if (!follower) continue;
    if (i >= info->subCurves.size()) {
      follower->gameObject()->SetActive(false);
      continue;
    }
    // The leader drives it from here on.
    follower->SetEnabled(false);
    std::shared_ptr<BezierCurve> sub(info, &info->subCurves[i]);
    if (!sub->IsFlattened()) sub->Refresh();
    int cursor = 0;
    follower->RootTransform()->SetLocalPosition(sub->GetCurvePointRatio(cursor, ratio).Position + m_initPosition);
    follower->SetCurve(std::move(sub), ratio);
    follower->gameObject()->SetActive(true);
  }
  return true;
}

void BezierFlyerRatio::DoUpdate() {
  if (!m_curve) return;
  const float length = m_curve->Length();
  m_distance += Speed * m_speedFactor * engine::Time::DeltaTime();
  // Past the end the flight wraps to the start (fmod: even after a long frame).
  if (m_distance > length) m_distance = length > 0.0f ? std::fmod(m_distance, length) : 0.0f;
  UpdateRatio(length > 0.0f ? m_distance / length : 0.0f);
}

void BezierFlyerRatio::UpdateRatio(float ratio) {
  if (!m_curve) return;
  const BezierCurve::CurvePoint p = m_curve->GetCurvePointRatio(m_curveIndex, ratio);
  SetCurvePoint(p);
  engine::Transform* root = RootTransform();
  const engine::Vector3 target = p.Position + m_initPosition;
  m_direction = (target - root->LocalPosition()).Normalized();
  root->SetLocalPosition(target);
  Face(m_direction);
  for (const auto& follower : SubTargets) {
    if (BezierFlyerRatio* f = follower.Get()) f->UpdateRatio(ratio);
  }
}

}  // namespace Lumora::GameFramework
