#include "worldmap/motion/BezierPath.h"

#include "engine/Serializer.h"

namespace Lumora::GameFramework {

void BezierCategory::Transfer(engine::Serializer& s) { s.Field("SavePath", SavePath); }

void BezierPath::Transfer(engine::Serializer& s) {
  s.Field("color", color);
  s.Field("Curve", Curve);
}

void BezierPath::Awake() {
  if (Curve.Points.empty()) Curve = BezierCurve();
  Curve.Refresh();
}

}  // namespace Lumora::GameFramework
