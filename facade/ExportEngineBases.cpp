// The engine's base types that scripts read through their derived kinds:
// textures, maskable graphics, the event system's bases (event data, UI
// behaviours, raycasters, the event trigger) and the scroll view's event.
#include "engine/Camera.h"
#include "engine/Texture.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"
#include "facade/ExportLateAreas.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using cobalt::lua::NativeBaseOf;
using namespace engine;

void ExportEngineBases(BinderTable& b) {
  // What a 2D texture and a render texture share.
  b.Class<Texture>("engine.Texture", [](auto& c) {
    c.template Getter<&Texture::width>("width").template Getter<&Texture::height>("height");
  });

  b.Class<MaskableGraphic>("engine.UI.MaskableGraphic", [](auto& c) {
    c.template Field<&MaskableGraphic::maskable>("maskable")
        .template Getter<&MaskableGraphic::maskMaterial>("maskMaterial")
        .template Method<&MaskableGraphic::GetModifiedMaterial>("GetModifiedMaterial");
  });

  b.Class<ScrollRect::ScrollRectEvent>("engine.UI.ScrollRect.ScrollRectEvent", NativeBaseOf<UIEvent<Vector2>>{},
                                       [](auto& c) { c.template Constructor<>(); });

  b.Class<AbstractEventData>("engine.EventSystems.AbstractEventData", [](auto& c) {
    c.template Getter<&AbstractEventData::used>("used")
        .template Method<&AbstractEventData::Use>("Use")
        .template Method<&AbstractEventData::Reset>("Reset");
  });

  b.Class<UIBehaviour>("engine.EventSystems.UIBehaviour",
                       [](auto& c) { c.template Method<&UIBehaviour::IsActive>("IsActive"); });

  b.Class<BaseRaycaster>("engine.EventSystems.BaseRaycaster", [](auto& c) {
    c.template Getter<&BaseRaycaster::eventCamera>("eventCamera").template Method<&BaseRaycaster::Raycast>("Raycast");
  });

  // A script hands the trigger an event as the event system would.
  b.Class<EventTrigger>("engine.EventSystems.EventTrigger", [](auto& c) {
    c.template Method<&EventTrigger::OnPointerEnter>("OnPointerEnter")
        .template Method<&EventTrigger::OnPointerExit>("OnPointerExit")
        .template Method<&EventTrigger::OnPointerDown>("OnPointerDown")
        .template Method<&EventTrigger::OnPointerUp>("OnPointerUp")
        .template Method<&EventTrigger::OnPointerClick>("OnPointerClick")
        .template Method<&EventTrigger::OnInitializePotentialDrag>("OnInitializePotentialDrag")
        .template Method<&EventTrigger::OnBeginDrag>("OnBeginDrag")
        .template Method<&EventTrigger::OnDrag>("OnDrag")
        .template Method<&EventTrigger::OnEndDrag>("OnEndDrag")
        .template Method<&EventTrigger::OnDrop>("OnDrop")
        .template Method<&EventTrigger::OnScroll>("OnScroll")
        .template Method<&EventTrigger::OnUpdateSelected>("OnUpdateSelected")
        .template Method<&EventTrigger::OnSelect>("OnSelect")
        .template Method<&EventTrigger::OnDeselect>("OnDeselect")
        .template Method<&EventTrigger::OnSubmit>("OnSubmit")
        .template Method<&EventTrigger::OnCancel>("OnCancel");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
