#include "assets/config/AnimationCurveData.h"

#include "assets/config/ConfigAssetInstance.h"

namespace Lumora::GameFramework {

void AnimationCurveData::CurveData::Transfer(engine::Serializer& s) {
  s.Field("name", name);
  s.Field("curve", curve);
}

void AnimationCurveData::Transfer(engine::Serializer& s) { s.Field("curves", curves); }

AnimationCurveData* AnimationCurveData::Instance() { return ConfigAssetInstance<AnimationCurveData>::Get(); }

void AnimationCurveData::Reset() { ConfigAssetInstance<AnimationCurveData>::Forget(); }

AnimationCurveData AnimationCurveData::FromData(const engine::Json& data) {
  AnimationCurveData result;
  ReadRecord(data, result);
  return result;
}

bool AnimationCurveData::FindCurve(std::string_view name, engine::AnimationCurve& curve) {
  if (!m_mapBuilt) {
    m_map.clear();
    for (size_t i = 0; i < curves.size(); ++i) m_map.emplace(curves[i].name, i);
    m_mapBuilt = true;
  }
  auto it = m_map.find(std::string(name));
  if (it == m_map.end()) return false;
  curve = curves[it->second].curve;
  return true;
}

}  // namespace Lumora::GameFramework
