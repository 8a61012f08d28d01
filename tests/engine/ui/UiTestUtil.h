// Small builders for UI tests: rectangle objects, a screen-overlay canvas
// with a scaler and a raycaster, an event system, a dropdown with its list
// template.
#pragma once

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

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

// A 200 x 40 dropdown of type T at the parent's centre, its list template
// (inactive, below it) holding one item whose label has the colour.
template <typename T>
T* NewDropdown(engine::Transform* parent, const engine::Color& labelColor) {
  auto* rt = NewRect("Dropdown", parent, engine::Vector2(200, 40), engine::Vector2(0, 0));
  rt->gameObject()->AddComponent<engine::Image>();
  T* dropdown = rt->gameObject()->template AddComponent<T>();
  auto* tmpl = NewRect("Template", rt, engine::Vector2(200, 120), engine::Vector2(0, -80));
  auto* itemRect = NewRect("Item", tmpl, engine::Vector2(200, 40), engine::Vector2(0, 0));
  auto* item = itemRect->gameObject()->AddComponent<engine::DropdownItem>();
  item->toggle = itemRect->gameObject()->AddComponent<engine::Toggle>();
  auto* label = NewRect("Item Label", itemRect)->gameObject()->AddComponent<engine::Text>();
  label->SetColor(labelColor);
  item->text = label;
  tmpl->gameObject()->SetActive(false);
  dropdown->SetTemplate(tmpl);
  return dropdown;
}

}  // namespace ui_test
