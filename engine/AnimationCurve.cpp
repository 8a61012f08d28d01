#include "engine/AnimationCurve.h"

#include <algorithm>

namespace engine {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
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
  if (time <= m_keys.front().time) return m_keys.front().value;
  if (time >= m_keys.back().time) return m_keys.back().value;
  auto next = std::upper_bound(m_keys.begin(), m_keys.end(), Keyframe(time, 0.0f), &EarlierKey);
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  const float t = (time - a.time) / dt;
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
  const float h10 = t3 - 2.0f * t2 + t;
  const float h01 = -2.0f * t3 + 3.0f * t2;
  const float h11 = t3 - t2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Json JsonCodec<AnimationCurve>::Encode(const AnimationCurve& curve) {
  Json keys = Json::array();
  for (const Keyframe& k : curve.keys()) keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return Json{{"keys", keys}};
}

bool JsonCodec<AnimationCurve>::Decode(const Json& j, AnimationCurve& curve) {
  if (!j.is_object()) return false;
  auto it = j.find("keys");
  if (it == j.end() || !it->is_array()) return false;
  std::vector<Keyframe> keys;
  for (const Json& k : *it) {
    if (!k.is_array() || k.size() < 2 || k.size() > 4) return false;
    float f[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < k.size(); ++i) {
      if (!k[i].is_number()) return false;
      f[i] = k[i].get<float>();
    }
    keys.emplace_back(f[0], f[1], f[2], f[3]);
  }
  curve.SetKeys(std::move(keys));
  return true;
}

}  // namespace engine
