#include "fx/timeline/CurveCameraMove.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Serializer.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

namespace {

constexpr const char* kBadMove = "MoveInfo 配置错误，无法播放";

template <typename T, typename F>
void TransferList(engine::Serializer& s, const char* key, std::vector<std::shared_ptr<T>>& list, F&& fields) {
  engine::Json& node = s.Node();
  if (s.IsWriting()) {
    engine::Json array = engine::Json::array();
    for (auto& item : list) {
      engine::Json entry = item ? engine::Json::object() : engine::Json();
      if (item) {
        engine::Serializer es = s.Nested(entry);
        fields(es, *item);
      }
      array.push_back(std::move(entry));
    }
    node[key] = std::move(array);
    return;
  }
  auto it = node.find(key);
  if (it == node.end() || !it->is_array()) return;
  list.clear();
  for (engine::Json& entry : *it) {
    if (!entry.is_object()) {
      list.push_back(nullptr);
      continue;
    }
    auto item = std::make_shared<T>();
    engine::Serializer es = s.Nested(entry);
    fields(es, *item);
    list.push_back(std::move(item));
  }
}

}  // namespace

void CurveCameraMove::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  TransferList(s, "cameraPoints", cameraPoints, [](engine::Serializer& es, CameraPoint& p) {
    es.Field("name", p.name);
    es.Field("Position", p.Position);
    es.Field("IsUseLookAtTarget", p.IsUseLookAtTarget);
    es.Field("LookAtTarget", p.LookAtTarget);
    es.Field("EulerAngle", p.EulerAngle);
    es.Field("FOV", p.FOV);
  });
  TransferList(s, "moveCurves", moveCurves, [](engine::Serializer& es, MoveCurve& c) {
    es.Field("Duration", c.Duration);
    es.Field("IsLinear", c.IsLinear);
    if (es.IsWriting()) {
      if (c.Curve) es.Field("Curve", *c.Curve);
    } else if (es.Node().contains("Curve")) {
      auto curve = std::make_shared<engine::AnimationCurve>();
      es.Field("Curve", *curve);
      c.Curve = std::move(curve);
    }
  });
  TransferList(s, "moveInfos", moveInfos, [](engine::Serializer& es, MoveInfo& m) {
    es.Field("FromIndex", m.FromIndex);
    es.Field("ToIndex", m.ToIndex);
    es.Field("CurveIndex", m.CurveIndex);
  });
}

bool CurveCameraMove::CheckMoveInfosIsValid(const MoveInfo* info) const {
  if (!info) return false;
  const int points = static_cast<int>(cameraPoints.size());
  auto pointOk = [&](int i) { return i >= 0 && i < points && cameraPoints[static_cast<size_t>(i)]; };
  if (!pointOk(info->FromIndex) || !pointOk(info->ToIndex)) return false;
  if (info->CurveIndex < 0 || info->CurveIndex >= static_cast<int>(moveCurves.size())) return false;
  const MoveCurve* curve = moveCurves[static_cast<size_t>(info->CurveIndex)].get();
  if (!curve || !(curve->Duration > 0.0f)) return false;
  if (!curve->IsLinear && !curve->Curve) return false;
  return true;
}

void CurveCameraMove::PlayByIndex(int index, std::shared_ptr<LuaTable> luaSelf,
                                  std::shared_ptr<LuaFunction> onFinished) {
  const MoveInfo* info =
      index >= 0 && index < static_cast<int>(moveInfos.size()) ? moveInfos[static_cast<size_t>(index)].get() : nullptr;
  if (!CheckMoveInfosIsValid(info)) {
    engine::Debug::LogError(kBadMove);
    return;
  }
  m_onMoveFinishCompleted = std::move(onFinished);
  m_luaSelf = std::move(luaSelf);
  SetMoveParams(*info);
}

void CurveCameraMove::Play(int fromIndex, int toIndex, int curveIndex) {
  const MoveInfo info{fromIndex, toIndex, curveIndex};
  if (!CheckMoveInfosIsValid(&info)) {
    engine::Debug::LogError(kBadMove);
    return;
  }
  SetMoveParams(info);
}

void CurveCameraMove::ClearMoveParams() {
  _moveInfo.reset();
  _fromPoint.reset();
  _toPoint.reset();
  _moveCurve.reset();
  _isPlaying = false;
  _startTime = 0.0f;
}

engine::Quaternion CurveCameraMove::PointRotation(const CameraPoint& point) {
  if (point.IsUseLookAtTarget) {
    engine::Vector3 dir;
    if (const engine::Transform* target = point.LookAtTarget.Get()) {
      const engine::Vector3 d = target->Position() - point.Position;
      const float length = d.Magnitude();
      if (length > 1e-5f) dir = d / length;
    }
    if (dir == engine::Vector3()) return engine::Quaternion::Identity();
    return engine::Quaternion::LookRotation(dir);
  }
  // Degrees; Euler converts with the engine's degree-to-radian factor.
  return engine::Quaternion::Euler(point.EulerAngle);
}

void CurveCameraMove::SetMoveParams(const MoveInfo& info) {
  _moveInfo = std::make_shared<MoveInfo>(info);
  _fromPoint = cameraPoints[static_cast<size_t>(info.FromIndex)];
  _toPoint = cameraPoints[static_cast<size_t>(info.ToIndex)];
  _moveCurve = moveCurves[static_cast<size_t>(info.CurveIndex)];
  _isPlaying = true;
  _startTime = engine::Time::GameTime();
  const engine::Transform* fromTarget = _fromPoint->LookAtTarget.Get();
  const engine::Transform* toTarget = _toPoint->LookAtTarget.Get();
  if (_fromPoint->IsUseLookAtTarget && _toPoint->IsUseLookAtTarget && fromTarget && toTarget) {
    _isMoveLookAtPoint = true;
    _fromLookPoint = fromTarget->Position();
    _toLookPoint = toTarget->Position();
    return;
  }
  _isMoveLookAtPoint = false;
  _fromRotation = PointRotation(*_fromPoint);
  _toRotation = PointRotation(*_toPoint);
}

void CurveCameraMove::Update() {
  if (!_isPlaying || !_moveCurve || !_fromPoint || !_toPoint) return;
  const float elapsed = engine::Time::GameTime() - _startTime;
  const float duration = _moveCurve->Duration;
  const float s = std::clamp(elapsed / duration, 0.0f, 1.0f);
  const float p = !_moveCurve->IsLinear && _moveCurve->Curve ? _moveCurve->Curve->Evaluate(s) : s;
  const float clamped = std::clamp(p, 0.0f, 1.0f);
  const engine::Vector3 position = _fromPoint->Position + (_toPoint->Position - _fromPoint->Position) * clamped;
  engine::Transform* t = transform();
  if (_isMoveLookAtPoint) {
    t->SetPosition(position);
    t->LookAt(_fromLookPoint + (_toLookPoint - _fromLookPoint) * clamped);
  } else {
    t->SetPositionAndRotation(position, engine::Quaternion::Slerp(_fromRotation, _toRotation, p));
  }
  if (elapsed >= duration) {
    const MoveInfo info = *_moveInfo;
    if (m_onMoveFinishCompleted && m_luaSelf) {
      // Forgotten before the call, so that the callback may start the next move.
      auto done = std::move(m_onMoveFinishCompleted);
      auto self = std::move(m_luaSelf);
      m_onMoveFinishCompleted.reset();
      m_luaSelf.reset();
      ClearMoveParams();
      if (IsLive(done)) done->Call(self, info.FromIndex + 1, info.ToIndex + 1);
      return;
    }
    ClearMoveParams();
  }
}

}  // namespace Lumora::GameFramework
