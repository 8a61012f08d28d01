// Animation curves: keyframes (time, value, in and out tangents) evaluated
// by cubic Hermite interpolation between neighbouring keys and held at the
// first and last values outside them. Data writes a curve as
// {"keys": [[time, value, inTangent, outTangent], ...]}.
#pragma once

#include <vector>

#include "engine/Serializer.h"

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_, float inTangent_ = 0.0f, float outTangent_ = 0.0f)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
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

  // 0 without keys.
  float Evaluate(float time) const;

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  std::vector<Keyframe> m_keys;
};

template <>
struct JsonCodec<AnimationCurve> {
  static Json Encode(const AnimationCurve& curve);
  static bool Decode(const Json& j, AnimationCurve& curve);
};

}  // namespace engine
