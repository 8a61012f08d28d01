// AnimationCurveData: the named animation curves "config/AnimationCurve.asset"
// the scripts look up by name. Loaded on first access through the loading
// interface (again once the asset was destroyed). The name-to-curve map is
// built on the first lookup; a name listed twice keeps its first curve.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/DataRecord.h"
#include "engine/AnimationCurve.h"

namespace Lumora::GameFramework {

class AnimationCurveData {
 public:
  static constexpr const char* kAssetPath = "config/AnimationCurve.asset";

  struct CurveData {
    std::string name;
    engine::AnimationCurve curve;
    void Transfer(engine::Serializer& s);
  };

  std::vector<CurveData> curves;

  // The held asset's curves; null while the asset cannot be loaded (tried
  // again on the next access).
  static AnimationCurveData* Instance();
  // Drops the held curves: the next access loads again (tests).
  static void Reset();

  // False (curve untouched) when no curve has that name.
  bool FindCurve(std::string_view name, engine::AnimationCurve& curve);

  static AnimationCurveData FromData(const engine::Json& data);
  void Transfer(engine::Serializer& s);

 private:
  std::unordered_map<std::string, size_t> m_map;  // name -> index into curves
  bool m_mapBuilt = false;
};

}  // namespace Lumora::GameFramework
