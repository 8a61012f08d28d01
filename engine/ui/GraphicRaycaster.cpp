#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <utility>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// What each concrete component type is, decided by dynamic_cast once per
// type in one raycast rather than for every component: a dynamic_cast that
// fails walks the class tree comparing type names. A small table keyed on
// the type answers the repeats without a search.
class ComponentKinds {
 public:
  struct Kind {
    bool graphic = false;
    bool canvas = false;
  };
  Kind Of(const Component* c) {
    const std::type_info* type = &typeid(*c);
    Slot& slot = m_slots[(reinterpret_cast<uintptr_t>(type) >> 4) % kSlots];
    if (slot.type == type) return slot.kind;
    slot.type = type;
    slot.kind = Kind{dynamic_cast<const Graphic*>(c) != nullptr, dynamic_cast<const Canvas*>(c) != nullptr};
    return slot.kind;
  }

 private:
  static constexpr size_t kSlots = 16;
  struct Slot {
    const std::type_info* type = nullptr;
    Kind kind;
  };
  std::array<Slot, kSlots> m_slots{};
};

// RectangleContainsScreenPoint in the same steps, for a ray made once for
// every graphic of the cast.
bool RectangleContainsRay(const RectTransform* rt, const Ray& ray, const Camera* camera) {
  const Rect rect = rt->rect();  // brings the placement up to date
  const RectTransform::WorldPlane& plane = rt->worldPlane();
  const float denom = Vector3::Dot(plane.normal, ray.direction);
  if (std::fabs(denom) < 1e-6f) return false;
  const float t = Vector3::Dot(plane.position - ray.origin, plane.normal) / denom;
  if (camera && t < 0.0f) return false;
  return rect.Contains(Vector2(rt->InverseTransformPoint(ray.GetPoint(t))));
}

std::vector<GraphicRaycaster*>& Active() {
  static std::vector<GraphicRaycaster*> active;
  return active;
}

}  // namespace

void GraphicRaycaster::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("ignoreReversedGraphics", m_ignoreReversedGraphics);
}

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
  const Canvas* c = canvas();
  if (!c) return nullptr;
  const RenderMode mode = c->renderMode();
  Camera* camera = c->worldCamera();
  if (mode == RenderMode::ScreenSpaceOverlay || (mode == RenderMode::ScreenSpaceCamera && !camera)) return nullptr;
  return camera ? camera : Camera::main();
}

Camera* PointerEventData::enterEventCamera() const {
  const GraphicRaycaster* r = pointerCurrentRaycast.module.Get();
  return r ? r->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
  const GraphicRaycaster* r = pointerPressRaycast.module.Get();
  return r ? r->eventCamera() : nullptr;
}

void GraphicRaycaster::OnEnable() { Active().push_back(this); }

void GraphicRaycaster::OnDisable() { std::erase(Active(), this); }

const std::vector<GraphicRaycaster*>& GraphicRaycaster::ActiveRaycasters() { return Active(); }

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  Canvas* own = canvas();
  if (!own || !own->isActiveAndEnabled()) return;
  const Canvas* root = own->rootCanvas();
  const int sortingOrder = own->EffectiveSortingOrder();
  const Vector2 point = eventData.position;
  const Camera* camera = eventCamera();
  const Vector3 viewAxis = camera ? camera->transform()->Forward() : Vector3::Forward();
  const Ray ray = RectTransformUtility::ScreenPointToRay(camera, point);
  // Depth is draw order: every drawn graphic below the root canvas, in hierarchy order.
  // Each entry carries the nearest enabled canvas above it, so a graphic's
  // canvas is known without walking up from every graphic.
  int depth = 0;
  ComponentKinds kinds;
  std::vector<std::pair<Transform*, const Canvas*>> stack;
  // Room for a flat canvas at once: a wide one would otherwise grow the stack step by step.
  stack.reserve(static_cast<size_t>(root->transform()->ChildCount()) + 16);
  stack.emplace_back(root->transform(), nullptr);
  std::vector<Graphic*> graphics;
  while (!stack.empty()) {
    const auto [t, above] = stack.back();
    stack.pop_back();
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroying()) continue;
    // As Graphic::canvas(): the first enabled canvas on the object, else the one above.
    const Canvas* nearest = nullptr;
    graphics.clear();
    for (const auto& c : go->Components()) {
      // The transform is neither a graphic nor a canvas.
      if (c.get() == t || c->IsDestroying()) continue;
      const ComponentKinds::Kind kind = kinds.Of(c.get());
      if (kind.graphic) graphics.push_back(static_cast<Graphic*>(c.get()));
      if (kind.canvas && !nearest && static_cast<const Canvas*>(c.get())->isActiveAndEnabled()) {
        nearest = static_cast<const Canvas*>(c.get());
      }
    }
    if (!nearest) nearest = above;
    for (Graphic* g : graphics) {
      // isActiveAndEnabled, without the call: the graphic is on this object.
      if (!g->enabled() || !go->activeInHierarchy()) continue;
      const int graphicDepth = depth++;
      if (!g->raycastTarget() || nearest != own) continue;
      const RectTransform* rt = AsRectTransform(t);
      if (!rt || !RectangleContainsRay(rt, ray, camera)) continue;
      if (m_ignoreReversedGraphics && Vector3::Dot(viewAxis, rt->worldPlane().facing) <= 0.0f) continue;
      if (!g->Raycast(point, camera)) continue;
      Vector3 hit;
      RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, point, camera, hit);
      RaycastResult r;
      r.gameObject = go;
      r.module = const_cast<GraphicRaycaster*>(this);
      r.index = static_cast<int>(results.size());
      r.depth = graphicDepth;
      r.sortingOrder = sortingOrder;
      r.screenPosition = point;
      r.worldPosition = camera ? hit : Vector3(point.x, point.y, rt->Position().z);
      r.distance = camera ? Vector3::Distance(camera->transform()->Position(), hit) : 0.0f;
      results.push_back(r);
    }
    const auto& children = t->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, nearest);
  }
}

}  // namespace engine
