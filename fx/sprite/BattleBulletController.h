// BattleBulletController: flies its object from a start point to an end
// point in a given time, along a straight line (optionally eased by a curve of
// the object's curve list) or along a constant-acceleration arc, turning the
// object along its path; calls onEnd once when it lands. The global pause and
// speed are shared by every bullet of the process.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/CommonPhysic.h"
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Vector.h"
#include "lua/AnimationCurveList.h"

namespace Lumora::GameFramework {

class BattleBulletController : public engine::Behaviour {
 public:
  enum class FlyType { None = 0, Line = 1, Parabola = 2 };

  std::string TypeName() const override { return "BattleBulletController"; }
  void Transfer(engine::Serializer& s) override;

  static inline bool isGlobalPause = false;
  static inline float globalSpeed = 1.0f;

  // curveIndex counts from 1; 0 or less flies without a curve. A time of 0
  // or less becomes the current frame's duration.
  void StartLineFly(float startX, float startY, float startZ, float endX, float endY, float endZ, float time,
                    int curveIndex);
  // The arc's height is |end - start| * tan(angle / 180), the quotient taken
  // as radians: the scripts' angles are tuned to that.
  void StartParabolaFly(float startX, float startY, float startZ, float endX, float endY, float endZ, float angle,
                        float time);
  void Init(const engine::Vector3& start, const engine::Vector3& end, float time);
  void UpdateTransform();
  void DoEnd();

  bool IsIgnoreGlobalPause() const { return isIgnoreGlobalPause; }
  void SetIgnoreGlobalPause(bool ignore) { isIgnoreGlobalPause = ignore; }

  bool isIgnoreGlobalPause = false;
  engine::Ref<AnimationCurveList> curveList;
  std::shared_ptr<engine::AnimationCurve> curve;
  std::function<void()> onEnd;
  engine::Vector3 startPos;
  engine::Vector3 endPos;
  float duration = 0.0f;
  float lapseTime = 0.0f;
  FlyType flyType = FlyType::None;
  float parabolaAngle = 0.0f;
  float parabolaHeight = 0.0f;
  float parabolaTime1 = 0.0f;
  JumpComputeData jumpComputeData;
  engine::Vector3 currentPos;
  engine::Vector3 startForward;
  engine::Vector3 midForward;
  engine::Vector3 endForward;
  bool isFlying = false;

 protected:
  void Update() override;

 private:
  engine::Vector3 JumpPosAt(float time);
};

}  // namespace Lumora::GameFramework
