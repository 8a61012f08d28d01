/*
 * Keeps up to four optional constants and copies them into one custom data stream of each listed
 * particle system. The setters only fill the slots, so several can be set with flush false and
 * sent together by a final Flush.
 */
#include "fx/gpuanim/VisualEffectCustomDataController.h"

#include "engine/Serializer.h"

namespace Lumora::GameFramework {

void VisualEffectCustomDataController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("particles", particles);
  s.Field("stream", stream);
}

void VisualEffectCustomDataController::Store(std::optional<engine::MinMaxCurve>& slot, float value, bool flush) {
  slot = engine::MinMaxCurve(value);
  if (flush) Flush();
}

void VisualEffectCustomDataController::SetVector(const engine::Vector4& v, bool flush) {
  _x = engine::MinMaxCurve(v.x);
  _y = engine::MinMaxCurve(v.y);
  _z = engine::MinMaxCurve(v.z);
  _w = engine::MinMaxCurve(v.w);
  if (flush) Flush();
}

void VisualEffectCustomDataController::Flush() {
  const std::optional<engine::MinMaxCurve>* stored[4] = {&_x, &_y, &_z, &_w};
  for (const auto& p : particles) {
    engine::ParticleSystem* ps = p.Get();
    if (!ps) continue;
    auto data = ps->customData();
    data.SetEnabled(true);
    const int count = data.GetVectorComponentCount(stream);
    // A slot never set leaves its component untouched: with x and z stored and a stream of two
    // components, only x is written.
    for (int i = 0; i < count && i < 4; ++i)
      if (stored[i]->has_value()) data.SetVector(stream, i, **stored[i]);
  }
}

}  // namespace Lumora::GameFramework
