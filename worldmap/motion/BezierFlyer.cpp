#include "worldmap/motion/BezierFlyer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Serializer.h"
#include "fx/avatar/AnimatorSequence.h"
#include "platform/sound/SoundItem.h"
#include "worldmap/motion/BezierFlyerRatio.h"

namespace Lumora::GameFramework {

void BezierFlyer::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("Root", Root);
  s.Field("Player", Player);
  s.Field("Config", Config);
  s.Field("CurveName", CurveName);
  s.Field("Speed", Speed);
  s.Field("AnimNames", AnimNames);
  s.Field("SubTargets", SubTargets);
}

engine::Transform* BezierFlyer::RootTransform() const {
  engine::Transform* root = Root.Get();
  return root ? root : transform();
}

void BezierFlyer::Awake() { m_initScale = RootTransform()->LocalScale(); }

void BezierFlyer::Start() {
  // A flyer set up in a scene starts at the middle of its curve.
  if (!CurveName.empty()) SetCurveName(CurveName, 0.5f);
}

void BezierFlyer::Update() {
  if (m_curve) DoUpdate();
}

bool BezierFlyer::SetCurveName(const std::string& curveName, float ratio) {
  m_curve.reset();
  BezierCurveConfig* config = Config.Get();
  if (!config || curveName.empty()) return false;
  std::shared_ptr<BezierCurveConfig::CurveInfo> info;
  if (!config->FindCurve(curveName, info) || !info) return false;
  return SetCurveInfo(info, ratio);
}

bool BezierFlyer::SetCurveInfo(const std::shared_ptr<BezierCurveConfig::CurveInfo>& info, float ratio) {
  if (!info) return false;
  // Shares the group, so the curve lives as long as the flyer holds it.
  SetCurve(std::shared_ptr<BezierCurve>(info, &info->curve), ratio);
  return true;
}

void BezierFlyer::Face(const engine::Vector3& direction) {
  if (direction.SqrMagnitude() == 0.0f) return;
  RootTransform()->SetLocalRotation(engine::Quaternion::LookRotation(direction));
}

void BezierFlyer::SetCurve(std::shared_ptr<BezierCurve> curve, float ratio) {
  m_curve = std::move(curve);
  m_curveIndex = 0;
  if (!m_curve) return;
  if (!m_curve->IsFlattened()) m_curve->Refresh();
  engine::Transform* root = RootTransform();
  const engine::Vector3 r = root->LocalPosition();
  const BezierCurve::CurvePoint p = m_curve->GetCurvePointRatio(m_curveIndex, ratio);
  m_speedFactor = p.Speed;
  m_initPosition = engine::Vector3(r.x - p.Position.x, 0.0f, r.z - p.Position.z);
  root->SetLocalPosition(engine::Vector3(r.x, p.Position.y, r.z));
  const int count = static_cast<int>(m_curve->CurvePoints().size());
  if (count == 0) return;
  const int next = std::min(m_curveIndex + 1, count - 1);
  m_direction = (m_curve->GetCurvePoint(next).Position + m_initPosition - root->LocalPosition()).Normalized();
  Face(m_direction);
}

void BezierFlyer::SetCurvePoint(const BezierCurve::CurvePoint& p) {
  m_speedFactor = p.Speed;
  if (p.AnchorIndex == m_lastAnchorIndex) return;
  m_lastAnchorIndex = p.AnchorIndex;
  if (!m_curve || p.AnchorIndex < 0 || p.AnchorIndex >= m_curve->PointCount()) return;
  const BezierCurve::Point& a = m_curve->GetPoint(p.AnchorIndex);
  // A state below -1 counts as -1; without names there is nothing to play.
  if (a.State >= 0 && !AnimNames.empty()) {
    const auto state = static_cast<size_t>(a.State);
    if (AnimatorSequence* player = Player.Get()) {
      player->SetNextAnimationName(state < AnimNames.size() ? AnimNames[state] : AnimNames[0]);
    }
  }
  if (!a.CueName.empty()) {
    if (!m_soundItem.Get()) m_soundItem = gameObject()->GetOrAddComponent<SoundItem>();
    if (SoundItem* sound = m_soundItem.Get()) sound->Play(a.CueName);
  }
}

void BezierFlyer::Stop() {
  if (SoundItem* sound = m_soundItem.Get()) sound->Stop();
}

void BezierFlyer::SetScale(float scale) {
  RootTransform()->SetLocalScale(m_initScale * scale);
  for (const auto& follower : SubTargets) {
    if (BezierFlyerRatio* f = follower.Get()) f->SetScale(scale);
  }
}

}  // namespace Lumora::GameFramework
