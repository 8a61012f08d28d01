// SpriteData: the sprites of one instanced block and their per-instance
// arrays (atlas page, frame rectangle, tint), rewritten in place each frame
// with the visible sprites packed to the front.
#pragma once

#include <array>
#include <vector>

#include "engine/Quaternion.h"
#include "engine/Vector.h"
#include "fx/sprite/RenderData.h"

namespace Lumora::GameFramework {

class AnimSprite;

class SpriteData final : public RenderData {
 public:
  static constexpr const char* ID_Property_Index = "_Index";
  static constexpr const char* ID_Property_Color = "_Color";
  static constexpr const char* ID_Property_Position = "_Position";

  SpriteData();
  // Sprites still held leave the block with it (no slot, no render data).
  ~SpriteData() override;

  void Update() override;
  void AddData(AnimBase& anim) override;
  void RemoveData(AnimBase& anim) override;
  void SetProperty(engine::MaterialPropertyBlock& property) override;
  void SetRotate(AnimBase& anim, int index) override;
  void SetScale(AnimBase& anim, int index) override;
  // A shown sprite with its frame writes the slot of its index; Update keeps
  // the slots when all Count sprites did (what its own pass would write).
  void WriteFrame(AnimSprite& anim) override;
  void DiscardFrames() override { m_framesWritten = 0; }

  std::vector<AnimSprite*> anims;
  std::array<float, MaxCount> indexList{};
  std::array<engine::Vector4, MaxCount> uvList{};
  std::array<engine::Vector4, MaxCount> colorList{};

 private:
  void WriteSlot(AnimBase& anim, int index);
  void WriteDrawn(const AnimSprite& anim, size_t slot);

  int m_framesWritten = 0;
  // Unmirrored, mirrored: looked up once per block rather than per sprite.
  const engine::Quaternion* m_rotations[2];
};

}  // namespace Lumora::GameFramework
