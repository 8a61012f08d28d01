#include "fx/sprite/BattleLineRendererLinkController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

using engine::LineRenderer;

void BattleLineRendererLinkController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("lineRenderers", lineRenderers);
  s.Field("initializePointCountOnAwake", initializePointCountOnAwake);
  s.Field("initialPointCount", initialPointCount);
}

bool BattleLineRendererLinkController::EnsureLineRenderers() {
  if (ensured) return true;
  if (std::any_of(lineRenderers.begin(), lineRenderers.end(), [](const auto& r) { return r.Get() != nullptr; })) {
    ensured = true;
    return true;
  }
  std::vector<LineRenderer*> found;
  gameObject()->GetComponentsInChildren<LineRenderer>(found, true);
  if (!found.empty()) {
    lineRenderers.assign(found.begin(), found.end());
    ensured = true;
    return true;
  }
  const std::string& name = gameObject()->Name();
  engine::Logger::Write(engine::LogType::Error, "[BattleLineRendererLinkController] " + name + " 未找到任何 LineRenderer",
                        {}, name);
  return false;
}

void BattleLineRendererLinkController::Awake() {
  EnsureLineRenderers();
  if (!initializePointCountOnAwake) return;
  const int count = initialPointCount < 3 ? 2 : initialPointCount;
  for (const auto& r : lineRenderers)
    if (LineRenderer* lr = r.Get(); lr && lr->positionCount() != count) lr->SetPositionCount(count);
}

void BattleLineRendererLinkController::SetTwoPoints(const engine::Vector3& point1, const engine::Vector3& point2) {
  if (!EnsureLineRenderers()) return;
  for (const auto& r : lineRenderers) {
    LineRenderer* lr = r.Get();
    if (!lr) continue;
    lr->SetPositionCount(2);
    lr->SetPosition(0, point1);
    lr->SetPosition(1, point2);
  }
}

void BattleLineRendererLinkController::SetPoint(int index, const engine::Vector3& position) {
  if (!EnsureLineRenderers()) return;
  if (index < 0) {
    engine::Debug::LogError(fmt::format("[BattleLineRendererLinkController] SetPoint index {0} < 0", index));
    return;
  }
  for (const auto& r : lineRenderers) {
    LineRenderer* lr = r.Get();
    if (!lr) continue;
    if (lr->positionCount() < index + 1) lr->SetPositionCount(index + 1);
    lr->SetPosition(index, position);
  }
}

void BattleLineRendererLinkController::SetPointCount(int count) {
  if (!EnsureLineRenderers()) return;
  const int n = count < 3 ? 2 : count;
  for (const auto& r : lineRenderers)
    if (LineRenderer* lr = r.Get()) lr->SetPositionCount(n);
}

void BattleLineRendererLinkController::AddLineRenderer(LineRenderer* lr) {
  if (!lr) return;
  if (std::any_of(lineRenderers.begin(), lineRenderers.end(), [lr](const auto& r) { return r.Get() == lr; })) return;
  lineRenderers.emplace_back(lr);
}

}  // namespace Lumora::GameFramework
