// BattleLineRendererLinkController: keeps one or more line renderers drawing
// the same polyline (usually a link between two points). The renderers are
// the listed ones, else every line renderer below the object; without any,
// each call logs and does nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/LineRenderer.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class BattleLineRendererLinkController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "BattleLineRendererLinkController"; }
  void Transfer(engine::Serializer& s) override;

  void SetTwoPoints(const engine::Vector3& point1, const engine::Vector3& point2);
  void SetPoint(int index, const engine::Vector3& position);
  void SetPoint1(const engine::Vector3& position) { SetPoint(0, position); }
  void SetPoint2(const engine::Vector3& position) { SetPoint(1, position); }
  // Any count below 3 means 2.
  void SetPointCount(int count);
  void AddLineRenderer(engine::LineRenderer* lr);
  bool EnsureLineRenderers();

  const std::vector<engine::Ref<engine::LineRenderer>>& LineRenderers() const { return lineRenderers; }

  std::vector<engine::Ref<engine::LineRenderer>> lineRenderers;
  bool initializePointCountOnAwake = false;
  int initialPointCount = 2;
  bool ensured = false;

 protected:
  void Awake() override;
};

}  // namespace Lumora::GameFramework
