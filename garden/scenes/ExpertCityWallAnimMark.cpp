/*
 * Serializes a wall mark's settings by field name; the transform setter reads the fall order,
 * delay and effect units from them.
 */
#include "garden/scenes/ExpertCityWallAnimMark.h"

#include "engine/Serializer.h"

void ExpertCityWallAnimMark::Transfer(engine::Serializer& s) {
  s.Field("FallIndex", FallIndex);
  s.Field("IsSpecialFallDelay", IsSpecialFallDelay);
  s.Field("SpecialFallDelay", SpecialFallDelay);
  s.Field("WallSmokeEffectUnit", WallSmokeEffectUnit);
  s.Field("Type", Type);
  s.Field("VerticalEffectUnit", VerticalEffectUnit);
  s.Field("OccupyGridCount", OccupyGridCount);
}
