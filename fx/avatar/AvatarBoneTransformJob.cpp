/*
 * Rebuilds one bone's local transform from three consecutive half-float texels, which together
 * form a 3x4 matrix with one row per texel.
 */
#include "fx/avatar/AvatarBoneTransformJob.h"

#include "engine/Half.h"
#include "engine/VectorMath.h"

namespace Lumora::GameFramework {

namespace {

struct Texel {
  float x, y, z, w;
};

Texel Decode(const uint8_t* raw, size_t index) {
  const engine::Half4 h = engine::ReadHalf4(raw, index);
  return {engine::HalfToFloat(h.x), engine::HalfToFloat(h.y), engine::HalfToFloat(h.z), engine::HalfToFloat(h.w)};
}

}  // namespace

void AvatarBoneTransformJob::Execute(int index, engine::TransformAccess& transform) const {
  if (!Offsets || !Rigs || index < 0 || static_cast<size_t>(index) >= Offsets->size()) return;
  const int o = (*Offsets)[static_cast<size_t>(index)];
  // All three texels must fit: with a TexelCount of 12, offset 9 is the last one accepted and 10
  // is skipped.
  if (o < 0 || static_cast<size_t>(o) + 2 >= TexelCount) return;
  const auto first = static_cast<size_t>(o);
  const Texel p0 = Decode(Rigs, first);
  const Texel p1 = Decode(Rigs, first + 1);
  const Texel p2 = Decode(Rigs, first + 2);
  // Each texel is a matrix row, so an axis is gathered by taking the same channel from all three.
  const engine::Vector3 forward(p0.z, p1.z, p2.z);
  const engine::Vector3 up(p0.y, p1.y, p2.y);
  const engine::Vector3 side(p0.x, p1.x, p2.x);
  transform.SetLocalPosition({p0.w, p1.w, p2.w});
  transform.SetLocalRotation(engine::math::LookRotation(forward, up));
  transform.SetLocalScale({side.Magnitude(), up.Magnitude(), forward.Magnitude()});
}

}  // namespace Lumora::GameFramework
