// Small builders for UI tests: rectangle objects, a screen-overlay canvas
// with a scaler and a raycaster, and an event system.
#pragma once

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace ui_test {

inline engine::RectTransform* NewRect(const std::string& name, engine::Transform* parent = nullptr) {
  engine::GameObject* go =
      engine::GameObject::Create(name, parent, std::make_unique<engine::RectTransform>(), true);
  return static_cast<engine::RectTransform*>(go->transform());
}

// Anchored at the parent's centre, of the given size and position.
inline engine::RectTransform* NewRect(const std::string& name, engine::Transform* parent,
                                      const engine::Vector2& size, const engine::Vector2& position) {
  engine::RectTransform* rt = NewRect(name, parent);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

struct CanvasParts {
  engine::Canvas* canvas;
  engine::CanvasScaler* scaler;
  engine::GraphicRaycaster* raycaster;
  engine::RectTransform* rect;
};

inline CanvasParts NewCanvas(const std::string& name, int sortingOrder = 0) {
  engine::RectTransform* rt = NewRect(name);
  auto* canvas = rt->gameObject()->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  auto* scaler = rt->gameObject()->AddComponent<engine::CanvasScaler>();
  auto* raycaster = rt->gameObject()->AddComponent<engine::GraphicRaycaster>();
  return {canvas, scaler, raycaster, rt};
}

inline engine::EventSystem* NewEventSystem() {
  return engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
}

}  // namespace ui_test
