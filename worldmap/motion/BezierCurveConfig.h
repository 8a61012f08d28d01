// BezierCurveConfig: a curve asset, named curve groups (a main curve, the
// curves of a flyer group's followers and a reference point). Stored as a
// JSON data asset: {"curves": [{"name", "curve", "subCurves",
// "CenterPosition"}]}, each curve as BezierCurve::Transfer lists it. The
// name table is built, and every curve of the asset flattened, at the first
// lookup; OnValidate (the asset was edited) drops it. Curves are held
// shared, so a mover keeps the curve it took even if the asset goes.
// Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Asset.h"
#include "engine/Serializer.h"
#include "engine/Vector.h"
#include "worldmap/motion/BezierCurve.h"

namespace Lumora::GameFramework {

class BezierCurveConfig final : public engine::Asset {
 public:
  class CurveInfo {
   public:
    std::string name;
    BezierCurve curve;
    std::vector<BezierCurve> subCurves;  // by follower index
    engine::Vector3 CenterPosition;
    // Refreshes curve, then every sub-curve in order.
    void Init();
    void Transfer(engine::Serializer& s);
  };

  static BezierCurveConfig* Create(std::string name = {});
  // The groups of a data asset's "curves" list.
  static BezierCurveConfig* FromJson(std::string name, const engine::Json& data);
  // One config per loaded data asset, shared by all who ask (null for null).
  static BezierCurveConfig* FromDataAsset(engine::DataAsset* asset);

  std::vector<std::shared_ptr<CurveInfo>> curves;

  // Builds the table on first use. A name the asset holds twice keeps its
  // first group (the second is reported once per build).
  bool FindCurve(const std::string& curveName, std::shared_ptr<CurveInfo>& item);
  // The main curve of a group, shared with the group; null when absent.
  std::shared_ptr<BezierCurve> FindMainCurve(const std::string& curveName);
  // The asset was edited: the table is built again at the next lookup.
  void OnValidate() { m_curves.reset(); }

 private:
  friend class engine::Asset;
  explicit BezierCurveConfig(std::string name) : Asset(std::move(name)) {}
  std::optional<std::unordered_map<std::string, std::shared_ptr<CurveInfo>>> m_curves;
};

}  // namespace Lumora::GameFramework
