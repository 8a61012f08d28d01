/*
 * Looks up callbacks by object and drives them from touch 0, once per frame, for the 2D and 3D
 * listeners. Each Update drops touches over UI and phases other than Began and Ended, converts the
 * touch to a world point, picks a collider and passes both to TouchRegistrations::Call. A press
 * stores its object in mPressDownTarget, and the release reads that field for the press-up
 * callback and then clears it. On release the click comes before the press-up.
 */
#include "ui/ClickListener2D.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/ui/EventSystem.h"

namespace Lumora::GameFramework {

using engine::TouchPhase;

void TouchRegistrations::Add(engine::GameObject* go, UIEventBase::EventDelegate f) {
  // Empty callbacks are refused here, so Call can invoke whatever Find returns without testing it.
  if (!go || !f || Find(go)) return;
  m_entries.emplace_back(go, std::move(f));
}

void TouchRegistrations::Remove(const engine::GameObject* go) {
  // Entries whose object is gone are dropped on the same pass, whichever object was asked for.
  std::erase_if(m_entries, [go](const auto& e) { return !e.first || e.first.Get() == go; });
}

const UIEventBase::EventDelegate* TouchRegistrations::Find(const engine::GameObject* go) const {
  // A destroyed object's reference yields null, so a null argument would otherwise match a dead
  // entry.
  if (!go) return nullptr;
  for (const auto& [ref, f] : m_entries) {
    // Points into m_entries, so it is valid only until the next Add or Remove.
    if (ref.Get() == go) return &f;
  }
  return nullptr;
}

void TouchRegistrations::Call(engine::GameObject* go, const engine::Vector2& point) const {
  const UIEventBase::EventDelegate* found = Find(go);
  if (!found) return;
  // Copies: the callback may remove itself, and destroy the object before it throws.
  const UIEventBase::EventDelegate f = *found;
  const std::string name = go->Name();
  // Only exceptions derived from std::exception stop here; others pass on to the caller.
  try {
    f(go, point);
  } catch (const std::exception& e) {
    engine::Logger::Write(engine::LogType::Exception, fmt::format("touch callback on '{}': {}", name, e.what()), {},
                          name);
  }
}

bool IsPointerOverUI() {
  engine::EventSystem* system = engine::EventSystem::current();
  if (!system) {
    engine::Debug::LogError("EventSystem.current == null");
    return false;
  }
  engine::PointerEventData data(system);
  data.position = engine::Input::mousePosition();
  data.pressPosition = data.position;
  std::vector<engine::RaycastResult> results;
  system->RaycastAll(data, results);
  return !results.empty();
}

namespace {

engine::Vector2 WorldPoint(const engine::Camera* camera, const engine::Vector2& screen) {
  // With no camera, callbacks receive screen coordinates instead of world ones.
  if (!camera) return screen;
  const engine::Vector3 w = camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0.0f));
  return engine::Vector2(w.x, w.y);
}

}  // namespace

void ClickListener2D::Update() {
  if (!IsInstance()) return;
  engine::EventSystem* system = engine::EventSystem::current();
  if (!system || engine::Input::touchCount() == 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  if (system->IsPointerOverGameObject(touch.fingerId)) return;
  const bool began = touch.phase == TouchPhase::Began;
  const bool ended = touch.phase == TouchPhase::Ended;
  if (!began && !ended) return;
  const engine::Vector2 point = WorldPoint(m_Camera.Get(), touch.position);
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast(point, engine::Vector2::Zero());
  const engine::Ref<ClickListener2D> self(this);
  if (hit) {
    engine::GameObject* go = hit.collider->gameObject();
    if (began && onPressDownEvents.Find(go)) {
      // Set before the call because the callback may destroy this listener. Nothing after the call
      // touches a member, since ended is false in this frame.
      mPressDownTarget = go;
      onPressDownEvents.Call(go, point);
    } else if (ended && mPressDownTarget.Get() == go) {
      onClickEvents.Call(go, point);
      if (!self) return;
    }
  }
  // Runs even when the release hit another collider or none, so the pressed object still gets its
  // press-up.
  if (ended && mPressDownTarget) {
    engine::GameObject* target = mPressDownTarget.Get();
    onPressUpEvents.Call(target, point);
    if (self) mPressDownTarget = nullptr;
  }
}

void ClickListener3D::RemoveAll(engine::GameObject* go) {
  if (ClickListener3D* i = Instance()) {
    i->onClickEvents.Remove(go);
    i->onPressDownEvents.Remove(go);
    i->onPressUpEvents.Remove(go);
  }
}

void ClickListener3D::Update() {
  if (!IsInstance() || engine::Input::touchCount() == 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  engine::EventSystem* system = engine::EventSystem::current();
  // Without an event system this listener carries on, whereas the 2D one stops.
  if (system && system->IsPointerOverGameObject(-1)) return;
  const bool began = touch.phase == TouchPhase::Began;
  const bool ended = touch.phase == TouchPhase::Ended;
  if (!began && !ended) return;
  const engine::Vector2 point = WorldPoint(m_Camera.Get(), touch.position);
  // Recorded before the ray is cast, so a press that hits nothing still sets the start for the
  // distance test.
  if (began) mPressDownPos = point;
  const engine::Camera* camera = m_Camera.Get();
  if (!camera) return;
  const engine::Vector2 mouse = engine::Input::mousePosition();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Vector3(mouse.x, mouse.y, 0.0f)), hit)) return;
  const engine::Ref<ClickListener3D> self(this);
  if (hit.collider) {
    engine::GameObject* go = hit.collider->gameObject();
    if (began && onPressDownEvents.Find(go)) {
      mPressDownTarget = go;
      onPressDownEvents.Call(go, point);
    } else if (ended && engine::Vector2::Distance(mPressDownPos, point) < mClickLimitDis) {
      onClickEvents.Call(go, point);
      if (!self) return;
    }
  }
  if (ended && mPressDownTarget) {
    engine::GameObject* target = mPressDownTarget.Get();
    onPressUpEvents.Call(target, point);
    if (self) mPressDownTarget = nullptr;
  }
}

}  // namespace Lumora::GameFramework
