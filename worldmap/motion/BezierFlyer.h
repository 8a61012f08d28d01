// A decorative object flying along a curve of a curve asset: placed on the
// curve so the curve's point at a ratio has the root's x and z, reacting to
// the anchors it reaches (next animation by the anchor's state, its sound
// cue, its speed factor). The two kinds differ in how they move: by a ratio
// of the curve's length (BezierFlyerRatio) or chord by chord with turns
// (BezierFlyerStep). Scaled frame time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "worldmap/motion/BezierCurve.h"
#include "worldmap/motion/BezierCurveConfig.h"

namespace Lumora::GameFramework {

class AnimatorSequence;
class BezierFlyerRatio;
class SoundItem;

class BezierFlyer : public engine::Behaviour {
 public:
  void Transfer(engine::Serializer& s) override;

  virtual void DoUpdate() = 0;
  virtual void SetCurve(std::shared_ptr<BezierCurve> curve, float ratio);
  // False for no entry.
  virtual bool SetCurveInfo(const std::shared_ptr<BezierCurveConfig::CurveInfo>& info, float ratio);
  // Forgets the current curve first; false without Config, for an empty name
  // or one the asset lacks.
  virtual bool SetCurveName(const std::string& curveName, float ratio);
  // Stops the cue being played, if any.
  void Stop();
  // Root's scale at creation times scale, on every follower too.
  void SetScale(float scale);

  const std::shared_ptr<BezierCurve>& Curve() const { return m_curve; }
  // Root, or its own transform when Root is not set.
  engine::Transform* RootTransform() const;
  const engine::Vector3& InitPosition() const { return m_initPosition; }
  const engine::Vector3& Direction() const { return m_direction; }
  float SpeedFactor() const { return m_speedFactor; }
  int CurveIndex() const { return m_curveIndex; }

  engine::Ref<engine::Transform> Root;
  engine::Ref<AnimatorSequence> Player;
  engine::Ref<BezierCurveConfig> Config;
  std::string CurveName;
  float Speed = 1.0f;
  std::vector<std::string> AnimNames;
  std::vector<engine::Ref<BezierFlyerRatio>> SubTargets;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  // The anchor handling of a curve point reached or passed.
  void SetCurvePoint(const BezierCurve::CurvePoint& p);
  // Root faces along the direction (y up); a zero direction keeps its rotation.
  void Face(const engine::Vector3& direction);

  std::shared_ptr<BezierCurve> m_curve;
  float m_speedFactor = 1.0f;
  engine::Vector3 m_initPosition;
  engine::Vector3 m_direction;
  int m_curveIndex = 0;
  engine::Ref<SoundItem> m_soundItem;
  int m_lastAnchorIndex = 0;
  engine::Vector3 m_initScale{1.0f, 1.0f, 1.0f};
};

}  // namespace Lumora::GameFramework
