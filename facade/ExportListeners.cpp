// Exported pointer listeners: UIEventBase, ClickListener, OnlyClickListener,
// EventTriggerListener (its 42 operations in both forms), WeakGuideListener,
// ClickListener2D, ClickListener3D, the scroll view with EventsScrollRect,
// the 2D and 3D physics, and ButtonLong,
// with the delegates BaseEventDelegate, LongPressHandler and
// EventTriggerListener.VoidDelegate.
#include <functional>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/ui/EventData.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"
#include "ui/ButtonLong.h"
#include "ui/ClickListener.h"
#include "ui/ClickListener2D.h"
#include "ui/EventTriggerListener.h"
#include "ui/EventsScrollRect.h"
#include "ui/ImageEx.h"
#include "ui/TextEx.h"
#include "ui/UIDragEventPass.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

using ETL = EventTriggerListener;

constexpr float kUnlimited = std::numeric_limits<float>::infinity();

bool ForceClickOf(const PressListenerCore& l) { return l.ForceClickPosition(); }
void SetForceClickOf(PressListenerCore& l, bool v) { l.SetForceClickPosition(v); }

// The scene-object and component forms of one kind's Add, Remove and Clear.
template <ETL::Field F>
void AddOn(engine::GameObject* go, ETL::VoidDelegate f) {
  ETL::Add<F>(go, std::move(f));
}
template <ETL::Field F>
void AddOnComponent(engine::Component* c, ETL::VoidDelegate f) {
  ETL::Add<F>(c ? c->gameObject() : nullptr, std::move(f));
}
template <ETL::Field F>
void RemoveOn(engine::GameObject* go, ETL::VoidDelegate f) {
  ETL::Remove<F>(go, f);
}
template <ETL::Field F>
void RemoveOnComponent(engine::Component* c, ETL::VoidDelegate f) {
  ETL::Remove<F>(c ? c->gameObject() : nullptr, f);
}
template <ETL::Field F>
void ClearOn(engine::GameObject* go) {
  ETL::Clear<F>(go);
}
template <ETL::Field F>
void ClearOnComponent(engine::Component* c) {
  ETL::Clear<F>(c ? c->gameObject() : nullptr);
}

ETL* GetOn(engine::GameObject* go) { return ETL::Get(go); }
ETL* GetOnComponent(engine::Component* c) { return ETL::Get(c); }

template <ETL::Field F, typename C>
void Kind(C& c, const std::string& kind, const std::string& field) {
  c.template Method<&AddOn<F>>("Add" + kind)
      .template Method<&AddOnComponent<F>>("Add" + kind)
      .template Method<&RemoveOn<F>>("Remove" + kind)
      .template Method<&RemoveOnComponent<F>>("Remove" + kind)
      .template Method<&ClearOn<F>>("Clear" + kind)
      .template Method<&ClearOnComponent<F>>("Clear" + kind)
      .template Event<F>(field);
}

template <typename C, typename L>
void CoreMembers(C& c) {
  c.template Field<&L::isBlockEvent>("isBlockEvent")
      .template Field<&L::m_textEx>("m_textEx")
      .template Event<&L::onClick>("onClick")
      .template Event<&L::onDoubleClick>("onDoubleClick")
      .template Event<&L::onPointerDown>("onPointerDown")
      .template Event<&L::onPointerUp>("onPointerUp")
      .template Event<&L::onPressAndHold>("onPressAndHold")
      .template Event<&L::onLongPressDown>("onLongPressDown")
      .template Event<&L::onLongPressUp>("onLongPressUp")
      .template Property<&ForceClickOf, &SetForceClickOf>("ForceClickPosition")
      .template Method<&L::OnPointerDown>("OnPointerDown")
      .template Method<&L::OnPointerUp>("OnPointerUp")
      .template Method<&L::OnPointerClick>("OnPointerClick")
      .template Method<&L::AddClick>("AddClick")
      .template Method<&L::AddPointerDown>("AddPointerDown")
      .template Method<&L::AddPointerUp>("AddPointerUp")
      .template Method<&L::AddPressAndHold>("AddPressAndHold")
      .template Method<&L::AddLongPressDown>("AddLongPressDown")
      .template Method<&L::AddLongPressUp>("AddLongPressUp")
      .template Method<&L::SetLongPressTime>("SetLongPressTime")
      .template Method<&L::RemoveClick>("RemoveClick")
      .template Method<&L::RemovePointerDown>("RemovePointerDown")
      .template Method<&L::RemovePointerUp>("RemovePointerUp")
      .template Method<&L::AddEventTarget>("AddEventTarget")
      .template Method<&L::SetIsBlockEvent>("SetIsBlockEvent")
      .template Method<&L::AddAlphaMask>("AddAlphaMask")
      .template Method<&L::RemoveAll>("RemoveAll");
}

template <typename C, typename L>
void TouchMembers(C& c) {
  c.template StaticGetter<&L::Instance>("Instance")
      .template Method<&L::AddClick>("AddClick")
      .template Method<&L::AddPressDown>("AddPressDown")
      .template Method<&L::AddPressUp>("AddPressUp")
      .template Method<&L::RemoveClick>("RemoveClick")
      .template Method<&L::RemovePressDown>("RemovePressDown")
      .template Method<&L::RemovePressUp>("RemovePressUp")
      .template Method<&L::IsPointerOverGameObject>("IsPointerOverGameObject");
}

}  // namespace

void ExportListeners(BinderTable& b) {
  b.Delegate<void(engine::Transform*, engine::PointerEventData*)>("BaseEventDelegate");
  b.Delegate<void(engine::Transform*, float)>("LongPressHandler");
  b.Delegate<void(engine::GameObject*, engine::Vector2)>("EventDelegate");
  b.Delegate<void(engine::GameObject*, engine::BaseEventData*)>("EventTriggerListener.VoidDelegate");

  b.Class<UIEventBase>("UIEventBase", [](auto&) {});

  b.Class<ClickListener>("ClickListener", [](auto& c) {
    CoreMembers<decltype(c), ClickListener>(c);
    c.template Event<&ClickListener::onDrag>("onDrag")
        .template Event<&ClickListener::onBeginDrag>("onBeginDrag")
        .template Event<&ClickListener::onEndDrag>("onEndDrag")
        .template Method<&ClickListener::OnBeginDrag>("OnBeginDrag")
        .template Method<&ClickListener::OnDrag>("OnDrag")
        .template Method<&ClickListener::OnEndDrag>("OnEndDrag")
        .template Method<&ClickListener::AddDrag>("AddDrag")
        .template Method<&ClickListener::AddBeginDrag>("AddBeginDrag")
        .template Method<&ClickListener::AddEndDrag>("AddEndDrag")
        .template Method<&ClickListener::RemoveEventTarget>("RemoveEventTarget");
  });

  b.Class<OnlyClickListener>("OnlyClickListener", [](auto& c) { CoreMembers<decltype(c), OnlyClickListener>(c); });

  b.Class<EventTriggerListener>("EventTriggerListener", [](auto& c) {
    c.template Method<&GetOn>("Get").template Method<&GetOnComponent>("Get");
    Kind<&ETL::onClick>(c, "Click", "onClick");
    Kind<&ETL::onPointClick>(c, "PointClick", "onPointClick");
    Kind<&ETL::onDown>(c, "Down", "onDown");
    Kind<&ETL::onUp>(c, "Up", "onUp");
    Kind<&ETL::onEnter>(c, "Enter", "onEnter");
    Kind<&ETL::onExit>(c, "Exit", "onExit");
    Kind<&ETL::onMove>(c, "Move", "onMove");
    Kind<&ETL::onBeginDrag>(c, "BeginDrag", "onBeginDrag");
    Kind<&ETL::onDrag>(c, "Drag", "onDrag");
    Kind<&ETL::onEndDrag>(c, "EndDrag", "onEndDrag");
    Kind<&ETL::onDrop>(c, "Drop", "onDrop");
    Kind<&ETL::onSelect>(c, "Select", "onSelect");
    Kind<&ETL::onDeselect>(c, "Deselect", "onDeselect");
    Kind<&ETL::onUpdateSelect>(c, "UpdateSelect", "onUpdateSelect");
    c.template Field<&ETL::_clickPoint>("_clickPoint")
        .template Method<&ETL::OnPointerClick>("OnPointerClick")
        .template Method<&ETL::OnPointerDown>("OnPointerDown")
        .template Method<&ETL::OnPointerUp>("OnPointerUp")
        .template Method<&ETL::OnPointerEnter>("OnPointerEnter")
        .template Method<&ETL::OnPointerExit>("OnPointerExit")
        .template Method<&ETL::OnBeginDrag>("OnBeginDrag")
        .template Method<&ETL::OnDrag>("OnDrag")
        .template Method<&ETL::OnEndDrag>("OnEndDrag")
        .template Method<&ETL::OnDrop>("OnDrop");
  });

  b.Class<WeakGuideListener>("WeakGuideListener", [](auto& c) {
    c.template Method<&WeakGuideListener::SetEnable>("SetEnable")
        .template Method<&WeakGuideListener::SetOnTouch>("SetOnTouch")
        .template Method<&WeakGuideListener::SetTarget>("SetTarget")
        .template Method<&WeakGuideListener::SetTargetNull>("SetTargetNull")
        .template Field<&WeakGuideListener::OnTouchDown>("OnTouchDown")
        .template Field<&WeakGuideListener::Target>("Target");
  });

  b.Class<ClickListener2D>("ClickListener2D", [](auto& c) { TouchMembers<decltype(c), ClickListener2D>(c); });
  b.Class<ClickListener3D>("ClickListener3D", [](auto& c) {
    TouchMembers<decltype(c), ClickListener3D>(c);
    c.template Method<&ClickListener3D::RemoveAll>("RemoveAll")
        .template Field<&ClickListener3D::mClickLimitDis>("mClickLimitDis");
  });

  // The hits cross as tables; Physics.Raycast answers (hit anything, the hit).
  b.Class<engine::Physics2D>("engine.Physics2D", [](auto& c) {
    c.template Method<&engine::Physics2D::OverlapPoint>("OverlapPoint", cobalt::lua::Defaults(engine::Physics2D::DefaultRaycastLayers))
        .template Method<&engine::Physics2D::Raycast>(
            "Raycast", cobalt::lua::Defaults(kUnlimited, engine::Physics2D::DefaultRaycastLayers));
  });
  b.Class<engine::Physics>("engine.Physics", [](auto& c) {
    c.template Method<&engine::Physics::Raycast>("Raycast",
                                                 cobalt::lua::Defaults(kUnlimited, engine::Physics::DefaultRaycastLayers));
  });
  b.Class<engine::Collider>("engine.Collider", [](auto& c) { c.template Field<&engine::Collider::center>("center"); });

  b.Class<engine::ScrollRect>("engine.UI.ScrollRect", [](auto& c) {
    using S = engine::ScrollRect;
    c.template Property<&S::content, &S::SetContent>("content")
        .template Property<&S::viewRect, &S::SetViewport>("viewport")
        .template Field<&S::horizontal>("horizontal")
        .template Field<&S::vertical>("vertical")
        .template Field<&S::elasticity>("elasticity")
        .template Field<&S::inertia>("inertia")
        .template Field<&S::decelerationRate>("decelerationRate")
        .template Field<&S::scrollSensitivity>("scrollSensitivity")
        .template Property<&S::velocity, &S::SetVelocity>("velocity")
        .template Property<&S::normalizedPosition, &S::SetNormalizedPosition>("normalizedPosition")
        .template Method<&S::StopMovement>("StopMovement")
        .template Getter<[](S& s) { return &s.onValueChanged(); }>("onValueChanged");
  });
  b.Class<EventsScrollRect>("EventsScrollRect", [](auto& c) {
    c.template Field<&EventsScrollRect::onDragBegin>("onDragBegin")
        .template Field<&EventsScrollRect::onDrag>("onDrag")
        .template Field<&EventsScrollRect::onDragEnd>("onDragEnd")
        .template Field<&EventsScrollRect::onDragInitializePotential>("onDragInitializePotential")
        .template Field<&EventsScrollRect::onScroll>("onScroll")
        .template Method<&EventsScrollRect::OnBeginDrag>("OnBeginDrag")
        .template Method<&EventsScrollRect::OnDrag>("OnDrag")
        .template Method<&EventsScrollRect::OnEndDrag>("OnEndDrag")
        .template Method<&EventsScrollRect::OnInitializePotentialDrag>("OnInitializePotentialDrag")
        .template Method<&EventsScrollRect::OnScroll>("OnScroll");
  });

  b.Class<ButtonLong>("ButtonLong", [](auto& c) {
    c.template Field<&ButtonLong::m_number>("m_number")
        .template Field<&ButtonLong::m_curve>("m_curve")
        .template Method<&ButtonLong::AddLongListener>("AddLongListener")
        .template Method<&ButtonLong::AddLongEndListener>("AddLongEndListener")
        .template Method<&ButtonLong::OnPointerDown>("OnPointerDown")
        .template Method<&ButtonLong::OnPointerClick>("OnPointerClick")
        .template Method<&ButtonLong::OnPointerExit>("OnPointerExit");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
