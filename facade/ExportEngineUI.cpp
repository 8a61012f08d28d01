// Exported types of the engine's UI module: raycasters, scalers, graphics,
// texts, images, selectables and buttons.
#include <string>

#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using cobalt::lua::NativeBaseOf;
using namespace engine;

void ExportEngineUI(BinderTable& b) {
  b.Class<GraphicRaycaster>("engine.UI.GraphicRaycaster", [](auto& c) {
    c.template Property<&GraphicRaycaster::ignoreReversedGraphics, &GraphicRaycaster::SetIgnoreReversedGraphics>(
         "ignoreReversedGraphics")
        .template Getter<&GraphicRaycaster::canvas>("canvas")
        .template Getter<&GraphicRaycaster::eventCamera>("eventCamera")
        .template Method<&GraphicRaycaster::Raycast>("Raycast");
  });

  b.Class<CanvasScaler>("engine.UI.CanvasScaler", [](auto& c) {
    c.template Property<&CanvasScaler::uiScaleMode, &CanvasScaler::SetUiScaleMode>("uiScaleMode")
        .template Property<&CanvasScaler::scaleFactor, &CanvasScaler::SetScaleFactor>("scaleFactor")
        .template Property<&CanvasScaler::referencePixelsPerUnit, &CanvasScaler::SetReferencePixelsPerUnit>(
            "referencePixelsPerUnit")
        .template Property<&CanvasScaler::referenceResolution, &CanvasScaler::SetReferenceResolution>(
            "referenceResolution")
        .template Property<&CanvasScaler::screenMatchMode, &CanvasScaler::SetScreenMatchMode>("screenMatchMode")
        .template Property<&CanvasScaler::matchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight>(
            "matchWidthOrHeight");
  });

  b.Class<Text>("engine.UI.Text", [](auto& c) {
    c.template Property<&Text::text, &Text::SetText>("text")
        .template Property<&Text::font, &Text::SetFont>("font")
        .template Property<&Text::fontSize, &Text::SetFontSize>("fontSize")
        .template Property<&Text::fontStyle, &Text::SetFontStyle>("fontStyle")
        .template Property<&Text::lineSpacing, &Text::SetLineSpacing>("lineSpacing")
        .template Property<&Text::supportRichText, &Text::SetSupportRichText>("supportRichText")
        .template Property<&Text::alignment, &Text::SetAlignment>("alignment")
        .template Property<&Text::horizontalOverflow, &Text::SetHorizontalOverflow>("horizontalOverflow")
        .template Property<&Text::verticalOverflow, &Text::SetVerticalOverflow>("verticalOverflow")
        .template Getter<&Text::pixelsPerUnit>("pixelsPerUnit")
        .template Getter<&Text::preferredWidth>("preferredWidth")
        .template Getter<&Text::preferredHeight>("preferredHeight");
  });

  b.Class<Image>("engine.UI.Image", [](auto& c) {
    c.template Property<&Image::sprite, &Image::SetSprite>("sprite")
        .template Property<&Image::type, &Image::SetType>("type")
        .template Property<&Image::preserveAspect, &Image::SetPreserveAspect>("preserveAspect")
        .template Property<&Image::overrideSprite, &Image::SetOverrideSprite>("overrideSprite")
        .template Property<&Image::fillCenter, &Image::SetFillCenter>("fillCenter")
        .template Property<&Image::fillAmount, &Image::SetFillAmount>("fillAmount")
        .template Property<&Image::fillMethod, &Image::SetFillMethod>("fillMethod")
        .template Property<&Image::fillOrigin, &Image::SetFillOrigin>("fillOrigin")
        .template Property<&Image::fillClockwise, &Image::SetFillClockwise>("fillClockwise")
        .template Getter<&Image::pixelsPerUnit>("pixelsPerUnit")
        .template Getter<&Image::preferredWidth>("preferredWidth")
        .template Getter<&Image::preferredHeight>("preferredHeight")
        .template Method<&Image::SetNativeSize>("SetNativeSize");
  });

  b.Class<RawImage>("engine.UI.RawImage", [](auto& c) {
    c.template Property<&RawImage::texture, &RawImage::SetTexture>("texture")
        .template Property<&RawImage::uvRect, &RawImage::SetUVRect>("uvRect")
        .template Method<&RawImage::SetNativeSize>("SetNativeSize");
  });

  b.Class<Button>("engine.UI.Button", [](auto& c) {
    c.template Getter<static_cast<Button::ButtonClickedEvent& (Button::*)()>(&Button::onClick)>("onClick");
  });

  b.Class<Graphic>("engine.UI.Graphic", [](auto& c) {
    c.template Property<&Graphic::color, &Graphic::SetColor>("color")
        .template Property<&Graphic::raycastTarget, &Graphic::SetRaycastTarget>("raycastTarget")
        .template Getter<&Graphic::rectTransform>("rectTransform")
        .template Getter<&Graphic::canvas>("canvas")
        .template Getter<&Graphic::mainTexture>("mainTexture")
        .template Property<&Graphic::material, &Graphic::SetMaterial>("material")
        .template Getter<&Graphic::defaultMaterial>("defaultMaterial")
        .template Getter<&Graphic::materialForRendering>("materialForRendering")
        .template Getter<&Graphic::canvasRenderer>("canvasRenderer")
        .template Method<&Graphic::SetAllDirty>("SetAllDirty")
        .template Method<&Graphic::SetLayoutDirty>("SetLayoutDirty")
        .template Method<&Graphic::SetVerticesDirty>("SetVerticesDirty")
        .template Method<&Graphic::SetMaterialDirty>("SetMaterialDirty")
        .template Method<&Graphic::Raycast>("Raycast", cobalt::lua::Defaults(static_cast<const Camera*>(nullptr)));
  });

  b.Class<Selectable>("engine.UI.Selectable", [](auto& c) {
    c.template Property<&Selectable::interactable, &Selectable::SetInteractable>("interactable")
        .template Property<&Selectable::targetGraphic, &Selectable::SetTargetGraphic>("targetGraphic")
        .template Method<&Selectable::IsInteractable>("IsInteractable")
        .template Method<&Selectable::IsActive>("IsActive")
        .template Method<&Selectable::IsPressed>("IsPressed");
  });

  b.Class<Button::ButtonClickedEvent>("engine.UI.Button.ButtonClickedEvent", NativeBaseOf<UIEvent<>>{});
}

}  // namespace Lumora::GameFramework::LuaExport
