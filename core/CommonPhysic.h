// A jump or throw along a vertical arc under one constant downward
// acceleration, with uneven rise and fall, advanced by elapsed time
// (battle bullets), and the accelerated-motion formulas it is built on.
#pragma once

#include "engine/Vector.h"

namespace Lumora::GameFramework {

// Owned by the caller and passed to every step of one jump; Reset() before the next.
struct JumpComputeData {
  bool isInit = false;
  float jumpUpTime = 0.0f;
  float fallTime = 0.0f;
  float startHeight = 0.0f;
  float topHeight = 0.0f;
  // Positive, acting downwards.
  float acceleration = 0.0f;
  // X and Z of the start point.
  engine::Vector2 horizonStartPos2;
  // Horizontal velocity (X, Z) in units per second.
  engine::Vector2 horizonSpeed;

  void Reset() { isInit = false; }
};

class CommonPhysic {
 public:
  // startSpeed * t + acceleration * t^2 / 2.
  static float ComputeAcceleratedMotionDistance(float startSpeed, float acceleration, float motionTime);
  // The acceleration covering dis from rest in totalTime: 2 * dis / totalTime^2.
  static float ComputeAcceleratedMotionFactor(float dis, float totalTime);
  // The position at jumpTime into a jump that rises riseHeight and falls fallHeight
  // in totalTime; true once the time is up, with the position exactly endPos. The
  // first call of a jump sets jumpData up; later calls read only jumpData and endPos.
  // To land on endPos pass fallHeight = riseHeight + startPos.y - endPos.y.
  static bool ComputeAcceleratedJumpPos(const engine::Vector3& startPos, const engine::Vector3& endPos,
                                        float riseHeight, float fallHeight, float totalTime, float jumpTime,
                                        engine::Vector3& currentJumpPos, JumpComputeData& jumpData);
};

}  // namespace Lumora::GameFramework
