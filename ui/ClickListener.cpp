#include "ui/ClickListener.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/Camera.h"
#include "engine/Serializer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "lua/LuaEventMgr.h"
#include "ui/ImageEx.h"
#include "ui/TextEx.h"

namespace Lumora::GameFramework {

using engine::PointerEventData;

namespace {

float Now() { return engine::Time::GameTime(); }

engine::Camera* MainUICamera() {
  const GameData* data = GameConfig::gameData.Get();
  const engine::Canvas* canvas = data ? data->MainUI.Get() : nullptr;
  return canvas ? canvas->worldCamera() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Core: press, release, long press, click, pass-through

void PressListenerCore::Transfer(engine::Serializer& s) {
  UIEventBase::Transfer(s);
  s.Field("isBlockEvent", isBlockEvent);
  s.Field("m_textEx", m_textEx);
  s.Field("m_EventTarget", m_EventTarget);
  s.Field("ForceClickPosition", m_forceClickPosition);
  s.Field("m_fLongPressJudgeTime", m_fLongPressJudgeTime);
  s.Field("m_fLongPressIntervalTime", m_fLongPressIntervalTime);
  s.Field("m_bClickSound", m_bClickSound);
  s.Field("m_clickSoundName", m_clickSoundName);
}

namespace {

// The objects whose listeners are passing an event on right now. Listeners
// that pass to each other (two non-blocking ones over each other, a target
// pointing back) would hand one event round for ever: an object already in
// the chain does not get it again.
std::vector<const engine::GameObject*>& PassChain() {
  static std::vector<const engine::GameObject*> chain;
  return chain;
}

bool InPassChain(const engine::GameObject* go) {
  const auto& chain = PassChain();
  return std::find(chain.begin(), chain.end(), go) != chain.end();
}

struct PassChainEntry {
  explicit PassChainEntry(const engine::GameObject* go) { PassChain().push_back(go); }
  ~PassChainEntry() { PassChain().pop_back(); }
  PassChainEntry(const PassChainEntry&) = delete;
  PassChainEntry& operator=(const PassChainEntry&) = delete;
};

// Raises a callback list of the listener while the listener lives. False
// once one of the callbacks destroyed it at once (alone or with its object):
// its fields are freed then, and the caller returns without touching them.
template <typename List, typename... Args>
bool Raise(const engine::Ref<PressListenerCore>& self, const List& list, Args... args) {
  list.InvokeWhile([&self] { return self.Get() != nullptr; }, args...);
  return self.Get() != nullptr;
}

}  // namespace

template <typename Handler, typename Arg>
bool PressListenerCore::PassEvent(PointerEventData& eventData, void (Handler::*method)(Arg&)) {
  const engine::Ref<PressListenerCore> self(this);
  engine::GameObject* own = gameObject();
  const PassChainEntry entry(own);
  if (!isBlockEvent) {
    if (engine::EventSystem* system = engine::EventSystem::current()) {
      system->RaycastAll(eventData, results);
      for (const engine::RaycastResult& hit : results) {
        engine::GameObject* go = hit.gameObject.Get();
        if (!go || go == own) continue;
        if (!InPassChain(go)) engine::ExecuteEvents::Execute<Handler>(go, eventData, method);
        break;
      }
      if (!self) return false;
    }
  }
  if (engine::GameObject* target = m_EventTarget.Get(); target && !InPassChain(target)) {
    engine::ExecuteEvents::Execute<Handler>(target, eventData, method);
  }
  return self.Get() != nullptr;
}

// Every script call below may destroy the listener: each is followed by a
// check of self, and the event ends quietly where the listener went.

void PressListenerCore::OnPointerDown(PointerEventData& eventData) {
  const engine::Ref<PressListenerCore> self(this);
  m_bIsPointerDown = true;
  m_bIsLongPress = false;
  m_fDownTime = Now();
  if (!Raise(self, onPointerDown, transform(), &eventData)) return;
  PassEvent(eventData, &engine::IPointerDownHandler::OnPointerDown);
}

void PressListenerCore::OnPointerUp(PointerEventData& eventData) {
  const engine::Ref<PressListenerCore> self(this);
  if (m_bIsLongPress && onLongPressUp.Count() > 0 &&
      !Raise(self, onLongPressUp, transform(), Now() - m_fDownTime)) {
    return;
  }
  m_bIsPointerDown = false;
  if (!Raise(self, onPointerUp, transform(), &eventData)) return;
  PassEvent(eventData, &engine::IPointerUpHandler::OnPointerUp);
}

void PressListenerCore::OnPointerClick(PointerEventData& eventData) {
  if (m_bIsLongPress) return;
  if (m_forceClickPosition && (eventData.pressPosition - eventData.position).SqrMagnitude() >= kSamePoint) return;
  const engine::Ref<PressListenerCore> self(this);
  if (!Raise(self, onClick, transform(), &eventData)) return;
  if (TextEx* text = m_textEx.Get(); text && text->supportHyperLink) {
    std::string param;
    engine::Vector2 center;
    engine::Vector2 size;
    if (text->IsClickHyperlinkEx(eventData, true, param, center, size)) {
      LuaEventMgr::Instance().CallFunc(LuaEventDefine::CLICK_TEXT_HYPERLINK, param, eventData.position, center, size);
      if (!self) return;
    }
  }
  if (WantsClickSound()) {
    // The sound stays a setting: nothing is played.
  }
  if (!PassEvent(eventData, &engine::ISubmitHandler::OnSubmit)) return;
  PassEvent(eventData, &engine::IPointerClickHandler::OnPointerClick);
}

void PressListenerCore::Update() {
  if (!m_bIsPointerDown) return;
  const engine::Ref<PressListenerCore> self(this);
  const float now = Now();
  if (!m_bIsLongPress && now - m_fDownTime >= m_fLongPressJudgeTime) {
    m_bIsLongPress = true;
    m_fLastLongEventTime = m_fDownTime;
    if (onLongPressDown.Count() > 0 && !Raise(self, onLongPressDown, transform(), now - m_fDownTime)) return;
  }
  if (!m_bIsLongPress || onPressAndHold.Count() == 0) return;
  if (now - m_fLastLongEventTime >= m_fLongPressIntervalTime) {
    if (!Raise(self, onPressAndHold, transform(), now - m_fLastLongEventTime)) return;
    m_fLastLongEventTime = now;
  }
}

void PressListenerCore::OnDisable() {
  m_bIsPointerDown = false;
  m_bIsLongPress = false;
}

void PressListenerCore::RecordAlphaMask(ImageEx* image) {
  m_ImageMask = image;
  uiCamera = MainUICamera();
}

bool PressListenerCore::AlphaMaskPasses(const engine::Vector2& screenPoint) const {
  const ImageEx* image = m_ImageMask.Get();
  if (!image) return true;
  const engine::Sprite* sprite = image->sprite();
  const engine::Texture2D* texture = sprite ? sprite->texture() : nullptr;
  const engine::RectTransform* rt = image->rectTransform();
  if (!texture || !rt || texture->width() <= 0 || texture->height() <= 0) return true;
  engine::Vector2 local;
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, uiCamera.Get(), local);
  const engine::Vector2 pivot = rt->pivot();
  const engine::Vector2 size = rt->rect().Size();
  if (size.x == 0.0f || size.y == 0.0f) return true;
  const engine::Rect& r = sprite->textureRect();
  const float u = (r.XMin() + (pivot.x + local.x / size.x) * r.width) / static_cast<float>(texture->width());
  const float v = (r.YMin() + (pivot.y + local.y / size.y) * r.height) / static_cast<float>(texture->height());
  return texture->GetPixelBilinear(u, v).a > 0.1f;
}

// ---------------------------------------------------------------------------
// ClickListener

void ClickListener::OnBeginDrag(PointerEventData& eventData) {
  if (!Raise(engine::Ref<PressListenerCore>(this), onBeginDrag, transform(), &eventData)) return;
  PassEvent(eventData, &engine::IBeginDragHandler::OnBeginDrag);
}

void ClickListener::OnDrag(PointerEventData& eventData) {
  if (!Raise(engine::Ref<PressListenerCore>(this), onDrag, transform(), &eventData)) return;
  PassEvent(eventData, &engine::IDragHandler::OnDrag);
}

void ClickListener::OnEndDrag(PointerEventData& eventData) {
  if (!Raise(engine::Ref<PressListenerCore>(this), onEndDrag, transform(), &eventData)) return;
  PassEvent(eventData, &engine::IEndDragHandler::OnEndDrag);
}

namespace {

// The static operations of both listeners, by listener type.
template <typename T>
struct Ops {
  static void AddClick(const engine::Component* c, UIEventBase::BaseEventDelegate f, bool posForce) {
    if (T* l = UIEventBase::Get<T>(c)) {
      l->onClick.Add(std::move(f));
      l->SetForceClickPosition(posForce);
    }
  }
  template <auto Field>
  static void Add(const engine::Component* c, UIEventBase::BaseEventDelegate f) {
    if (T* l = UIEventBase::Get<T>(c)) (l->*Field).Add(std::move(f));
  }
  template <auto Field>
  static void Remove(const engine::Component* c, const UIEventBase::BaseEventDelegate& f) {
    if (T* l = UIEventBase::Get<T>(c)) (l->*Field).Remove(f);
  }
  template <auto Field>
  static void AddLong(const engine::Component* c, UIEventBase::LongPressHandler f, float time) {
    if (T* l = UIEventBase::Get<T>(c)) {
      (l->*Field).Add(std::move(f));
      l->m_fLongPressJudgeTime = time;
      l->m_fLongPressIntervalTime = time;
    }
  }
  static void SetLongPressTime(const engine::Component* c, float time, float interval) {
    if (T* l = UIEventBase::Get<T>(c)) {
      l->m_fLongPressJudgeTime = time;
      l->m_fLongPressIntervalTime = interval;
    }
  }
  static void AddEventTarget(const engine::Component* c, const engine::Component* target) {
    if (T* l = UIEventBase::Get<T>(c)) l->m_EventTarget = target ? target->gameObject() : nullptr;
  }
  static void SetIsBlockEvent(const engine::Component* c, bool value) {
    if (T* l = UIEventBase::Get<T>(c)) l->isBlockEvent = value;
  }
  static void AddAlphaMask(ImageEx* image) {
    if (T* l = UIEventBase::Get<T>(image)) l->RecordAlphaMask(image);
  }
  static T* ClearCore(const engine::Component* c) {
    T* l = UIEventBase::Get<T>(c);
    if (!l) return nullptr;
    l->onClick.Clear();
    l->onDoubleClick.Clear();
    l->onPointerDown.Clear();
    l->onPointerUp.Clear();
    l->onPressAndHold.Clear();
    l->onLongPressDown.Clear();
    l->onLongPressUp.Clear();
    return l;
  }
};

using CL = Ops<ClickListener>;
using OCL = Ops<OnlyClickListener>;

}  // namespace

void ClickListener::AddClick(const engine::Component* c, BaseEventDelegate f, bool posForce) {
  CL::AddClick(c, std::move(f), posForce);
}
void ClickListener::AddPointerDown(const engine::Component* c, BaseEventDelegate f) {
  CL::Add<&ClickListener::onPointerDown>(c, std::move(f));
}
void ClickListener::AddPointerUp(const engine::Component* c, BaseEventDelegate f) {
  CL::Add<&ClickListener::onPointerUp>(c, std::move(f));
}
void ClickListener::AddDrag(const engine::Component* c, BaseEventDelegate f) {
  CL::Add<&ClickListener::onDrag>(c, std::move(f));
}
void ClickListener::AddBeginDrag(const engine::Component* c, BaseEventDelegate f) {
  CL::Add<&ClickListener::onBeginDrag>(c, std::move(f));
}
void ClickListener::AddEndDrag(const engine::Component* c, BaseEventDelegate f) {
  CL::Add<&ClickListener::onEndDrag>(c, std::move(f));
}
void ClickListener::AddPressAndHold(const engine::Component* c, LongPressHandler f, float time) {
  CL::AddLong<&ClickListener::onPressAndHold>(c, std::move(f), time);
}
void ClickListener::AddLongPressDown(const engine::Component* c, LongPressHandler f, float time) {
  CL::AddLong<&ClickListener::onLongPressDown>(c, std::move(f), time);
}
void ClickListener::AddLongPressUp(const engine::Component* c, LongPressHandler f, float time) {
  CL::AddLong<&ClickListener::onLongPressUp>(c, std::move(f), time);
}
void ClickListener::SetLongPressTime(const engine::Component* c, float time, float interval) {
  CL::SetLongPressTime(c, time, interval);
}
void ClickListener::RemoveClick(const engine::Component* c, const BaseEventDelegate& f) {
  CL::Remove<&ClickListener::onClick>(c, f);
}
void ClickListener::RemovePointerDown(const engine::Component* c, const BaseEventDelegate& f) {
  CL::Remove<&ClickListener::onPointerDown>(c, f);
}
void ClickListener::RemovePointerUp(const engine::Component* c, const BaseEventDelegate& f) {
  CL::Remove<&ClickListener::onPointerUp>(c, f);
}
void ClickListener::AddEventTarget(const engine::Component* c, const engine::Component* target) {
  CL::AddEventTarget(c, target);
}
void ClickListener::RemoveEventTarget(const engine::Component* c) {
  if (ClickListener* l = Get<ClickListener>(c)) l->m_EventTarget = nullptr;
}
void ClickListener::SetIsBlockEvent(const engine::Component* c, bool value) { CL::SetIsBlockEvent(c, value); }
void ClickListener::AddAlphaMask(ImageEx* image) { CL::AddAlphaMask(image); }
void ClickListener::RemoveAll(const engine::Component* c) {
  ClickListener* l = CL::ClearCore(c);
  if (!l) return;
  l->onDrag.Clear();
  l->onBeginDrag.Clear();
  l->onEndDrag.Clear();
  engine::Object::Destroy(l);
}

void OnlyClickListener::AddClick(const engine::Component* c, BaseEventDelegate f, bool posForce) {
  OCL::AddClick(c, std::move(f), posForce);
}
void OnlyClickListener::AddPointerDown(const engine::Component* c, BaseEventDelegate f) {
  OCL::Add<&OnlyClickListener::onPointerDown>(c, std::move(f));
}
void OnlyClickListener::AddPointerUp(const engine::Component* c, BaseEventDelegate f) {
  OCL::Add<&OnlyClickListener::onPointerUp>(c, std::move(f));
}
void OnlyClickListener::AddPressAndHold(const engine::Component* c, LongPressHandler f, float time) {
  OCL::AddLong<&OnlyClickListener::onPressAndHold>(c, std::move(f), time);
}
void OnlyClickListener::AddLongPressDown(const engine::Component* c, LongPressHandler f, float time) {
  OCL::AddLong<&OnlyClickListener::onLongPressDown>(c, std::move(f), time);
}
void OnlyClickListener::AddLongPressUp(const engine::Component* c, LongPressHandler f, float time) {
  OCL::AddLong<&OnlyClickListener::onLongPressUp>(c, std::move(f), time);
}
void OnlyClickListener::SetLongPressTime(const engine::Component* c, float time, float interval) {
  OCL::SetLongPressTime(c, time, interval);
}
void OnlyClickListener::RemoveClick(const engine::Component* c, const BaseEventDelegate& f) {
  OCL::Remove<&OnlyClickListener::onClick>(c, f);
}
void OnlyClickListener::RemovePointerDown(const engine::Component* c, const BaseEventDelegate& f) {
  OCL::Remove<&OnlyClickListener::onPointerDown>(c, f);
}
void OnlyClickListener::RemovePointerUp(const engine::Component* c, const BaseEventDelegate& f) {
  OCL::Remove<&OnlyClickListener::onPointerUp>(c, f);
}
void OnlyClickListener::AddEventTarget(const engine::Component* c, const engine::Component* target) {
  OCL::AddEventTarget(c, target);
}
void OnlyClickListener::SetIsBlockEvent(const engine::Component* c, bool value) { OCL::SetIsBlockEvent(c, value); }
void OnlyClickListener::AddAlphaMask(ImageEx* image) { OCL::AddAlphaMask(image); }
void OnlyClickListener::RemoveAll(const engine::Component* c) {
  if (OnlyClickListener* l = OCL::ClearCore(c)) engine::Object::Destroy(l);
}

}  // namespace Lumora::GameFramework
