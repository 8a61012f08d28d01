#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <utility>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/HierarchyEpoch.h"
#include "engine/ObjectTableEpoch.h"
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

bool GraphicRaycaster::TargetsCurrent(const Canvas* own, const Canvas* root) const {
  return m_targetsOwn == own && m_targetsRoot == root && m_targetsHierarchy == HierarchyEpoch::Current() &&
         m_targetsObjects == ObjectTableEpoch::Current();
}

void GraphicRaycaster::BuildTargets(const Canvas* own, const Canvas* root) const {
  m_targets.clear();
  m_targetsOwn = own;
  m_targetsRoot = root;
  m_targetsHierarchy = HierarchyEpoch::Current();
  m_targetsObjects = ObjectTableEpoch::Current();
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
    const RectTransform* rt = AsRectTransform(t);
    for (Graphic* g : graphics) {
      if (!g->enabled()) continue;
      const int graphicDepth = depth++;
      if (nearest == own && rt) m_targets.push_back({g, rt, graphicDepth});
    }
    const auto& children = t->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, nearest);
  }
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  Canvas* own = canvas();
  if (!own || !own->isActiveAndEnabled()) return;
  const Canvas* root = own->rootCanvas();
  const int sortingOrder = own->EffectiveSortingOrder();
  const Vector2 point = eventData.position;
  const Camera* camera = eventCamera();
  const Vector3 viewAxis = camera ? camera->transform()->Forward() : Vector3::Forward();
  const Ray ray = RectTransformUtility::ScreenPointToRay(camera, point);
  if (!TargetsCurrent(own, root)) BuildTargets(own, root);
  const uint64_t objects = m_targetsObjects;
  for (size_t i = 0; i < m_targets.size(); ++i) {
    const Target target = m_targets[i];
    const Graphic* g = target.graphic;
    const RectTransform* rt = target.rect;
    if (g->raycastTarget() && RectangleContainsRay(rt, ray, camera) &&
        !(m_ignoreReversedGraphics && Vector3::Dot(viewAxis, rt->worldPlane().facing) <= 0.0f) &&
        g->Raycast(point, camera)) {
      Vector3 hit;
      RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, point, camera, hit);
      RaycastResult r;
      r.gameObject = g->gameObject();
      r.module = const_cast<GraphicRaycaster*>(this);
      r.index = static_cast<int>(results.size());
      r.depth = target.depth;
      r.sortingOrder = sortingOrder;
      r.screenPosition = point;
      r.worldPosition = camera ? hit : Vector3(point.x, point.y, rt->Position().z);
      r.distance = camera ? Vector3::Distance(camera->transform()->Position(), hit) : 0.0f;
      results.push_back(r);
    }
    // Bringing a rectangle up to date tells its size listeners, which may
    // change the hierarchy: then the walk is made again and the cast goes on
    // after this graphic's depth, as the walk over the changed tree would.
    if (!TargetsCurrent(own, root)) [[unlikely]] {
      // Something destroyed may be this raycaster or its canvas: the cast ends here.
      if (ObjectTableEpoch::Current() != objects) return;
      if (!own->isActiveAndEnabled() || own->rootCanvas() != root) return;
      BuildTargets(own, root);
      const auto next = std::upper_bound(m_targets.begin(), m_targets.end(), target.depth,
                                         [](int d, const Target& e) { return d < e.depth; });
      i = static_cast<size_t>(next - m_targets.begin()) - 1;  // wraps at 0; the loop's ++i brings it back
    }
  }
}

}  // namespace engine
