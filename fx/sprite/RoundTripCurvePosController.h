// RoundTripCurvePosController: flies its object out from a start point to a
// target along a sideways-offset curve, holds it there, brings it back to a
// return target, and drives the chain's stiffness, segment lengths and
// acceleration while going. onStart is raised twice per trip (by StartPlay
// and on the first going frame), onBack and onEnd once; each may destroy the
// mover or replace itself. Follows TimeController's pause and time scale.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "fx/sprite/LineRendererVerletKusarigama.h"

namespace Lumora::GameFramework {

class RoundTripCurvePosController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "RoundTripCurvePosController"; }
  void Transfer(engine::Serializer& s) override;

  void StartPlay();
  // Going lasts goTime: goSpeed becomes the distance over it.
  void StartPlay(float goTime, float pauseTime, float backTime, const engine::Vector3& startPos,
                 const engine::Vector3& targetPos, engine::Transform* startNode, engine::Transform* backTarget);
  void UpdateWhenGoing(float progress);
  void UpdateBackPosition(float progress);
  float GoTime() const { return goTime; }

  // Native listeners of the start, raised after onStart (the direction
  // follower); onStart itself stays the scripts' field.
  int AddStartListener(std::function<void()> listener);
  void RemoveStartListener(int id);

  bool isStartPlay = false;
  bool isEnablePlay = false;
  float goSpeed = 10.0f;
  float pauseTime = 0.2f;
  float backTime = 1.0f;
  engine::Vector3 startPos;
  engine::Vector3 targetPos;
  engine::Ref<engine::Transform> backTarget;
  float goDistanceMax = 0.0f;
  float goOffsetMax = 1.0f;
  engine::AnimationCurve goProgressCurve;
  engine::AnimationCurve goOffsetCurve;
  engine::AnimationCurve offsetAttenCurve;
  engine::AnimationCurve backProgressCurve;
  engine::Ref<LineRendererVerletKusarigama> verletKusarigama;
  int goRigidityBase = 10;
  engine::AnimationCurve goRigidityCurve;
  float goSegmentLengthBase = 1.0f;
  engine::AnimationCurve goSegmentLengthCurve;
  float goSegmentLengthMaxBase = 1.0f;
  engine::AnimationCurve goSegmentLengthMaxCurve;
  std::function<void()> onStart;
  std::function<void()> onBack;
  std::function<void()> onEnd;
  bool isHasTriggerStart = false;
  bool isHasTriggerBack = false;
  bool isPlaying = false;
  float lapseTime = 0.0f;
  float goTime = 0.0f;
  float distance = 0.0f;
  float distanceRate = 0.0f;
  engine::Vector3 goOffsetDir;

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void RaiseStart();
  engine::Vector3 BackTargetPosition() const;

  struct Listener {
    int id = 0;
    std::function<void()> run;
  };
  std::vector<Listener> m_startListeners;
  int m_nextListenerId = 1;
};

}  // namespace Lumora::GameFramework
