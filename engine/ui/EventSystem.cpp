#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <climits>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {
namespace {

struct InjectedEvent {
  enum class Kind { Down, Up, Move, Scroll } kind;
  Vector2 position;
  Vector2 scroll;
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

void Inject(InjectedEvent::Kind kind, const Vector2& position, int pointerId, const Vector2& scroll = {}) {
  const int frame = Time::FrameCount();
  const Engine* engine = Engine::Current();
  // Without an event system nothing takes them; keep only what may still be handled.
  std::erase_if(Injected(), [&](const InjectedEvent& e) { return e.engine != engine || e.frame < frame - 1; });
  Injected().push_back({kind, position, scroll, pointerId, frame, engine});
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

// The deepest object that holds both (itself or an ancestor of each); null when none.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* ta = a->transform(); ta; ta = ta->Parent()) {
    for (Transform* tb = b->transform(); tb; tb = tb->Parent()) {
      if (ta == tb) return ta->gameObject();
    }
  }
  return nullptr;
}

// The key's event for the selected object, when it went down this frame.
MoveDirection KeyMove() {
  if (Input::GetKeyDown(KeyCode::LeftArrow)) return MoveDirection::Left;
  if (Input::GetKeyDown(KeyCode::RightArrow)) return MoveDirection::Right;
  if (Input::GetKeyDown(KeyCode::UpArrow)) return MoveDirection::Up;
  if (Input::GetKeyDown(KeyCode::DownArrow)) return MoveDirection::Down;
  return MoveDirection::None;
}

}  // namespace

bool ExecuteEvents::ShouldSendToComponent(const Component* c) {
  if (const auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
  return c->gameObject() && c->gameObject()->activeInHierarchy();
}

void ExecuteEvents::ReportException(const Component* c, const char* what) {
  Logger::Write(LogType::Exception, fmt::format("{} on '{}': {}", c->TypeName(), c->gameObject()->Name(), what), {},
                c->gameObject()->Name());
}

GameObject* BaseEventData::selectedObject() const {
  return eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
}

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().front(); }

void EventSystem::InjectPointerDown(const Vector2& screenPosition, int pointerId) {
  Inject(InjectedEvent::Kind::Down, screenPosition, pointerId);
}

void EventSystem::InjectPointerUp(const Vector2& screenPosition, int pointerId) {
  Inject(InjectedEvent::Kind::Up, screenPosition, pointerId);
}

void EventSystem::InjectPointerMove(const Vector2& screenPosition, int pointerId) {
  Inject(InjectedEvent::Kind::Move, screenPosition, pointerId);
}

void EventSystem::InjectScroll(const Vector2& screenPosition, const Vector2& delta) {
  Inject(InjectedEvent::Kind::Scroll, screenPosition, -1, delta);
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
  if (current() != this) return;
  ProcessInjectedEvents();
  if (current() == this) SendSelectionEvents();
}

void EventSystem::SendSelectionEvents() {
  GameObject* selected = m_selected.Get();
  if (!selected) return;
  BaseEventData data(this);
  ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
  const MoveDirection dir = KeyMove();
  if (dir != MoveDirection::None && (selected = m_selected.Get())) {
    AxisEventData axis(this);
    axis.moveDir = dir;
    axis.moveVector = dir == MoveDirection::Left    ? Vector2(-1.0f, 0.0f)
                      : dir == MoveDirection::Right ? Vector2(1.0f, 0.0f)
                      : dir == MoveDirection::Up    ? Vector2(0.0f, 1.0f)
                                                    : Vector2(0.0f, -1.0f);
    ExecuteEvents::Execute<IMoveHandler>(selected, axis, &IMoveHandler::OnMove);
  }
  if (Input::GetKeyDown(KeyCode::Return) && (selected = m_selected.Get())) {
    BaseEventData submit(this);
    ExecuteEvents::Execute<ISubmitHandler>(selected, submit, &ISubmitHandler::OnSubmit);
  }
  if (Input::GetKeyDown(KeyCode::Escape) && (selected = m_selected.Get())) {
    BaseEventData cancel(this);
    ExecuteEvents::Execute<ICancelHandler>(selected, cancel, &ICancelHandler::OnCancel);
  }
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* eventData) {
  if (m_selecting) return;  // a select or deselect handler asked for another change
  if (selected == m_selected.Get()) return;
  BaseEventData own(this);
  BaseEventData& data = eventData ? *eventData : own;
  m_selecting = true;
  ExecuteEvents::Execute<IDeselectHandler>(m_selected.Get(), data, &IDeselectHandler::OnDeselect);
  m_selected = selected;
  ExecuteEvents::Execute<ISelectHandler>(selected, data, &ISelectHandler::OnSelect);
  m_selecting = false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* p = GetPointer(pointerId);
  return p && p->pointerEnter;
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
  std::vector<InjectedEvent> events;
  events.swap(injected);
  const int frame = Time::FrameCount();
  const Engine* engine = Engine::Current();
  std::erase_if(events, [&](const InjectedEvent& e) { return e.engine != engine || e.frame < frame - 1; });
  // This frame's touches, after the injected pointer events.
  for (const Touch& t : Input::touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        events.push_back({InjectedEvent::Kind::Down, t.position, {}, t.fingerId, frame, engine});
        break;
      case TouchPhase::Moved:
        events.push_back({InjectedEvent::Kind::Move, t.position, {}, t.fingerId, frame, engine});
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        events.push_back({InjectedEvent::Kind::Up, t.position, {}, t.fingerId, frame, engine});
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  if (Input::mouseScrollDelta().SqrMagnitude() > 0.0f) {
    events.push_back({InjectedEvent::Kind::Scroll, Input::mousePosition(), Input::mouseScrollDelta(), -1, frame, engine});
  }
  if (events.empty()) return;
  Canvas::ForceUpdateCanvases();
  for (const InjectedEvent& e : events) {
    HandlePointerEvent(static_cast<int>(e.kind), e.position, e.pointerId, e.scroll);
    if (!isActiveAndEnabled()) break;  // a handler turned the event system off
  }
}

void EventSystem::HandlePointerEvent(int kind, const Vector2& position, int pointerId, const Vector2& scroll) {
  PointerEventData& p = m_pointers.try_emplace(pointerId, this).first->second;
  p.pointerId = pointerId;
  p.button = InputButton::Left;
  p.used = false;
  UpdateRaycast(p, position);
  switch (static_cast<InjectedEvent::Kind>(kind)) {
    case InjectedEvent::Kind::Down:
      PointerDown(p);
      break;
    case InjectedEvent::Kind::Up:
      PointerUp(p);
      break;
    case InjectedEvent::Kind::Move:
      PointerMove(p);
      break;
    case InjectedEvent::Kind::Scroll: {
      EnterAndExit(p, p.pointerCurrentRaycast.gameObject.Get());
      p.scrollDelta = scroll;
      GameObject* handler = ExecuteEvents::GetEventHandler<IScrollHandler>(p.pointerCurrentRaycast.gameObject.Get());
      ExecuteEvents::ExecuteHierarchy<IScrollHandler>(handler, p, &IScrollHandler::OnScroll);
      p.scrollDelta = Vector2::Zero();
      break;
    }
  }
}

void EventSystem::UpdateRaycast(PointerEventData& p, const Vector2& position) {
  p.delta = position - p.position;
  p.position = position;
  std::vector<RaycastResult> results;
  RaycastAll(p, results);
  p.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
}

void EventSystem::EnterAndExit(PointerEventData& p, GameObject* newEnterObject) {
  // Handlers may destroy what they are on, its parents or the new target at
  // once: the chains are taken as handles before any handler runs.
  const Ref<GameObject> newEnter = newEnterObject;
  // Nothing entered before or nothing now: exit everything hovered.
  if (!newEnter || !p.pointerEnter) {
    const std::vector<Ref<GameObject>> hovered = std::move(p.hovered);
    p.hovered.clear();
    for (const Ref<GameObject>& h : hovered) {
      ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), p, &IPointerExitHandler::OnPointerExit);
    }
    if (!newEnter) {
      p.pointerEnter = nullptr;
      return;
    }
  }
  GameObject* oldEnter = p.pointerEnter.Get();
  if (oldEnter == newEnter.Get()) return;
  GameObject* common = CommonRoot(oldEnter, newEnter.Get());
  auto chain = [common](GameObject* from) {
    std::vector<Ref<GameObject>> out;
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->Parent()) {
      if (t->gameObject() == common) break;
      out.emplace_back(t->gameObject());
    }
    return out;
  };
  const std::vector<Ref<GameObject>> exited = chain(oldEnter);
  const std::vector<Ref<GameObject>> entered = chain(newEnter.Get());
  for (const Ref<GameObject>& h : exited) {
    std::erase_if(p.hovered, [&h](const Ref<GameObject>& e) { return e == h || !e; });
    if (GameObject* go = h.Get()) ExecuteEvents::Execute<IPointerExitHandler>(go, p, &IPointerExitHandler::OnPointerExit);
  }
  p.pointerEnter = newEnter;
  for (const Ref<GameObject>& h : entered) {
    GameObject* go = h.Get();
    if (!go) continue;
    p.hovered.push_back(h);
    ExecuteEvents::Execute<IPointerEnterHandler>(go, p, &IPointerEnterHandler::OnPointerEnter);
  }
}

void EventSystem::PointerMove(PointerEventData& p) {
  EnterAndExit(p, p.pointerCurrentRaycast.gameObject.Get());
  Drag(p);
}

void EventSystem::Drag(PointerEventData& p) {
  GameObject* drag = p.pointerDrag.Get();
  if (!drag || !p.IsPointerMoving()) return;
  if (!p.dragging && (!p.useDragThreshold || (p.pressPosition - p.position).SqrMagnitude() >=
                                                  kDragThreshold * kDragThreshold)) {
    ExecuteEvents::Execute<IBeginDragHandler>(drag, p, &IBeginDragHandler::OnBeginDrag);
    p.dragging = true;
  }
  if (!p.dragging) return;
  // Another object took the drag: the press ends here, without a click.
  if (p.pointerPress.Get() != p.pointerDrag.Get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(), p, &IPointerUpHandler::OnPointerUp);
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerClick = nullptr;
  }
  ExecuteEvents::Execute<IDragHandler>(p.pointerDrag.Get(), p, &IDragHandler::OnDrag);
}

void EventSystem::PointerDown(PointerEventData& p) {
  // Handlers may destroy what is under the pointer at once: the hit is read
  // again through its handle after each of them.
  EnterAndExit(p, p.pointerCurrentRaycast.gameObject.Get());
  p.eligibleForClick = true;
  p.delta = Vector2::Zero();
  p.dragging = false;
  p.useDragThreshold = true;
  p.pressPosition = p.position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;
  // A press elsewhere ends the selection unless the pressed object handles selection.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(p.pointerCurrentRaycast.gameObject.Get()) != m_selected.Get()) {
    SetSelectedGameObject(nullptr, &p);
  }
  GameObject* over = p.pointerCurrentRaycast.gameObject.Get();
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, p,
                                                                             &IPointerDownHandler::OnPointerDown);
  over = p.pointerCurrentRaycast.gameObject.Get();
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
  p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  ExecuteEvents::Execute<IInitializePotentialDragHandler>(p.pointerDrag.Get(), p,
                                                          &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::PointerUp(PointerEventData& p) {
  ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(), p, &IPointerUpHandler::OnPointerUp);
  // Read after the release handlers, which may destroy it at once.
  GameObject* over = p.pointerCurrentRaycast.gameObject.Get();
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  GameObject* pressedClick = p.pointerClick.Get();
  if (pressedClick && pressedClick == clickHandler && p.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(pressedClick, p, &IPointerClickHandler::OnPointerClick);
  } else if (p.pointerDrag && p.dragging) {
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(p.pointerCurrentRaycast.gameObject.Get(), p, &IDropHandler::OnDrop);
  }
  p.eligibleForClick = false;
  if (p.pointerPress) p.lastPress = p.pointerPress;
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
  p.pointerClick = nullptr;
  if (p.pointerDrag && p.dragging) {
    ExecuteEvents::Execute<IEndDragHandler>(p.pointerDrag.Get(), p, &IEndDragHandler::OnEndDrag);
  }
  p.dragging = false;
  p.pointerDrag = nullptr;
  // A touch leaves with its finger; the mouse keeps hovering.
  if (p.pointerId >= 0) {
    EnterAndExit(p, nullptr);
  } else {
    EnterAndExit(p, p.pointerCurrentRaycast.gameObject.Get());
  }
}

}  // namespace engine
