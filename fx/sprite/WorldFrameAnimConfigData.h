// WorldFrameAnimConfigData: every frame sprite of a world figure in one flat
// array, with two index tables: per animation kind its first stored direction,
// direction count and frame rate; per stored direction its first frame and
// frame count. Directions are stored for a half circle and mirrored for the
// other half.
#pragma once

#include <map>
#include <vector>

#include "engine/Object.h"
#include "engine/Sprite.h"

namespace Lumora::GameFramework {

class WorldFrameAnimConfigData {
 public:
  enum class AnimType : int { idle = 0, attack = 1, move = 2, die = 3, run = 4 };
  static constexpr int ANIM_TYPE_COUNT = 5;
  static constexpr int ANIM_TYPE_JUMP = 3;

  // kind -> (direction number from 1 -> (frame number from 1 -> sprite)).
  using FrameData = std::map<int, std::map<int, std::map<int, engine::Ref<engine::Sprite>>>>;
  using FrameRateData = std::map<int, int>;

  WorldFrameAnimConfigData();

  // The asset's build step.
  void Init(const FrameData& frameData, const FrameRateData& frameRateData);
  bool CheckAnimation(int animType) const;
  // Twice the stored directions; -1 outside the table, -2 for a kind the figure lacks.
  int GetDirectionCount(int animType) const;
  // The stored rate (-1 for a kind the figure lacks); 8 outside the table.
  int GetFrameRate(int animType) const;
  // The first frame and the frame count for the kind and facing, and the
  // facing's sector over the full circle.
  int GetSprites(int animType, float angle, int& count, int& angleType) const;
  engine::Sprite* GetSprite(int index) const;
  int GetAnimationFrameCount(int animType) const;

  bool isCircling = true;
  std::vector<int> animIndex;
  std::vector<int> directionIndex;
  std::vector<engine::Ref<engine::Sprite>> frames;

 private:
  bool InTable(int animType) const { return animType >= 0 && animType < ANIM_TYPE_COUNT; }
};

}  // namespace Lumora::GameFramework
