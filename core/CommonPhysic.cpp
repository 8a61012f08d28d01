#include "core/CommonPhysic.h"

#include <cmath>

namespace Lumora::GameFramework {

float CommonPhysic::ComputeAcceleratedMotionDistance(float startSpeed, float acceleration, float motionTime) {
  return startSpeed * motionTime + acceleration * motionTime * motionTime / 2.0f;
}

float CommonPhysic::ComputeAcceleratedMotionFactor(float dis, float totalTime) {
  return 2.0f * dis / (totalTime * totalTime);
}

bool CommonPhysic::ComputeAcceleratedJumpPos(const engine::Vector3& startPos, const engine::Vector3& endPos,
                                             float riseHeight, float fallHeight, float totalTime, float jumpTime,
                                             engine::Vector3& currentJumpPos, JumpComputeData& jumpData) {
  if (!jumpData.isInit) {
    // One acceleration for rise and fall: h_r / t_r^2 = h_f / t_f^2 with t_r + t_f = T.
    float riseTime;
    if (fallHeight == riseHeight) {
      riseTime = totalTime / 2.0f;
    } else {
      const float b = 2.0f * totalTime * riseHeight;
      const float diff = fallHeight - riseHeight;
      riseTime = (std::sqrt(b * b + 4.0f * diff * riseHeight * totalTime * totalTime) - b) / (2.0f * diff);
    }
    jumpData.acceleration = ComputeAcceleratedMotionFactor(riseHeight, riseTime);
    jumpData.startHeight = startPos.y;
    jumpData.topHeight = startPos.y + riseHeight;
    jumpData.jumpUpTime = riseTime;
    jumpData.fallTime = totalTime - riseTime;
    jumpData.horizonStartPos2 = engine::Vector2(startPos.x, startPos.z);
    const engine::Vector2 delta(endPos.x - startPos.x, endPos.z - startPos.z);
    const float distance = delta.Magnitude();
    const engine::Vector2 direction = distance > 0.00001f ? delta / distance : engine::Vector2::Zero();
    jumpData.horizonSpeed = distance * direction / (jumpData.jumpUpTime + jumpData.fallTime);
    jumpData.isInit = true;
  }
  if (jumpTime >= jumpData.jumpUpTime + jumpData.fallTime) {
    currentJumpPos = endPos;
    return true;
  }
  // Symmetric in time around the top.
  const float drop =
      ComputeAcceleratedMotionDistance(0.0f, jumpData.acceleration, std::fabs(jumpTime - jumpData.jumpUpTime));
  currentJumpPos = engine::Vector3(jumpData.horizonStartPos2.x + jumpData.horizonSpeed.x * jumpTime,
                                   jumpData.topHeight - drop,
                                   jumpData.horizonStartPos2.y + jumpData.horizonSpeed.y * jumpTime);
  return false;
}

}  // namespace Lumora::GameFramework
