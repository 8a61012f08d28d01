#include "engine/EngineComponents.h"

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Light.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/PolygonCollider2D.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TrailRenderer.h"
#include "engine/VisualEffect.h"
#include "engine/gesture/TouchGestures.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RecyclingScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/SkeletonImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/PlayableDirector.h"
#include "engine/LineRenderer.h"

namespace engine {

void RegisterEngineComponentTypes() {
  ComponentRegistry::RegisterTransform<RectTransform>("RectTransform");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<Light>("Light");
  ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
  ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<Dropdown>("Dropdown");
  ComponentRegistry::Register<DropdownItem>("DropdownItem");
  ComponentRegistry::Register<Mask>("Mask");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasRenderer>("CanvasRenderer");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<RawImage>("RawImage");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<EventSystem>("EventSystem");
  ComponentRegistry::Register<EventTrigger>("EventTrigger");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<Scrollbar>("Scrollbar");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<ParticleSystemRenderer>("ParticleSystemRenderer");
  ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
  ComponentRegistry::Register<VisualEffect>("VisualEffect");
  ComponentRegistry::Register<Animation>("Animation");
  ComponentRegistry::Register<MeshFilter>("MeshFilter");
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<LayoutElement>("LayoutElement");
  ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
  ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
  ComponentRegistry::Register<RecyclingScrollRect>("RecyclingScrollRect");
  ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  ComponentRegistry::Register<Shadow>("Shadow");
  ComponentRegistry::Register<Outline>("Outline");
  ComponentRegistry::Register<SkeletonImage>("SkeletonImage");
  ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
  ComponentRegistry::Register<gesture::TouchGestures>("TouchGestures");
  ComponentRegistry::Register<PlayableDirector>("PlayableDirector");
  ComponentRegistry::Register<LineRenderer>("LineRenderer");
}

}  // namespace engine
