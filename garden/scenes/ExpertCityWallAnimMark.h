// ExpertCityWallAnimMark: marks one wall piece of an expert-city building
// with its kind and its place in the fall sequence. The piece's first child
// is its visible model. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

enum class ExpertCityWallAnimMarkType : int32_t {
  None = 0,
  Wall = 1,
  Ground = 2,
  Window = 3,
  Pillar = 4,
  VerticalEffect = 5,
};

class ExpertCityWallAnimMark : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ExpertCityWallAnimMark"; }
  void Transfer(engine::Serializer& s) override;

  ExpertCityWallAnimMarkType GetMarkType() const { return Type; }

  int32_t FallIndex = 0;
  bool IsSpecialFallDelay = false;
  float SpecialFallDelay = 0.0f;
  int32_t WallSmokeEffectUnit = 2;
  ExpertCityWallAnimMarkType Type = ExpertCityWallAnimMarkType::None;
  int32_t VerticalEffectUnit = 6;
  int32_t OccupyGridCount = 1;
};
