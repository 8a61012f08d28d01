/*
 * Makes UI component classes available by name and runs the life of the views kept under a ViewID.
 * A view is built by looking up its class name in the view table, finding that name in the
 * component registry and adding the component to a new object. OpenView goes through this path,
 * while CloseView uses the same lookup without creating. Both work on the m_views map, whose
 * entries can outlive their views, so each reader checks that the view is still there. The
 * parenting methods at the end move a view in the hierarchy and leave the map alone.
 */
#include "ui/UIModule.h"

#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/AdaptablePreferred.h"
#include "ui/ButtonEx.h"
#include "ui/ButtonLong.h"
#include "ui/ClickListener.h"
#include "ui/ClickListener2D.h"
#include "ui/DropdownEx.h"
#include "ui/EmptyRaycast.h"
#include "ui/EventTriggerListener.h"
#include "ui/EventsScrollRect.h"
#include "ui/GestureListeners.h"
#include "ui/ImageAnimation.h"
#include "ui/ImageEx.h"
#include "ui/InputFieldEx.h"
#include "ui/InputManager.h"
#include "ui/Interactive3D.h"
#include "ui/ScreenAdaptation.h"
#include "ui/SliderInt.h"
#include "ui/TextCountdown.h"
#include "ui/TextEx.h"
#include "ui/TextInRectPositionEx.h"
#include "ui/ToggleGroupEx.h"
#include "ui/Typewriter.h"
#include "ui/UIDragEventPass.h"
#include "ui/UIFlipText.h"
#include "ui/UIFollow.h"
#include "ui/UIFontDirty.h"
#include "ui/UIHierarchy.h"
#include "ui/UIScale.h"
#include "ui/UITab.h"
#include "ui/UITweenNumber.h"
#include "ui/ViewBase.h"
#include "ui/AnimationSchemeController.h"
#include "ui/GridLayoutSpace.h"
#include "ui/ImageExSchemeController.h"
#include "ui/LayoutGroupSchemeController.h"
#include "ui/LoadGameObjectExSchemeController.h"
#include "ui/ObjectGroupShowHideAddMinusSchemeController.h"
#include "ui/RectTransformController.h"
#include "ui/RectTransformOffsetController.h"
#include "ui/RectTransformSchemeController.h"
#include "ui/RendererSchemeController.h"
#include "ui/SchemeControllerManager.h"
#include "ui/SchemeLanguageTrigger.h"
#include "ui/SendLuaGameMsgSchemeController.h"
#include "ui/ShowHideSchemeController.h"
#include "ui/SoundExSchemeController.h"
#include "ui/TextExSchemeController.h"
#include "ui/UIColorGroup.h"
#include "ui/UIDepth.h"
#include "ui/PinBallUI.h"
#include "ui/UIGalleryScroll.h"
#include "ui/UIReverse.h"
#include "ui/UIStorySections.h"
#include "ui/UnfoldScrollView.h"
#include "ui/Gradient.h"
#include "ui/ImageEffect.h"
#include "ui/PuzzleImageEx.h"
#include "ui/ShareImageCreate.h"
#include "ui/UICanvasMesh.h"
#include "ui/UIFlash.h"
#include "ui/UILine.h"
#include "ui/UIMirror.h"
#include "ui/UIStaticEffect.h"
#include "ui/UITrail.h"

namespace Lumora::GameFramework {

// Fills the table that ComponentRegistry::Find searches, which GetOrCreateView uses with the
// ClassType of a view entry. Each string here is spelled exactly like its class; since lookups go
// by the string, renaming a class means keeping the string in step with whatever data names it. A
// new component that data refers to by name needs its own line. The function is static and uses no
// module state, so it can run without a module.
void UIModule::RegisterComponentTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UIHierarchy>("UIHierarchy");
  ComponentRegistry::Register<UIExportItem>("UIExportItem");
  ComponentRegistry::Register<ButtonEx>("ButtonEx");
  ComponentRegistry::Register<ImageEx>("ImageEx");
  ComponentRegistry::Register<TextEx>("TextEx");
  ComponentRegistry::Register<ImageExJumpValue>("ImageExJumpValue");
  ComponentRegistry::Register<ImageExAnimationController>("ImageExAnimationController");
  ComponentRegistry::Register<ImagePolygonClick>("ImagePolygonClick");
  ComponentRegistry::Register<ImageAnimation>("ImageAnimation");
  ComponentRegistry::Register<ImageSequence>("ImageSequence");
  ComponentRegistry::Register<ImageSpriteList>("ImageSpriteList");
  ComponentRegistry::Register<SimpleSpriteAnimation>("SimpleSpriteAnimation");
  ComponentRegistry::Register<ClickListener>("ClickListener");
  ComponentRegistry::Register<OnlyClickListener>("OnlyClickListener");
  ComponentRegistry::Register<EventTriggerListener>("EventTriggerListener");
  ComponentRegistry::Register<ButtonLong>("ButtonLong");
  ComponentRegistry::Register<UIDragEventPass>("UIDragEventPass");
  ComponentRegistry::Register<UIDragEventPassMark>("UIDragEventPassMark");
  ComponentRegistry::Register<WeakGuideListener>("WeakGuideListener");
  ComponentRegistry::Register<ClickListener2D>("ClickListener2D");
  ComponentRegistry::Register<EventsScrollRect>("EventsScrollRect");
  ComponentRegistry::Register<ClickListener3D>("ClickListener3D");
  ComponentRegistry::Register<CityUIFollowManager>("CityUIFollowManager");
  ComponentRegistry::Register<CityUIFollow>("CityUIFollow");
  ComponentRegistry::Register<WorldUIFollow>("WorldUIFollow");
  ComponentRegistry::Register<UIFollowModelController>("UIFollowModelController");
  ComponentRegistry::Register<UIScaleManager>("UIScaleManager");
  ComponentRegistry::Register<UIScaleCamera>("UIScaleCamera");
  ComponentRegistry::Register<UIScale>("UIScale");
  ComponentRegistry::Register<UISizeLimit>("UISizeLimit");
  ComponentRegistry::Register<ScreenResolutionMonitor>("ScreenResolutionMonitor");
  ComponentRegistry::Register<UINotchAdapter>("UINotchAdapter");
  ComponentRegistry::Register<UINotchRecover>("UINotchRecover");
  ComponentRegistry::Register<CameraScreenAdapter>("CameraScreenAdapter");
  ComponentRegistry::Register<TextCountdown>("TextCountdown");
  ComponentRegistry::Register<TextCountdownFull>("TextCountdownFull");
  ComponentRegistry::Register<TextCountdownI18N>("TextCountdownI18N");
  ComponentRegistry::Register<Typewriter>("Typewriter");
  ComponentRegistry::Register<UITweenNumber>("UITweenNumber");
  ComponentRegistry::Register<UIFlipText>("UIFlipText");
  ComponentRegistry::Register<TextAdaptablePreferred>("TextAdaptablePreferred");
  ComponentRegistry::Register<GroupAdaptablePreferred>("GroupAdaptablePreferred");
  ComponentRegistry::Register<UIFontDirty>("UIFontDirty");
  ComponentRegistry::Register<TextInRectPositionEx>("TextInRectPositionEx");
  ComponentRegistry::Register<InputManager>("InputManager");
  ComponentRegistry::Register<BackFingerGestureListener>("BackFingerGestureListener");
  ComponentRegistry::Register<UIPinchListener>("UIPinchListener");
  ComponentRegistry::Register<InteractiveSlide>("InteractiveSlide");
  ComponentRegistry::Register<SimulateSwipeController>("SimulateSwipeController");
  ComponentRegistry::Register<BeautyInteractive>("BeautyInteractive");
  ComponentRegistry::Register<SimpleInteractive3D>("SimpleInteractive3D");
  ComponentRegistry::Register<CommonScrollMoveObjectController>("CommonScrollMoveObjectController");
  ComponentRegistry::Register<ToggleGroupEx>("ToggleGroupEx");
  ComponentRegistry::Register<InputFieldEx>("InputFieldEx");
  ComponentRegistry::Register<DropdownEx>("DropdownEx");
  ComponentRegistry::Register<InputFieldExEmojiFilter>("InputFieldExEmojiFilter");
  ComponentRegistry::Register<InputFieldEmojiFilter>("InputFieldEmojiFilter");
  ComponentRegistry::Register<SliderInt>("SliderInt");
  ComponentRegistry::Register<EmptyRaycast>("EmptyRaycast");
  ComponentRegistry::Register<UITab>("UITab");
  ComponentRegistry::Register<UITabController>("UITabController");
  ComponentRegistry::Register<UITabButtonGroup>("UITabButtonGroup");
  // Scheme presets and the layout helpers.
  ComponentRegistry::Register<SchemeControllerManager>("SchemeControllerManager");
  ComponentRegistry::Register<SchemeLanguageTrigger>("SchemeLanguageTrigger");
  ComponentRegistry::Register<HorizontalLayoutGroupSchemeController>("HorizontalLayoutGroupSchemeController");
  ComponentRegistry::Register<VerticalLayoutGroupSchemeController>("VerticalLayoutGroupSchemeController");
  ComponentRegistry::Register<ImageExSchemeController>("ImageExSchemeController");
  ComponentRegistry::Register<RectTransformSchemeController>("RectTransformSchemeController");
  ComponentRegistry::Register<RendererSchemeController>("RendererSchemeController");
  ComponentRegistry::Register<TextExSchemeController>("TextExSchemeController");
  ComponentRegistry::Register<AnimationSchemeController>("AnimationSchemeController");
  ComponentRegistry::Register<SoundExSchemeController>("SoundExSchemeController");
  ComponentRegistry::Register<SendLuaGameMsgSchemeController>("SendLuaGameMsgSchemeController");
  ComponentRegistry::Register<ShowHideSchemeController>("ShowHideSchemeController");
  ComponentRegistry::Register<ObjectGroupShowHideAddMinusSchemeController>(
      "ObjectGroupShowHideAddMinusSchemeController");
  ComponentRegistry::Register<LoadGameObjectExSchemeController>("LoadGameObjectExSchemeController");
  ComponentRegistry::Register<GridLayoutSpace>("GridLayoutSpace");
  ComponentRegistry::Register<RectTransformController>("RectTransformController");
  ComponentRegistry::Register<RectTransformOffsetController>("RectTransformOffsetController");
  ComponentRegistry::Register<UIColorGroup>("UIColorGroup");
  ComponentRegistry::Register<UIDepth>("UIDepth");
  ComponentRegistry::Register<UICrossGalleryScroll>("UICrossGalleryScroll");
  ComponentRegistry::Register<UICrossGalleryScrollItem>("UICrossGalleryScrollItem");
  ComponentRegistry::Register<UIStorySections>("UIStorySections");
  ComponentRegistry::Register<UnfoldScrollView>("UnfoldScrollView");
  ComponentRegistry::Register<PinBallUI>("PinBallUI");
  ComponentRegistry::Register<UIReverse>("UIReverse");
  ComponentRegistry::Register<UIReverseImage>("UIReverseImage");
  // Self-drawn graphics, mesh effects and the share-image capture.
  ComponentRegistry::Register<UILine>("UILine");
  ComponentRegistry::Register<UITrail>("UITrail");
  ComponentRegistry::Register<UIMirror>("UIMirror");
  ComponentRegistry::Register<UICanvasMesh>("UICanvasMesh");
  ComponentRegistry::Register<Gradient>("Gradient");
  ComponentRegistry::Register<ImageEffect>("ImageEffect");
  ComponentRegistry::Register<UIFlash>("UIFlash");
  ComponentRegistry::Register<UIStaticEffect>("UIStaticEffect");
  ComponentRegistry::Register<PuzzleImageEx>("PuzzleImageEx");
  ComponentRegistry::Register<ShareImageCreate>("ShareImageCreate");
}

// Registering here means the names are in place before this module can be asked for a view.
// Building a second module repeats all the registrations, so registering a name again has to be
// harmless.
UIModule::UIModule() { RegisterComponentTypes(); }

// Runs the base class's part first, then takes down the views. Entries whose view is already gone
// are skipped, and clearing the map drops them along with the rest.
void UIModule::UnInit() {
  ModuleBase<UIModule>::UnInit();
  for (auto& [id, ref] : m_views) {
    if (ViewBase* view = ref.Get()) {
      // The map is being walked here, so Close and Dispose must not lead back into CloseView for
      // this view: erasing the current entry would invalidate the loop's iterator.
      view->Close();
      view->Dispose(false);
    }
  }
  m_views.clear();
}

// Returns a live view at once, and otherwise builds one in steps, each of which can end in null:
// no table entry, no registered class, or a class that is not a ViewBase. The view is handed back
// unopened, and the pointer is not the caller's to delete, since the component belongs to its
// object.
ViewBase* UIModule::GetOrCreateView(ViewID id, bool create) {
  if (auto it = m_views.find(id); it != m_views.end()) {
    // A view already marked for destruction counts as absent, so a caller never gets one that is
    // about to vanish. The stale entry is dropped even when create is false, which means a plain
    // lookup can lower ViewCount.
    if (ViewBase* view = it->second.Get(); view && !view->IsDestroying()) return view;
    // Destroyed with its scene: as if never created.
    m_views.erase(it);
  }
  if (!create) return nullptr;
  const auto& table = ViewDefine::ViewData();
  auto entry = table.find(id);
  if (entry == table.end()) return nullptr;
  const engine::ComponentRegistry::TypeInfo* type = engine::ComponentRegistry::Find(entry->second.ClassType);
  // Checked before the object is made, so an unknown class name leaves nothing behind to clean up.
  if (!type || !type->add) return nullptr;
  engine::GameObject* go =
      engine::GameObject::Create(entry->second.ClassType, nullptr, std::make_unique<engine::RectTransform>(), true);
  // The registry's add function is not tied to views, so the cast is what proves the class is one.
  // On failure the new object is destroyed at once, or it would stay in the scene with no entry
  // pointing to it.
  auto* view = dynamic_cast<ViewBase*>(type->add(*go));
  if (!view) {
    engine::Object::DestroyImmediate(go);
    return nullptr;
  }
  // The view gets its table entry before it is registered and returned, so OpenView can count on
  // the information being set when it calls Open.
  view->SetViewInfo(entry->second);
  m_views[id] = view;
  return view;
}

// A view that is already registered is reused and has Open called on it again; an ID that cannot
// be built is passed over without a message.
void UIModule::OpenView(ViewID id) {
  if (ViewBase* view = GetOrCreateView(id, true)) view->Open();
}

void UIModule::CloseView(ViewID id, bool immediateDestroy) {
  // Looks up without creating, so closing a view that was never opened does not build one just to
  // take it down.
  ViewBase* view = GetOrCreateView(id, false);
  if (!view) return;
  // Close may destroy the view, which would leave the plain pointer dangling. The reference reads
  // as empty in that case, and Dispose is skipped.
  engine::Ref<ViewBase> keep(view);
  view->Close();
  if (keep) view->Dispose(immediateDestroy);
  // Erases by ID instead of by an iterator held since the lookup, because Close may have changed
  // the map; an ID that is no longer there is simply ignored.
  m_views.erase(id);
}

// Showing twice reuses the same view, and hiding without a shown view does nothing beyond the log
// line. Hiding passes true to Dispose, whereas UnInit passes false.
void UIModule::ShowLaunchTransitionView(bool bShow) {
  engine::Debug::LogFormat("UIModule: launch transition view {}", bShow ? "shown" : "closed");
  if (bShow) {
    OpenView(ViewID::NEW_TRANSITION);
  } else {
    CloseView(ViewID::NEW_TRANSITION, true);
  }
}

// Searches the map directly because GetOrCreateView may erase an entry, which a const method
// cannot do. An entry whose view is gone counts as not shown.
bool UIModule::IsLaunchTransitionViewShown() const {
  auto it = m_views.find(ViewID::NEW_TRANSITION);
  return it != m_views.end() && it->second.Get() != nullptr;
}

// The given parent comes first, then the main canvas. While the game data or its canvas is not
// there yet, the view is set to no parent, so it ends up at the top level instead of the call
// failing.
void UIModule::AddViewInner(ViewBase* view, engine::GameObject* parent) {
  if (!view) return;
  engine::Transform* target = parent ? parent->transform() : nullptr;
  if (!target) {
    GameData* data = GameConfig::gameData.Get();
    engine::Canvas* canvas = data ? data->MainUI.Get() : nullptr;
    target = canvas ? canvas->transform() : nullptr;
  }
  view->SetParent(target ? target->gameObject() : nullptr);
}

// Only moves the view: it is neither closed nor disposed, and it keeps its entry in the registry,
// so a later GetOrCreateView finds the same one. Without a cache root it is left with no parent.
void UIModule::RemoveViewInner(ViewBase* view) {
  if (!view) return;
  GameData* data = GameConfig::gameData.Get();
  engine::Transform* cache = data ? data->RootCache.Get() : nullptr;
  view->SetParent(cache ? cache->gameObject() : nullptr);
}

}  // namespace Lumora::GameFramework
