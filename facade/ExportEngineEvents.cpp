// Exported types of the engine's event-system, events and networking
// modules: the event system and pointer events, the generic UI events with
// their actions, and web requests.
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/WebRequest.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UIEvent.h"
#include "facade/Exports.h"
#include "facade/ScriptUrl.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using cobalt::lua::NativeBaseOf;
using cobalt::lua::Defaults;
using namespace engine;

namespace {

// The members of a UIEvent instance. AddListener answers the id that
// RemoveListener takes.
template <typename... A>
void AddUIEvent(BinderTable& b, std::string fullName) {
  using Ev = UIEvent<A...>;
  b.Class<Ev>(std::move(fullName), [](auto& c) {
    c.template Constructor<>()
        .template Method<&Ev::AddListener>("AddListener")
        .template Method<&Ev::RemoveListener>("RemoveListener")
        .template Method<&Ev::RemoveAllListeners>("RemoveAllListeners")
        .template Method<&Ev::GetListenerCount>("GetListenerCount")
        .template Method<&Ev::Invoke>("Invoke");
  });
}

}  // namespace

void ExportEngineEvents(BinderTable& b) {
  b.Class<EventSystem>("engine.EventSystems.EventSystem", [](auto& c) {
    c.template StaticGetter<&EventSystem::current>("current")
        .template Method<&EventSystem::InjectPointerDown>("InjectPointerDown", Defaults(-1))
        .template Method<&EventSystem::InjectPointerUp>("InjectPointerUp", Defaults(-1))
        .template Method<&EventSystem::InjectClick>("InjectClick", Defaults(-1))
        .template Method<&EventSystem::InjectPointerMove>("InjectPointerMove", Defaults(-1))
        .template Method<&EventSystem::InjectScroll>("InjectScroll")
        .template Method<&EventSystem::IsPointerOverGameObject>("IsPointerOverGameObject", Defaults(-1))
        .template Getter<&EventSystem::currentSelectedGameObject>("currentSelectedGameObject")
        .template Method<&EventSystem::RaycastAll>("RaycastAll")
        .template Method<&EventSystem::GetPointer>("GetPointer");
  });

  // Handlers that take the base type still hand scripts the pointer event
  // they were given, as its own class.
  b.Class<BaseEventData>("engine.EventSystems.BaseEventData", NativeBaseOf<AbstractEventData>{}, [](auto& c) {
    c.template Field<&BaseEventData::used>("used")
        .template Getter<&BaseEventData::selectedObject>("selectedObject")
        .template Method<&BaseEventData::Use>("Use")
        .template Method<&BaseEventData::Reset>("Reset");
  });

  b.Class<PointerEventData>("engine.EventSystems.PointerEventData", NativeBaseOf<BaseEventData>{}, [](auto& c) {
    c.template Field<&PointerEventData::pointerId>("pointerId")
        .template Field<&PointerEventData::button>("button")
        .template Field<&PointerEventData::position>("position")
        .template Field<&PointerEventData::delta>("delta")
        .template Field<&PointerEventData::pressPosition>("pressPosition")
        .template Field<&PointerEventData::pointerCurrentRaycast>("pointerCurrentRaycast")
        .template Field<&PointerEventData::pointerPressRaycast>("pointerPressRaycast")
        .template Field<&PointerEventData::rawPointerPress>("rawPointerPress")
        .template Field<&PointerEventData::pointerPress>("pointerPress")
        .template Field<&PointerEventData::pointerClick>("pointerClick")
        .template Field<&PointerEventData::lastPress>("lastPress")
        .template Field<&PointerEventData::pointerDrag>("pointerDrag")
        .template Field<&PointerEventData::pointerEnter>("pointerEnter")
        .template Field<&PointerEventData::hovered>("hovered")
        .template Field<&PointerEventData::eligibleForClick>("eligibleForClick")
        .template Field<&PointerEventData::clickCount>("clickCount")
        .template Field<&PointerEventData::clickTime>("clickTime")
        .template Field<&PointerEventData::dragging>("dragging")
        .template Field<&PointerEventData::useDragThreshold>("useDragThreshold")
        .template Field<&PointerEventData::scrollDelta>("scrollDelta")
        .template Method<&PointerEventData::IsPointerMoving>("IsPointerMoving")
        .template Getter<&PointerEventData::pressEventCamera>("pressEventCamera")
        .template Getter<&PointerEventData::enterEventCamera>("enterEventCamera");
  });

  b.ValueClass<RaycastResult>("engine.EventSystems.RaycastResult", [](auto& c) {
    c.template Field<&RaycastResult::gameObject>("gameObject")
        .template Field<&RaycastResult::module>("module")
        .template Field<&RaycastResult::distance>("distance")
        .template Field<&RaycastResult::index>("index")
        .template Field<&RaycastResult::depth>("depth")
        .template Field<&RaycastResult::sortingOrder>("sortingOrder")
        .template Field<&RaycastResult::screenPosition>("screenPosition")
        .template Field<&RaycastResult::worldPosition>("worldPosition")
        .template Getter<&RaycastResult::isValid>("isValid");
  });

  // ---- events: the instances that exist natively, and their actions
  AddUIEvent<>(b, "engine.Events.UIEvent");
  AddUIEvent<Vector2>(b, "engine.Events.UIEvent_engine_Vector2");
  AddUIEvent<int>(b, "engine.Events.UIEvent_int");
  AddUIEvent<float>(b, "engine.Events.UIEvent_float");
  AddUIEvent<bool>(b, "engine.Events.UIEvent_bool");
  AddUIEvent<std::string>(b, "engine.Events.UIEvent_string");
  AddUIEvent<std::string, std::string>(b, "engine.Events.UIEvent_string_string");
  AddUIEvent<std::string, std::string, std::string>(b, "engine.Events.UIEvent_string_string_string");
  AddUIEvent<std::string, int, std::string>(b, "engine.Events.UIEvent_string_int_string");
  AddUIEvent<bool, std::string>(b, "engine.Events.UIEvent_bool_string");

  b.Delegate<void()>("engine.Events.UIAction");
  b.Delegate<void(Vector2)>("engine.Events.UIAction_engine_Vector2");
  b.Delegate<void(int)>("engine.Events.UIAction_int");
  b.Delegate<void(float)>("engine.Events.UIAction_float");
  b.Delegate<void(bool)>("engine.Events.UIAction_bool");
  b.Delegate<void(std::string)>("engine.Events.UIAction_string");
  b.Delegate<void(std::string, std::string)>("engine.Events.UIAction_string_string");
  b.Delegate<void(std::string, std::string, std::string)>("engine.Events.UIAction_string_string_string");
  b.Delegate<void(std::string, int, std::string)>("engine.Events.UIAction_string_int_string");
  b.Delegate<void(bool, std::string)>("engine.Events.UIAction_bool_string");
  b.Delegate<void(int, int)>("engine.Events.UIAction_int_int");
  b.Delegate<void(const PointerEventData&)>("engine.Events.UIAction_engine_EventSystems_PointerEventData");
  b.Delegate<void(SpriteRenderer*)>("engine.Events.UIAction_engine_SpriteRenderer");

  // ---- networking
  b.Class<WebRequest>("engine.Networking.WebRequest", [](auto& c) {
    c.template Method<[](const ScriptUrl& url) {
       return std::shared_ptr<WebRequest>(WebRequest::Get(url.str()));
     }>("Get")
        .template Property<&WebRequest::Timeout, &WebRequest::SetTimeout>("timeout")
        .template Method<&WebRequest::SendWebRequest>("SendWebRequest")
        .template Getter<&WebRequest::IsDone>("isDone")
        .template Getter<&WebRequest::DownloadProgress>("downloadProgress")
        .template Getter<&WebRequest::Error>("error")
        .template Getter<&WebRequest::ResponseCode>("responseCode")
        .template Getter<&WebRequest::Data>("data")
        .template Getter<&WebRequest::Text>("text")
        .template Getter<&WebRequest::Url>("url")
        .template Method<&WebRequest::Abort>("Abort")
        .template Method<&WebRequest::Dispose>("Dispose");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
