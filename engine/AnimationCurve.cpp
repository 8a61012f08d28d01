/*
 * Evaluates keyframed curves and converts them to and from JSON. Evaluate first folds a time
 * outside the keys back into the keyed span by the wrap mode, then finds the two neighbouring keys
 * and hands them to EvaluateSegment. That lookup is a binary search, so it relies on the time
 * order that SetKeys and AddKey maintain. Decode checks everything before it passes keys and modes
 * to the curve.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// x modulo m into [0, m).
double PositiveModulo(double x, double m) {
  const double r = std::fmod(x, m);
  // fmod keeps the sign of x: for x = -1 and m = 3 it gives -1, which is moved up to 2.
  return r < 0.0 ? r + m : r;
}

// Where in the keyed span [first, first + span] the time falls under the mode.
float Wrap(WrapMode mode, float time, float first, float span, bool before) {
  switch (mode) {
    case WrapMode::Loop: return static_cast<float>(first + PositiveModulo(double(time) - first, span));
    case WrapMode::PingPong: {
      const double m = PositiveModulo(double(time) - first, 2.0 * span);
      // The second half of the double span runs backwards. With first 0 and span 2, time 3 gives m
      // = 3, which mirrors to 4 - 3 = 1.
      return static_cast<float>(first + (m <= span ? m : 2.0 * span - m));
    }
    default: return before ? first : first + span;
  }
}

// One coordinate of a cubic Bezier at u.
double Bezier(double p0, double p1, double p2, double p3, double u) {
  const double v = 1.0 - u;
  return v * v * v * p0 + 3.0 * v * v * u * p1 + 3.0 * v * u * u * p2 + u * u * u * p3;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times would divide by zero below; the single key holds valueStart, and valueEnd is not
  // used.
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  // Equal slopes on both inner sides make the cubic a straight line: from (0, 0) to (4, 2) both
  // are 0.5. The outer tangents face no segment and stay 0.
  return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // Keys with equal times are kept here in their given order, which allows a jump in value; AddKey
  // refuses such a key instead.
  std::stable_sort(keys.begin(), keys.end(), &EarlierKey);
  m_keys = std::move(keys);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key, &EarlierKey);
  if (it != m_keys.end() && it->time == key.time) return -1;
  it = m_keys.insert(it, key);
  return static_cast<int>(it - m_keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (m_keys.empty()) return 0.0f;
  const float first = m_keys.front().time;
  const float last = m_keys.back().time;
  const float span = last - first;
  if (time < first || time > last) {
    // A single key or keys that all share one time leave no span to wrap in, and a modulo by zero
    // would yield NaN.
    if (!(span > 0.0f)) return time < first ? m_keys.front().value : m_keys.back().value;
    time = time < first ? Wrap(m_preWrapMode, time, first, span, true) : Wrap(m_postWrapMode, time, first, span, false);
    // Wrapping is computed in double and rounded to float, which can land just outside the keys.
    time = std::clamp(time, first, last);
  }
  if (time <= first) return m_keys.front().value;
  if (time >= last) return m_keys.back().value;
  // The end keys were handled above, so a time strictly inside has a key on each side and next - 1
  // is valid. With two keys at time 1, evaluating at 1 starts from the later one.
  auto next = std::upper_bound(m_keys.begin(), m_keys.end(), Keyframe(time, 0.0f), &EarlierKey);
  return EvaluateSegment(*(next - 1), *next, time);
}

float AnimationCurve::EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) const {
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  // An infinite tangent would turn the cubic into infinity or NaN, so the segment holds its left
  // value.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  if (!a.OutWeighted() && !b.InWeighted()) {
    const float t = (time - a.time) / dt;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h11 = t3 - t2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
  }
  const double wa = std::clamp(a.OutWeighted() ? a.outWeight : Keyframe::kDefaultWeight, 0.0f, 1.0f);
  const double wb = std::clamp(b.InWeighted() ? b.inWeight : Keyframe::kDefaultWeight, 0.0f, 1.0f);
  const double d = dt;
  // With d = 3, wa = 0.5 and wb at its default third, the time control points are 0, 1.5, 2 and 3.
  // The clamped weights keep the inner two within the segment.
  const double x0 = 0.0, x1 = wa * d, x2 = d - wb * d, x3 = d;
  const double y0 = a.value, y1 = a.value + wa * d * a.outTangent, y2 = b.value - wb * d * b.inTangent,
               y3 = b.value;
  // The time coordinate rises monotonically from 0 to d (its inner control
  // points lie inside the segment), so bisection finds the parameter.
  const double target = double(time) - a.time;
  double lo = 0.0, hi = 1.0;
  // Each pass halves the interval, so 48 passes narrow it to 2^-48, far finer than a float result
  // can show.
  for (int i = 0; i < 48; ++i) {
    const double mid = 0.5 * (lo + hi);
    if (Bezier(x0, x1, x2, x3, mid) < target) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return static_cast<float>(Bezier(y0, y1, y2, y3, 0.5 * (lo + hi)));
}

Json JsonCodec<AnimationCurve>::Encode(const AnimationCurve& curve) {
  Json keys = Json::array();
  for (const Keyframe& k : curve.keys()) {
    Json key = Json::array({k.time, k.value, k.inTangent, k.outTangent});
    const bool plainWeights = k.inWeight == Keyframe::kDefaultWeight && k.outWeight == Keyframe::kDefaultWeight;
    // Weights are written even when the mode ignores them, so they survive a round trip. The three
    // extras go together, since Decode refuses five or six numbers.
    if (!plainWeights || k.weightedMode != WeightedMode::None) {
      key.push_back(k.inWeight);
      key.push_back(k.outWeight);
      key.push_back(static_cast<int32_t>(k.weightedMode));
    }
    keys.push_back(std::move(key));
  }
  Json out{{"keys", keys}};
  if (curve.preWrapMode() != WrapMode::Default) out["preWrapMode"] = static_cast<int32_t>(curve.preWrapMode());
  if (curve.postWrapMode() != WrapMode::Default) out["postWrapMode"] = static_cast<int32_t>(curve.postWrapMode());
  return out;
}

namespace {

bool IsWrapMode(int64_t v) { return v == 0 || v == 1 || v == 2 || v == 4 || v == 8; }

bool ReadWrapMode(const Json& j, const char* key, WrapMode& mode) {
  auto it = j.find(key);
  // A missing mode is no error and leaves the caller's default; a present but unknown one fails
  // the whole decode.
  if (it == j.end()) return true;
  if (!it->is_number_integer() || !IsWrapMode(it->get<int64_t>())) return false;
  mode = static_cast<WrapMode>(it->get<int64_t>());
  return true;
}

}  // namespace

bool JsonCodec<AnimationCurve>::Decode(const Json& j, AnimationCurve& curve) {
  if (!j.is_object()) return false;
  auto it = j.find("keys");
  if (it == j.end() || !it->is_array()) return false;
  std::vector<Keyframe> keys;
  for (const Json& k : *it) {
    // 2 to 4 numbers, or all 7 with the weights.
    if (!k.is_array() || k.size() < 2 || (k.size() > 4 && k.size() != 7)) return false;
    // Missing tangents stay 0 and missing weights a third. The seventh element is an integer mode
    // and is read separately below.
    float f[6] = {0.0f, 0.0f, 0.0f, 0.0f, Keyframe::kDefaultWeight, Keyframe::kDefaultWeight};
    for (size_t i = 0; i < k.size() && i < 6; ++i) {
      if (!k[i].is_number()) return false;
      f[i] = k[i].get<float>();
    }
    WeightedMode mode = WeightedMode::None;
    if (k.size() == 7) {
      if (!k[6].is_number_integer()) return false;
      const int64_t m = k[6].get<int64_t>();
      if (m < 0 || m > 3) return false;
      mode = static_cast<WeightedMode>(m);
    }
    keys.emplace_back(f[0], f[1], f[2], f[3], f[4], f[5], mode);
  }
  WrapMode pre = WrapMode::Default, post = WrapMode::Default;
  if (!ReadWrapMode(j, "preWrapMode", pre) || !ReadWrapMode(j, "postWrapMode", post)) return false;
  // Nothing touches the curve before this point, so a failed decode leaves it unchanged.
  curve.SetKeys(std::move(keys));
  curve.SetPreWrapMode(pre);
  curve.SetPostWrapMode(post);
  return true;
}

}  // namespace engine
