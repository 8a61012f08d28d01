// Animation curves: keyframes with in and out tangents and optional weights,
// evaluated piece by piece between neighbouring keys, and wrap modes for the
// times before the first and after the last key.
//
// Semantics (what Evaluate computes; the tests check these values):
// - No keys: 0 everywhere. One key: its value everywhere.
// - Tangents are slopes (value per unit of time). Between keys a and b, with
//   d = b.time - a.time and t = (time - a.time) / d:
//   * a.outTangent or b.inTangent not finite: a step, a.value up to b.time.
//   * neither a's out side nor b's in side weighted: the cubic Hermite
//       h00(t) a.value + h10(t) d a.outTangent + h01(t) b.value + h11(t) d b.inTangent
//     with h00 = 2t^3 - 3t^2 + 1, h10 = t^3 - 2t^2 + t, h01 = -2t^3 + 3t^2,
//     h11 = t^3 - t^2.
//   * otherwise a cubic Bezier through (a.time, a.value) and (b.time, b.value)
//     whose inner control points lie wa d after a along a's out tangent and
//     wb d before b along b's in tangent: wa is a.outWeight when a's out side
//     is weighted, else 1/3; wb is b.inWeight when b's in side is weighted,
//     else 1/3; both are clamped to [0, 1]. The value at `time` is the
//     curve's value where its time coordinate equals `time`. With both
//     weights 1/3 this is exactly the Hermite value above.
// - Before the first key preWrapMode applies, after the last postWrapMode:
//   Default, Once (= Clamp) and ClampForever hold the end key's value; Loop
//   repeats the keyed span (time is taken modulo the span's length, from the
//   first key); PingPong plays it forwards and backwards alternately. A span
//   of zero length holds the end values whatever the mode.
// Data writes a curve as {"keys": [[time, value, inTangent, outTangent], ...]}
// with three more numbers per key when weights are in use (inWeight,
// outWeight, weightedMode) and "preWrapMode"/"postWrapMode" when not Default.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Serializer.h"

namespace engine {

// Which sides of a key use their weight.
enum class WeightedMode : int32_t { None = 0, In = 1, Out = 2, Both = 3 };

// What a curve does outside its keys. The values are those data writes.
enum class WrapMode : int32_t { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct Keyframe {
  static constexpr float kDefaultWeight = 1.0f / 3.0f;

  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  float inWeight = kDefaultWeight;   // share of the segment before the key
  float outWeight = kDefaultWeight;  // share of the segment after the key
  WeightedMode weightedMode = WeightedMode::None;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_, float inTangent_ = 0.0f, float outTangent_ = 0.0f)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_, float inWeight_,
                     float outWeight_, WeightedMode mode = WeightedMode::Both)
      : time(time_),
        value(value_),
        inTangent(inTangent_),
        outTangent(outTangent_),
        inWeight(inWeight_),
        outWeight(outWeight_),
        weightedMode(mode) {}
  constexpr bool InWeighted() const {
    return weightedMode == WeightedMode::In || weightedMode == WeightedMode::Both;
  }
  constexpr bool OutWeighted() const {
    return weightedMode == WeightedMode::Out || weightedMode == WeightedMode::Both;
  }
  friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are kept sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);
  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

  const std::vector<Keyframe>& keys() const { return m_keys; }
  void SetKeys(std::vector<Keyframe> keys);
  int length() const { return static_cast<int>(m_keys.size()); }
  // The index of the new key; -1 when a key at that time exists.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

  WrapMode preWrapMode() const { return m_preWrapMode; }
  void SetPreWrapMode(WrapMode mode) { m_preWrapMode = mode; }
  WrapMode postWrapMode() const { return m_postWrapMode; }
  void SetPostWrapMode(WrapMode mode) { m_postWrapMode = mode; }

  float Evaluate(float time) const;

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  float EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) const;

  std::vector<Keyframe> m_keys;
  WrapMode m_preWrapMode = WrapMode::Default;
  WrapMode m_postWrapMode = WrapMode::Default;
};

template <>
struct JsonCodec<AnimationCurve> {
  static Json Encode(const AnimationCurve& curve);
  static bool Decode(const Json& j, AnimationCurve& curve);
};

}  // namespace engine
