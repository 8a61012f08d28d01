// A flyer walking its curve's polyline chord by chord, turning smoothly at
// each curve point (over RotateTime of real time, the short way round) and
// taking the point's roll angle. A looping curve starts over at its first
// point; on any other the flyer stops at the last one. A frame passes at
// most as many chords as the curve has (one lap); the rest of its way is
// dropped.
#pragma once

#include <string>

#include "worldmap/motion/BezierFlyer.h"

namespace Lumora::GameFramework {

class BezierFlyerStep : public BezierFlyer {
 public:
  std::string TypeName() const override { return "BezierFlyerStep"; }
  void Transfer(engine::Serializer& s) override;

  void DoUpdate() override;
  bool SetCurveName(const std::string& curveName, float ratio) override;

  bool Ended() const { return m_ended; }
  const engine::Vector3& RotateDelta() const { return m_rotateDelta; }

  float RotateTime = 0.15f;

 private:
  float m_length = 0.0f;
  engine::Vector3 m_rotateFrom;
  engine::Vector3 m_rotateDelta;
  float m_rotateStartTime = 0.0f;
  bool m_turning = false;
  bool m_ended = false;
};

}  // namespace Lumora::GameFramework
