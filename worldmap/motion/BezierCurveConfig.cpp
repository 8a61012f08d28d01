#include "worldmap/motion/BezierCurveConfig.h"

#include <fmt/format.h>

#include "core/DataRecord.h"
#include "core/Debuger.h"
#include "core/DataAssetView.h"

namespace Lumora::GameFramework {

void BezierCurveConfig::CurveInfo::Init() {
  curve.Refresh();
  for (BezierCurve& sub : subCurves) sub.Refresh();
}

void BezierCurveConfig::CurveInfo::Transfer(engine::Serializer& s) {
  s.Field("name", name);
  s.Field("curve", curve);
  s.Field("subCurves", subCurves);
  s.Field("CenterPosition", CenterPosition);
}

BezierCurveConfig* BezierCurveConfig::Create(std::string name) {
  return engine::Asset::Create<BezierCurveConfig>(std::move(name));
}

namespace {
struct CurveList {
  std::vector<BezierCurveConfig::CurveInfo> curves;
  void Transfer(engine::Serializer& s) { s.Field("curves", curves); }
};
}  // namespace

BezierCurveConfig* BezierCurveConfig::FromJson(std::string name, const engine::Json& data) {
  CurveList list;
  ReadRecord(data, list);
  BezierCurveConfig* config = Create(std::move(name));
  config->curves.reserve(list.curves.size());
  for (auto& info : list.curves) config->curves.push_back(std::make_shared<CurveInfo>(std::move(info)));
  return config;
}

BezierCurveConfig* BezierCurveConfig::FromDataAsset(engine::DataAsset* asset) {
  return DataAssetView<BezierCurveConfig>::Of(asset);
}

bool BezierCurveConfig::FindCurve(const std::string& curveName, std::shared_ptr<CurveInfo>& item) {
  if (!m_curves) {
    m_curves.emplace();
    for (const auto& info : curves) {
      if (!info) continue;
      if (m_curves->count(info->name)) {
        Debuger::LogError(
            fmt::format("BezierCurveConfig '{}': curve '{}' is listed twice, the first one is used", Name(), info->name));
        continue;
      }
      info->Init();
      m_curves->emplace(info->name, info);
    }
  }
  auto it = m_curves->find(curveName);
  if (it == m_curves->end()) return false;
  item = it->second;
  return true;
}

std::shared_ptr<BezierCurve> BezierCurveConfig::FindMainCurve(const std::string& curveName) {
  std::shared_ptr<CurveInfo> info;
  if (!FindCurve(curveName, info)) return nullptr;
  return std::shared_ptr<BezierCurve>(info, &info->curve);
}

}  // namespace Lumora::GameFramework
