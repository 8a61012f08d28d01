// The facade's scene objects and UI geometry: child finds, destruction and
// the geometry of UI rectangles and polygons.
#include <string>
#include <vector>

#include "core/Debuger.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "lua/helper/LuaHelper.h"
#include "ui/UITopNotch.h"

namespace Lumora::GameFramework {

namespace {

template <typename T>
T& NotNull(T* object, const char* entry, const char* what) {
  if (!object) throw engine::NullReferenceError(fmt::format("{}: {} is null or destroyed", entry, what));
  return *object;
}

engine::GameObject* FirstInPreOrder(engine::GameObject* go, const std::string& name) {
  if (go->Name() == name) return go;
  for (engine::Transform* child : go->transform()->Children()) {
    if (engine::GameObject* found = FirstInPreOrder(child->gameObject(), name)) return found;
  }
  return nullptr;
}

void AllInPreOrder(engine::GameObject* go, const std::string& name, std::vector<engine::GameObject*>& out) {
  if (go->Name() == name) out.push_back(go);
  for (engine::Transform* child : go->transform()->Children()) AllInPreOrder(child->gameObject(), name, out);
}

}  // namespace

engine::GameObject* LuaHelper::FindChildFromName(engine::GameObject* parent, const std::string& name) {
  for (engine::Transform* child : NotNull(parent, "FindChildFromName", "parent").transform()->Children()) {
    if (child->gameObject()->Name() == name) return child->gameObject();
  }
  return nullptr;
}

engine::GameObject* LuaHelper::FindChildByName(engine::GameObject* parent, const std::string& name) {
  return FirstInPreOrder(&NotNull(parent, "FindChildByName", "parent"), name);
}

std::vector<engine::GameObject*> LuaHelper::FindAllChildByName(engine::GameObject* parent, const std::string& name) {
  std::vector<engine::GameObject*> found;
  AllInPreOrder(&NotNull(parent, "FindAllChildByName", "parent"), name, found);
  return found;
}

engine::GameObject* LuaHelper::FindGameObject(const std::string& name) { return engine::GameObject::Find(name); }

void LuaHelper::Destroy(engine::Object* obj, float t) { engine::Object::Destroy(obj, t); }

void LuaHelper::DestroyImmediate(engine::Object* obj, bool) { engine::Object::DestroyImmediate(obj); }

void LuaHelper::UIRtInit(engine::GameObject* go) {
  auto* rect = dynamic_cast<engine::RectTransform*>(NotNull(go, "UIRtInit", "go").transform());
  if (!rect) {
    Debuger::LogError("transform failed");
    return;
  }
  rect->SetAnchorMin({0.0f, 0.0f});
  rect->SetAnchorMax({1.0f, 1.0f});
  rect->SetAnchoredPosition3D({0.0f, 0.0f, 0.0f});
  rect->SetSizeDelta({0.0f, 0.0f});
  rect->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void LuaHelper::SetCanvasSortingOrder(engine::Canvas* canvas, int sortingOrder) {
  auto& c = NotNull(canvas, "SetCanvasSortingOrder", "canvas");
  c.SetOverrideSorting(true);
  c.SetSortingOrder(sortingOrder);
}

bool LuaHelper::IsPointInsidePolygon(const std::vector<engine::Vector3>& polygonCorners,
                                     const engine::Vector3& point) {
  const size_t n = polygonCorners.size();
  int crossings = 0;
  for (size_t i = 0; i < n; ++i) {
    const engine::Vector3& a = polygonCorners[i];
    const engine::Vector3& b = polygonCorners[(i + 1) % n];
    // A horizontal edge never passes this test, so it never divides by zero.
    if ((point.y < b.y) != (point.y < a.y) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
      ++crossings;
    }
  }
  return crossings % 2 == 1;
}

bool LuaHelper::IsPointInPolygon(const std::vector<engine::Vector3>& polygonCorners,
                                 const std::vector<engine::Vector3>& points) {
  for (const engine::Vector3& p : points) {
    if (IsPointInsidePolygon(polygonCorners, p)) return true;
  }
  return false;
}

bool LuaHelper::IsRectOverlapping(engine::RectTransform* rect1, engine::RectTransform* rect2) {
  const auto c1 = NotNull(rect1, "IsRectOverlapping", "rect1").GetWorldCorners();
  const auto c2 = NotNull(rect2, "IsRectOverlapping", "rect2").GetWorldCorners();
  const std::vector<engine::Vector3> poly1(c1.begin(), c1.end());
  const std::vector<engine::Vector3> poly2(c2.begin(), c2.end());
  for (const engine::Vector3& corner : c2) {
    if (IsPointInsidePolygon(poly1, corner)) return true;
  }
  for (const engine::Vector3& corner : c1) {
    if (IsPointInsidePolygon(poly2, corner)) return true;
  }
  return false;
}

// One implementation with the launch UI's (ui/UITopNotch).
float LuaHelper::GetUITopNotch(engine::RectTransform* UIRoot) { return Lumora::GameFramework::GetUITopNotch(UIRoot); }

float LuaHelper::GetUITopNotchEx(engine::RectTransform* UIRoot, float maxNotchHeight) {
  return Lumora::GameFramework::GetUITopNotchEx(UIRoot, maxNotchHeight);
}

}  // namespace Lumora::GameFramework
