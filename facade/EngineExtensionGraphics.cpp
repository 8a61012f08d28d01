/*
 * Shows and hides UI controls, recolours graphics, and forwards settings to buttons, scroll views,
 * dropdowns and renderer materials. No state is kept here; the calls act directly on the engine
 * objects passed in. A required pointer goes through Need, which throws on null, while an optional
 * component is looked up and skipped when absent. Material swaps are a sequence: save the list
 * from GetChildMaterials, call ChangeMaterials, then give the saved list to RevertMaterials.
 */
#include "facade/EngineExtension.h"

#include <stdexcept>

#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "luabind/Delegate.h"
#include "ui/ButtonEx.h"
#include "ui/DropdownEx.h"
#include "ui/ImageEx.h"
#include "ui/TextCountdown.h"
#include "ui/TextEx.h"

namespace Lumora::GameFramework {

namespace {

using engine::Color;

// Visible when bActive; the flag is written only when that changes what shows.
template <typename T>
void SetCullVisible(T& control, bool bActive) {
  const bool visible = !control.cull();
  if (visible != bActive) control.SetCull(!bActive);
}

// With isRealActive the whole game object is switched; without it just the control's cull flag
// moves, so IsActive still reports what it did before.
template <typename T>
void SetCullOrActive(T& control, bool bActive, bool isRealActive) {
  if (isRealActive) {
    control.gameObject()->SetActive(bActive);
  } else {
    SetCullVisible(control, bActive);
  }
}

// The button's image: its target graphic as an image; throws without one.
engine::Image& ButtonImage(engine::Button* btn) {
  // dynamic_cast gives null for a missing target graphic and for one that is not an Image, so the
  // outer Need covers both.
  return EngineExtension::Need(dynamic_cast<engine::Image*>(EngineExtension::Need(btn).targetGraphic()));
}

// Looks on the button's own game object, not at its target graphic, so it can reach a different
// image than ButtonImage. Null means no ImageEx there.
ImageEx* ButtonImageEx(engine::Button* btn) { return EngineExtension::Need(btn).gameObject()->GetComponent<ImageEx>(); }

// A null component throws, but an object without a Graphic gives null, which the callers take as
// nothing to do.
engine::Graphic* FirstGraphic(engine::Component* cmpt) {
  return EngineExtension::Need(cmpt).gameObject()->GetComponent<engine::Graphic>();
}

// Blacks out the colour channels and keeps alpha, so (1, 1, 1, 0.5) becomes (0, 0, 0, 0.5).
// GetInteractable relies on red being 0 afterwards.
void Gray(engine::Graphic& g) { g.SetColor(Color(0.0f, 0.0f, 0.0f, g.color().a)); }
// Sets full white rather than the colour held before Gray, so a tint does not survive a Gray and
// White pair.
void White(engine::Graphic& g) { g.SetColor(Color(1.0f, 1.0f, 1.0f, g.color().a)); }

}  // namespace

// ---------------------------------------------------------------- activity

bool EngineExtension::IsActive(Component* component) { return Need(component).gameObject()->activeSelf(); }

// The overload follows the pointer's static type: an ImageEx passed as a Component* lands here and
// switches the whole object, while passed as an ImageEx* it has its cull flag changed.
void EngineExtension::SetActive(Component* cmpt, bool bActive) { Need(cmpt).gameObject()->SetActive(bActive); }

void EngineExtension::SetActive(ImageEx* img, bool bActive) { SetCullVisible(Need(img), bActive); }

void EngineExtension::SetActive(ImageEx* img, bool bActive, bool isRealActive) {
  SetCullOrActive(Need(img), bActive, isRealActive);
}

void EngineExtension::SetActive(TextEx* text, bool bActive) { SetCullVisible(Need(text), bActive); }

void EngineExtension::SetActive(TextEx* text, bool bActive, bool isRealActive) {
  SetCullOrActive(Need(text), bActive, isRealActive);
}

// The countdown must exist, but one with no text set is skipped. The change applies to that text,
// not to the countdown's own object.
void EngineExtension::SetActive(TextCountdown* timeText, bool bActive) {
  if (TextEx* t = Need(timeText).Text.Get()) SetCullVisible(*t, bActive);
}

void EngineExtension::SetActive(TextCountdown* timeText, bool bActive, bool isRealActive) {
  if (TextEx* t = Need(timeText).Text.Get()) SetCullOrActive(*t, bActive, isRealActive);
}

void EngineExtension::SetActive(TextCountdownFull* timeText, bool bActive) {
  if (TextEx* t = Need(timeText).Text.Get()) SetCullVisible(*t, bActive);
}

void EngineExtension::SetActive(TextCountdownFull* timeText, bool bActive, bool isRealActive) {
  if (TextEx* t = Need(timeText).Text.Get()) SetCullOrActive(*t, bActive, isRealActive);
}

// ---------------------------------------------------------------- graphic colours

void EngineExtension::SetGraphicGray(engine::Graphic* graphic) { Gray(Need(graphic)); }

void EngineExtension::SetGraphicGray(engine::Button* button) { Gray(ButtonImage(button)); }

void EngineExtension::SetGraphicWhite(engine::Graphic* graphic) { White(Need(graphic)); }

void EngineExtension::SetGraphicWhite(engine::Button* button) { White(ButtonImage(button)); }

void EngineExtension::SetGraphicColor(engine::Graphic* graphic, float r, float g, float b, float a) {
  Need(graphic).SetColor(Color(r, g, b, a));
}

void EngineExtension::SetGraphicColor(engine::Button* button, float r, float g, float b, float a) {
  ButtonImage(button).SetColor(Color(r, g, b, a));
}

void EngineExtension::SetGraphicAlpha(engine::Graphic* gp, float a) {
  Color c = Need(gp).color();
  c.a = a;
  gp->SetColor(c);
}

void EngineExtension::SetColor(Component* cmpt, const Color& c) {
  if (engine::Graphic* g = FirstGraphic(cmpt)) g->SetColor(c);
}

void EngineExtension::SetAlpha(Component* cmpt, float a) {
  if (engine::Graphic* g = FirstGraphic(cmpt)) SetGraphicAlpha(g, a);
}

void EngineExtension::SetRaycastTarget(Component* cmpt, bool isTarget) {
  if (engine::Graphic* g = FirstGraphic(cmpt)) g->SetRaycastTarget(isTarget);
}

void EngineExtension::SetCanvasGroupAlpha(engine::CanvasGroup* canvasGroup, float a) { Need(canvasGroup).alpha = a; }

float EngineExtension::GetCanvasGroupAlpha(engine::CanvasGroup* canvasGroup) { return Need(canvasGroup).alpha; }

void EngineExtension::SetImageColor(ImageEx* image, const Color& color) {
  if (image) image->SetColor(color);
}

void EngineExtension::SetImageColor(engine::Button* btn, const Color& color) { SetImageColor(ButtonImageEx(btn), color); }

void EngineExtension::SetRawImage(engine::RawImage* img, engine::Texture2D* tex2d) { Need(img).SetTexture(tex2d); }

// ---------------------------------------------------------------- buttons

void EngineExtension::AddListener(engine::Button* btn, std::function<void()> action) {
  Need(btn).onClick().AddListener(std::move(action));
}

void EngineExtension::RemoveAllListener(engine::Button* btn) { Need(btn).onClick().RemoveAllListeners(); }

void EngineExtension::SetSpriteName(engine::Button* btn, const std::string& spriteName) {
  if (ImageEx* img = ButtonImageEx(btn)) img->SetSpriteName(spriteName);
}

void EngineExtension::SetGray(engine::Button* btn, bool isGray) {
  if (ImageEx* img = ButtonImageEx(btn)) img->SetGray(isGray);
}

void EngineExtension::SetGrayAndRaycastTarget(engine::Button* btn, bool isGray) {
  if (ImageEx* img = ButtonImageEx(btn)) {
    img->SetGray(isGray);
    img->SetRaycastTarget(!isGray);
  }
}

void EngineExtension::SetGrayAll(engine::Button* btn, bool isGray) {
  GameObject* go = Need(btn).gameObject();
  std::vector<ImageEx*> images;
  go->GetComponentsInChildren<ImageEx>(images, false);
  for (ImageEx* img : images) img->SetGray(isGray);
  std::vector<TextEx*> texts;
  go->GetComponentsInChildren<TextEx>(texts, false);
  for (TextEx* text : texts) text->SetGray(isGray);
}

// Sets the button's flag and tints its target image as well. GetInteractable reads the tint, so
// the two must change together.
void EngineExtension::SetInteractable(engine::Button* btn, bool interactable) {
  Need(btn).SetInteractable(interactable);
  if (interactable) {
    SetGraphicWhite(btn);
  } else {
    SetGraphicGray(btn);
  }
}

// Judges by the image's red channel, not the button's flag: SetInteractable leaves red at 1 for
// true and 0 for false. Colours set by other calls count too, so (0, 1, 0) reads as false.
bool EngineExtension::GetInteractable(engine::Button* btn) { return ButtonImage(btn).color().r > 0.0f; }

void EngineExtension::SetRaycastTarget(engine::Button* btn, bool enable) { ButtonImage(btn).SetRaycastTarget(enable); }

// Switches the enabled state of the target graphic, of whatever Graphic type; SetRaycastTarget
// changes the raycast flag and needs an Image.
void EngineExtension::SetRaycastTargetEx(ButtonEx* btn, bool enable) {
  Need(Need(btn).targetGraphic()).SetEnabled(enable);
}

// ---------------------------------------------------------------- toggles

void EngineExtension::AddToggleValueChange(engine::Toggle* tog, std::function<void(bool)> action) {
  Need(tog).onValueChanged().AddListener(std::move(action));
}

// ---------------------------------------------------------------- scroll views

void EngineExtension::AddListener(engine::ScrollRect* sr, std::function<void(Vector2)> action) {
  Need(sr).onValueChanged().AddListener(std::move(action));
}

// std::function objects cannot be compared with each other, so SameDelegate makes the match. Pass
// a callable it treats as equal to the one added.
void EngineExtension::RemoveListener(engine::ScrollRect* sr, const std::function<void(Vector2)>& action) {
  Need(sr).onValueChanged().RemoveLastListenerIf(
      [&action](const std::function<void(Vector2)>& f) { return cobalt::lua::SameDelegate(f, action); });
}

// ---------------------------------------------------------------- dropdowns

void EngineExtension::AddOptionsEx(engine::Dropdown* dropdown, const std::vector<std::string>& options) {
  Need(dropdown).AddOptions(options);
}

void EngineExtension::SetSelectValue(engine::Dropdown* dropdown, int select) { Need(dropdown).SetValue(select); }

void EngineExtension::SetSelectTxtColor(DropdownEx* dropdown, const Color& normalColor, const Color& selectColor) {
  DropdownEx& d = Need(dropdown);
  d.normalColor = normalColor;
  d.selectColor = selectColor;
  d.IsSetSelectTxtColor = true;
}

// ---------------------------------------------------------------- renderers and materials

void EngineExtension::SetRendererMaterialFloat(engine::Renderer* renderer, bool isSharedMaterial,
                                               const std::string& propertyName, float value) {
  engine::Renderer& r = Need(renderer);
  Need(isSharedMaterial ? r.sharedMaterial() : r.material()).SetFloat(propertyName, value);
}

void EngineExtension::SetRendererMaterialRenderQueue(engine::Renderer* renderer, bool isSharedMaterial,
                                                     int renderQueue) {
  engine::Renderer& r = Need(renderer);
  Need(isSharedMaterial ? r.sharedMaterial() : r.material()).SetRenderQueue(renderQueue);
}

void EngineExtension::ChangeMaterial(Transform* transform, engine::Material* material) {
  if (auto* r = Need(transform).gameObject()->GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(material);
}

// The material calls below rely on this giving the renderers in the same order each time for an
// unchanged hierarchy.
std::vector<engine::SkinnedMeshRenderer*> EngineExtension::GetChildMeshRender(Transform* transform) {
  std::vector<engine::SkinnedMeshRenderer*> out;
  Need(transform).gameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(out, true);
  return out;
}

// Flattens the slots of the renderers into one list, with no mark where one renderer ends: slot
// counts 2 and 1 give three entries. The raw pointers hold no ownership, so something else must
// keep the materials alive until RevertMaterials has used them.
std::vector<engine::Material*> EngineExtension::GetChildMaterials(Transform* transform) {
  std::vector<engine::Material*> out;
  for (engine::SkinnedMeshRenderer* r : GetChildMeshRender(transform)) {
    for (const auto& m : r->sharedMaterials()) out.push_back(m.Get());
  }
  return out;
}

void EngineExtension::ChangeMaterials(Transform* transform, engine::Material* material) {
  for (engine::SkinnedMeshRenderer* r : GetChildMeshRender(transform)) {
    const int n = r->materialCount();
    if (n > 1) {
      // A renderer with 3 slots receives 3 entries naming the same material, so its slot count
      // stays the same.
      r->SetSharedMaterials(std::vector<engine::Ref<engine::Material>>(static_cast<size_t>(n), material));
    } else if (n == 1) {
      r->SetSharedMaterial(material);
    }
  }
}

// Undoes ChangeMaterials with the list saved beforehand. Slot counts and child order must be
// unchanged since then, as k is the sole link between list and renderers. With slot counts 2, 0
// and 1, the first takes entries 0 and 1, the second is skipped and the third takes entry 2.
void EngineExtension::RevertMaterials(Transform* transform, const std::vector<engine::Material*>& materials) {
  size_t k = 0;
  for (engine::SkinnedMeshRenderer* r : GetChildMeshRender(transform)) {
    const size_t n = static_cast<size_t>(r->materialCount());
    if (n == 0) continue;
    // Checked before slicing, because iterators beyond the end of the list would be undefined
    // behaviour. A list longer than needed is accepted and its tail ignored.
    if (k + n > materials.size()) throw std::out_of_range("Index was outside the bounds of the array.");
    if (n > 1) {
      r->SetSharedMaterials(std::vector<engine::Ref<engine::Material>>(materials.begin() + static_cast<long>(k),
                                                                       materials.begin() + static_cast<long>(k + n)));
    } else {
      r->SetSharedMaterial(materials[k]);
    }
    k += n;
  }
}

}  // namespace Lumora::GameFramework
