// CurveCameraMove: flies its object from one configured camera point to
// another along a straight line timed by a curve, turning by blending the two
// orientations or by looking at a point travelling between the two look-at
// targets, and calls the scripts back (1-based indices) when the move ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "luabind/LuaFunction.h"
#include "luabind/LuaTable.h"

namespace Lumora::GameFramework {

struct CameraPoint {
  std::string name;
  engine::Vector3 Position;
  bool IsUseLookAtTarget = false;
  engine::Ref<engine::Transform> LookAtTarget;
  engine::Vector3 EulerAngle;
  float FOV = 60.0f;  // kept with the point; a move leaves the field of view alone
};

struct MoveCurve {
  float Duration = 0.0f;
  std::shared_ptr<engine::AnimationCurve> Curve;
  bool IsLinear = false;
};

struct MoveInfo {
  int FromIndex = 0;
  int ToIndex = 0;
  int CurveIndex = 0;
};

class CurveCameraMove : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "CurveCameraMove"; }
  void Transfer(engine::Serializer& s) override;

  // Null entries stand for points or curves missing from the configuration.
  std::vector<std::shared_ptr<CameraPoint>> cameraPoints;
  std::vector<std::shared_ptr<MoveCurve>> moveCurves;
  std::vector<std::shared_ptr<MoveInfo>> moveInfos;

  // Plays moveInfos[index] and keeps the callback for its end; an index
  // outside moveInfos or an invalid move logs and changes nothing.
  void PlayByIndex(int index, std::shared_ptr<LuaTable> luaSelf, std::shared_ptr<LuaFunction> onFinished);
  // Plays the move the indices describe. Sets no callback: one kept from an
  // earlier PlayByIndex fires when this move ends.
  void Play(int fromIndex, int toIndex, int curveIndex);
  bool CheckMoveInfosIsValid(const MoveInfo* info) const;
  void ClearMoveParams();

  bool isPlaying() const { return _isPlaying; }

 protected:
  void Update() override;

 private:
  void SetMoveParams(const MoveInfo& info);
  static engine::Quaternion PointRotation(const CameraPoint& point);

  std::shared_ptr<MoveInfo> _moveInfo;
  std::shared_ptr<CameraPoint> _fromPoint;
  std::shared_ptr<CameraPoint> _toPoint;
  std::shared_ptr<MoveCurve> _moveCurve;
  bool _isPlaying = false;
  float _startTime = 0.0f;
  engine::Quaternion _fromRotation = engine::Quaternion::Identity();
  engine::Quaternion _toRotation = engine::Quaternion::Identity();
  bool _isMoveLookAtPoint = false;
  engine::Vector3 _fromLookPoint;
  engine::Vector3 _toLookPoint;
  std::shared_ptr<LuaFunction> m_onMoveFinishCompleted;
  std::shared_ptr<LuaTable> m_luaSelf;
};

}  // namespace Lumora::GameFramework
