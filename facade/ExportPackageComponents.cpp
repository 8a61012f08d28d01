// The packages' scene components scripts read: the Bezier path with its
// flattened curve, and the audio middleware's source behaviour (the engine's
// audio source).
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/Color.h"
#include "engine/Vector.h"
#include "engine/audio/AudioSource.h"
#include "facade/ExportLateAreas.h"
#include "luabind/ClassBuilder.h"
#include "worldmap/motion/BezierPath.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

engine::Vector3 PointPosition(const BezierPath& path, int index) {
  if (index < 0 || index >= path.Curve.PointCount()) {
    throw std::out_of_range("point " + std::to_string(index) + " is out of range");
  }
  return path.Curve.GetPoint(index).Position;
}
// The point at a length ratio, searched from the start.
engine::Vector3 PositionAtRatio(BezierPath& path, float ratio) {
  int cursor = 0;
  return path.Curve.GetCurvePointRatio(cursor, ratio).Position;
}

}  // namespace

void ExportPackageComponents(BinderTable& b) {
  b.Class<BezierPath>("BezierCurves.BezierPath", [](auto& c) {
    c.template Field<&BezierPath::color>("color")
        .template Property<[](const BezierPath& p) { return p.Curve.Loop; },
                           [](BezierPath& p, bool loop) { p.Curve.Loop = loop; }>("Loop")
        .template Getter<[](const BezierPath& p) { return p.Curve.PointCount(); }>("PointCount")
        .template Getter<[](const BezierPath& p) { return p.Curve.SegmentCount(); }>("SegmentCount")
        .template Getter<[](const BezierPath& p) { return p.Curve.Length(); }>("Length")
        .template Getter<[](const BezierPath& p) { return static_cast<int>(p.Curve.CurvePoints().size()); }>(
            "CurvePointCount")
        .template SelfMethod<&PointPosition>("GetPointPosition")
        .template SelfMethod<&PositionAtRatio>("GetPositionAtRatio")
        .template SelfMethod<[](BezierPath& p) { p.Curve.Refresh(); }>("Refresh");
  });

  b.Class<engine::AudioSource>("SoundEngine.SoundBehaviour", [](auto& c) {
    using S = engine::AudioSource;
    c.template Property<&S::use3D, &S::SetUse3D>("use3D")
        .template Property<&S::lowLatency, &S::SetLowLatency>("lowLatency")
        .template Method<&S::SourceId>("SourceId")
        .template Method<&S::Play>("Play")
        .template Method<&S::Stop>("Stop")
        .template Getter<[](const S& s) { return static_cast<int>(s.Status()); }>("status");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
