// Arbitrary JSON through the curve and rounded-path asset readers and what
// reads them: every curve flattened and looked up by ratio, every line
// chained into a path with its ribbon and positions. Nothing may crash,
// hang or throw. Needs an engine (the configs are engine assets).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Debuger.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "worldmap/motion/BezierCurveConfig.h"
#include "worldmap/motion/RoundedPath.h"
#include "worldmap/motion/RoundedPathConfig.h"

namespace motion_fuzz {

inline void Quiet() {
  engine::Logger::SetStderrEnabled(false);
  Lumora::GameFramework::Debuger::LogLevel = Lumora::GameFramework::Debuger::Level::DISABLE;
}

// Keeps a run short: flattening samples about ten points per unit of length.
inline bool SmallEnough(const Lumora::GameFramework::BezierCurve& c) {
  double estimate = 0;
  for (int s = 0; s < c.SegmentCount(); ++s) {
    Lumora::GameFramework::BezierCurve::Point p0, p1, p2, p3;
    c.GetPointInSegment(s, p0, p1, p2, p3);
    const double e = Lumora::GameFramework::BezierCurve::EstimateCurveLength(p0.Position, p1.Position, p2.Position,
                                                                            p3.Position);
    if (std::isfinite(e)) estimate += e;
  }
  return estimate < 20000.0;
}

inline int CheckMotionAssets(const uint8_t* data, size_t size) {
  using namespace Lumora::GameFramework;
  const engine::Json j = engine::Json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;

  BezierCurveConfig* curves = BezierCurveConfig::FromJson("fuzz", j);
  bool small = true;
  for (const auto& info : curves->curves) {
    small = small && SmallEnough(info->curve);
    for (const auto& sub : info->subCurves) small = small && SmallEnough(sub);
  }
  if (small) {
    for (const auto& info : curves->curves) {
      std::shared_ptr<BezierCurve> c = curves->FindMainCurve(info->name);
      if (!c) continue;
      int cursor = 0;
      for (float r : {0.0f, 0.25f, 0.5f, 0.1f, 0.99f, 1.0f, -1.0f, 2.0f}) (void)c->GetCurvePointRatio(cursor, r);
      int begin = 0, end = 0;
      for (int s = -1; s <= c->SegmentCount(); ++s) {
        (void)c->GetSegmentLength(s);
        (void)c->GetSegmentRange(s, begin, end);
      }
    }
  }
  engine::Object::DestroyImmediate(curves);

  RoundedPathConfig* lines = RoundedPathConfig::FromJson("fuzz", j);
  std::vector<int32_t> ids;
  for (const auto& line : lines->m_lines) {
    (void)RoundedPath::GetLinePoints(line, 10.0f);
    ids.push_back(line.m_id);
  }
  auto* go = engine::GameObject::Create("fuzz path");
  auto* path = go->AddComponent<RoundedPath>();
  path->m_config = lines;
  path->SetPath(ids, true, engine::Color(1, 1, 1, 1), 1.0f, false);
  engine::Vector3 dir;
  for (int32_t id : ids) {
    for (float lerp : {0.0f, 0.3f, 0.5f, 1.0f, 1.5f}) (void)path->GetPosAndDir(id, lerp, dir);
  }
  engine::Object::DestroyImmediate(go);
  engine::Object::DestroyImmediate(lines);
  return 0;
}

}  // namespace motion_fuzz
