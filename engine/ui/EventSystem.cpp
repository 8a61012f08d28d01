#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <climits>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {
namespace {

struct InjectedEvent {
  enum class Kind { Down, Up } kind;
  Vector2 position;
  int pointerId;
  int frame;
  const Engine* engine;
};

std::vector<InjectedEvent>& Injected() {
  static std::vector<InjectedEvent> events;
  return events;
}

std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> systems;
  return systems;
}

void Inject(InjectedEvent::Kind kind, const Vector2& position, int pointerId) {
  const int frame = Time::FrameCount();
  const Engine* engine = Engine::Current();
  // Without an event system nothing takes them; keep only what may still be handled.
  std::erase_if(Injected(), [&](const InjectedEvent& e) { return e.engine != engine || e.frame < frame - 1; });
  Injected().push_back({kind, position, pointerId, frame, engine});
}

// Where a transform sits in the hierarchy: its scene, then sibling indices from the root.
std::vector<int> HierarchyPath(const Transform* t) {
  std::vector<int> path;
  for (const Transform* p = t; p; p = p->Parent()) path.push_back(p->GetSiblingIndex());
  const Scene* scene = t->gameObject()->scene();
  // Kept objects come after every loaded scene.
  path.push_back(!scene ? INT_MAX : scene->IsDontDestroyOnLoad() ? INT_MAX - 1 : scene->Handle());
  std::reverse(path.begin(), path.end());
  return path;
}

constexpr float kDoubleClickTime = 0.3f;

}  // namespace

bool ExecuteEvents::ShouldSendToComponent(const Component* c) {
  if (const auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
  return c->gameObject() && c->gameObject()->activeInHierarchy();
}

void ExecuteEvents::ReportException(const Component* c, const char* what) {
  Logger::Write(LogType::Exception, fmt::format("{} on '{}': {}", c->TypeName(), c->gameObject()->Name(), what), {},
                c->gameObject()->Name());
}

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().front(); }

void EventSystem::InjectPointerDown(const Vector2& screenPosition, int pointerId) {
  Inject(InjectedEvent::Kind::Down, screenPosition, pointerId);
}

void EventSystem::InjectPointerUp(const Vector2& screenPosition, int pointerId) {
  Inject(InjectedEvent::Kind::Up, screenPosition, pointerId);
}

void EventSystem::InjectClick(const Vector2& screenPosition, int pointerId) {
  InjectPointerDown(screenPosition, pointerId);
  InjectPointerUp(screenPosition, pointerId);
}

void EventSystem::OnEnable() { Systems().push_back(this); }

void EventSystem::OnDisable() {
  std::erase(Systems(), this);
  m_pointers.clear();
}

void EventSystem::Update() {
  if (current() == this) ProcessInjectedEvents();
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
  auto it = m_pointers.find(pointerId);
  return it == m_pointers.end() ? nullptr : &it->second;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  results.clear();
  const std::vector<GraphicRaycaster*> raycasters = GraphicRaycaster::ActiveRaycasters();
  for (GraphicRaycaster* r : raycasters) r->Raycast(eventData, results);
  if (results.empty()) return;
  // Rank the root canvases of the hits by hierarchy.
  std::vector<std::pair<std::vector<int>, const Canvas*>> roots;
  for (const RaycastResult& r : results) {
    const Canvas* root = r.module->canvas()->rootCanvas();
    if (std::none_of(roots.begin(), roots.end(), [root](const auto& e) { return e.second == root; })) {
      roots.emplace_back(HierarchyPath(root->transform()), root);
    }
  }
  std::sort(roots.begin(), roots.end());
  for (RaycastResult& r : results) {
    const Canvas* root = r.module->canvas()->rootCanvas();
    const auto it = std::find_if(roots.begin(), roots.end(), [root](const auto& e) { return e.second == root; });
    r.rootCanvasOrder = static_cast<int>(it - roots.begin());
  }
  // Canvases seen through cameras: the later camera (higher depth) on top;
  // overlays above every camera's canvases.
  auto cameraOf = [](const RaycastResult& r) { return r.module ? r.module->eventCamera() : nullptr; };
  std::stable_sort(results.begin(), results.end(), [&](const RaycastResult& a, const RaycastResult& b) {
    if (a.module != b.module) {
      const Camera* ca = cameraOf(a);
      const Camera* cb = cameraOf(b);
      if (ca && cb && ca->depth() != cb->depth()) return ca->depth() > cb->depth();
      if (!ca != !cb) return !ca;
    }
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.rootCanvasOrder != b.rootCanvasOrder) return a.rootCanvasOrder > b.rootCanvasOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.distance < b.distance;
  });
}

void EventSystem::ProcessInjectedEvents() {
  auto& injected = Injected();
  if (injected.empty()) return;
  std::vector<InjectedEvent> events;
  events.swap(injected);
  const int frame = Time::FrameCount();
  const Engine* engine = Engine::Current();
  bool canvasesUpdated = false;
  for (const InjectedEvent& e : events) {
    if (e.engine != engine || e.frame < frame - 1) continue;  // stale: nobody handled it in time
    if (!canvasesUpdated) {
      Canvas::ForceUpdateCanvases();
      canvasesUpdated = true;
    }
    PointerEventData& p = m_pointers[e.pointerId];
    p.pointerId = e.pointerId;
    p.button = InputButton::Left;
    p.used = false;
    UpdateRaycast(p, e.position);
    if (e.kind == InjectedEvent::Kind::Down) {
      PointerDown(p);
    } else {
      PointerUp(p);
    }
    if (!isActiveAndEnabled()) break;  // a handler turned the event system off
  }
}

void EventSystem::UpdateRaycast(PointerEventData& p, const Vector2& position) {
  p.delta = position - p.position;
  p.position = position;
  std::vector<RaycastResult> results;
  RaycastAll(p, results);
  p.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
}

void EventSystem::PointerDown(PointerEventData& p) {
  GameObject* over = p.pointerCurrentRaycast.gameObject.Get();
  p.eligibleForClick = true;
  p.delta = Vector2::Zero();
  p.pressPosition = p.position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, p,
                                                                             &IPointerDownHandler::OnPointerDown);
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  if (!pressed) pressed = clickHandler;
  const float now = Time::UnscaledTime();
  if (pressed && pressed == p.lastPress.Get() && now - p.clickTime < kDoubleClickTime) {
    ++p.clickCount;
  } else {
    p.clickCount = 1;
  }
  p.clickTime = now;
  p.pointerPress = pressed;
  p.rawPointerPress = over;
  p.pointerClick = clickHandler;
}

void EventSystem::PointerUp(PointerEventData& p) {
  GameObject* over = p.pointerCurrentRaycast.gameObject.Get();
  ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(), p, &IPointerUpHandler::OnPointerUp);
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  GameObject* pressedClick = p.pointerClick.Get();
  if (pressedClick && pressedClick == clickHandler && p.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(pressedClick, p, &IPointerClickHandler::OnPointerClick);
  }
  p.eligibleForClick = false;
  if (p.pointerPress) p.lastPress = p.pointerPress;
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
  p.pointerClick = nullptr;
}

}  // namespace engine
