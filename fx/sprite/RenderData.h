// RenderData: the per-instance data of one batch of sprites: up to MaxCount
// slots, each with its matrix; RealCount of them written for the current draw.
#pragma once

#include <array>

#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Vector.h"

namespace engine {
class MaterialPropertyBlock;
}

namespace Lumora::GameFramework {

class AnimBase;
class AnimSprite;

class RenderData {
 public:
  static constexpr int MaxCount = 1000;

  virtual ~RenderData() = default;
  virtual void Update() = 0;
  virtual void AddData(AnimBase& anim) = 0;
  virtual void RemoveData(AnimBase& anim) = 0;
  virtual void SetProperty(engine::MaterialPropertyBlock& property) = 0;
  virtual void SetRotate(AnimBase& anim, int index) = 0;
  virtual void SetScale(AnimBase& anim, int index) = 0;
  // Lets a sprite write its slot for this frame as soon as it is updated;
  // Update then keeps slots that every sprite wrote. Data that cannot take
  // early writes ignores them.
  virtual void WriteFrame(AnimSprite& /*anim*/) {}
  // Forgets this frame's early writes: Update rewrites every slot.
  virtual void DiscardFrames() {}

  bool isFull() const { return Count == MaxCount; }

  int Count = 0;
  int RealCount = 0;
  std::array<engine::Matrix4x4, MaxCount> mMatrixs{};
  const engine::Vector3 zero{0.0f, 0.0f, 0.0f};
  const engine::Vector3 one{1.0f, 1.0f, 1.0f};
  const engine::Quaternion identity = engine::Quaternion::Identity();
};

}  // namespace Lumora::GameFramework
