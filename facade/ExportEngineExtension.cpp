// The extension helpers of EngineExtension, each a method of every exported
// type its first parameter accepts (no manifest entry of their own), and the
// engine's layout types, the recycling list, renderers, the legacy animation,
// the skeletons and the camera members they use. GetComponentOrAdd,
// ClockwiseAngle and GetCachedTextGeneratorForLayout (the text generator is
// not an exported type) stay native.
#include <string>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/gesture/TouchGestures.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RecyclingScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SkeletonImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "luabind/ClassBuilder.h"
#include "facade/Exports.h"
#include "facade/EngineExtension.h"
#include "ui/ButtonEx.h"
#include "ui/DropdownEx.h"
#include "ui/ImageEx.h"
#include "ui/TextCountdown.h"
#include "ui/TextEx.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using namespace engine;

namespace {

using EE = EngineExtension;

// One overload of a helper by its signature.
template <typename S>
constexpr S* Pick(S* f) {
  return f;
}

// RotateAxisY without relativeTo: the object's own axes.
void RotateAxisYSelf(Component* cmpt, float y) { EE::RotateAxisY(cmpt, y); }

void ExportTransformHelpers(BinderTable& b) {
  b.Extension<&EE::Release>("Release");
  b.Extension<&EE::InitTransform>("InitTransform");
  b.Extension<Pick<void(Component*, Component*)>(&EE::SetParentAndInitTrans)>("SetParentAndInitTrans");
  b.Extension<Pick<void(GameObject*, Component*)>(&EE::SetParentAndInitTrans)>("SetParentAndInitTrans");
  b.Extension<Pick<void(Component*, Component*)>(&EE::SetParentPure)>("SetParentPure");
  b.Extension<Pick<void(GameObject*, Component*)>(&EE::SetParentPure)>("SetParentPure");
  b.Extension<&EE::SetAsFrontSibling>("SetAsFrontSibling");

  b.Extension<&EE::SetLocalPositionZero>("SetLocalPositionZero");
  b.Extension<&EE::SetLocalPositionEx>("SetLocalPositionEx");
  b.Extension<&EE::SetLocalPosition>("SetLocalPosition");
  b.Extension<&EE::SetLocalPositionX>("SetLocalPositionX");
  b.Extension<&EE::SetLocalPositionY>("SetLocalPositionY");
  b.Extension<&EE::SetLocalPositionZ>("SetLocalPositionZ");
  b.Extension<&EE::SetLocalPositionFromTarget>("SetLocalPositionFromTarget");
  b.Extension<&EE::GetLocalPosition>("GetLocalPosition");
  b.Extension<&EE::GetLocalPositionEx>("GetLocalPositionEx");
  b.Extension<&EE::GetLocalPositionX>("GetLocalPositionX");
  b.Extension<&EE::GetLocalPositionY>("GetLocalPositionY");

  b.Extension<&EE::SetPostionZero>("SetPostionZero");
  b.Extension<Pick<void(Component*, float, float, float)>(&EE::SetPositionEx)>("SetPositionEx");
  b.Extension<Pick<void(GameObject*, float, float, float)>(&EE::SetPositionEx)>("SetPositionEx");
  b.Extension<&EE::SetPosition>("SetPosition");
  b.Extension<&EE::SetPositionX>("SetPositionX");
  b.Extension<&EE::SetPositionY>("SetPositionY");
  b.Extension<&EE::SetPositionZ>("SetPositionZ");
  b.Extension<&EE::SetPositionFromTarget>("SetPositionFromTarget");
  b.Extension<&EE::SetPosRotByTarget>("SetPosRotByTarget");
  b.Extension<&EE::MovePercentToTargetPos>("MovePercentToTargetPos");
  b.Extension<Pick<Vector3(Component*)>(&EE::GetPosition)>("GetPosition");
  b.Extension<Pick<Vector3(GameObject*)>(&EE::GetPosition)>("GetPosition");
  b.Extension<&EE::GetPositionEx>("GetPositionEx");
  b.Extension<&EE::GetPositionX>("GetPositionX");
  b.Extension<&EE::GetPositionY>("GetPositionY");
  b.Extension<&EE::GetPositionOffset>("GetPositionOffset");
  b.Extension<&EE::OffsetPositionInSelf>("OffsetPositionInSelf");

  b.Extension<&EE::SetLocalScaleZero>("SetLocalScaleZero");
  b.Extension<&EE::SetLocalScaleOne>("SetLocalScaleOne");
  b.Extension<&EE::SetLocalScaleEx>("SetLocalScaleEx");
  b.Extension<&EE::SetLocalScale>("SetLocalScale");
  b.Extension<&EE::SetLocalScaleVal>("SetLocalScaleVal");
  b.Extension<&EE::SetLocalScaleX>("SetLocalScaleX");
  b.Extension<&EE::SetLocalScaleY>("SetLocalScaleY");
  b.Extension<&EE::SetLocalScaleZ>("SetLocalScaleZ");
  b.Extension<&EE::GetLocalScale>("GetLocalScale");
  b.Extension<&EE::GetLocalScaleEx>("GetLocalScaleEx");
  b.Extension<&EE::GetLocalScaleX>("GetLocalScaleX");
  b.Extension<&EE::ShowHideByScale>("ShowHideByScale");

  b.Extension<&EE::SetRotation>("SetRotation");
  b.Extension<&EE::SetLocalRotationOne>("SetLocalRotationOne");
  b.Extension<&EE::SetLocalEulerAngle>("SetLocalEulerAngle");
  b.Extension<&EE::SetTargetAngle>("SetTargetAngle");
  b.Extension<&EE::SetLocalEulerAngleOrigin>("SetLocalEulerAngleOrigin");
  b.Extension<&EE::SetLocalEulerAngleY>("SetLocalEulerAngleY");
  b.Extension<&EE::SetLocalEulerAngleZ>("SetLocalEulerAngleZ");
  b.Extension<&EE::GetLocalEulerAngleOrigin>("GetLocalEulerAngleOrigin");
  b.Extension<&EE::GetLocalEulerAngle>("GetLocalEulerAngle");
  b.Extension<&EE::GetEulerAngle>("GetEulerAngle");
  b.Extension<&EE::GetEulerAngleY>("GetEulerAngleY");
  b.Extension<&EE::GetLocalEulerAngleX>("GetLocalEulerAngleX");
  b.Extension<&EE::GetLocalEulerAngleY>("GetLocalEulerAngleY");
  b.Extension<&EE::GetLocalEulerAngleZ>("GetLocalEulerAngleZ");
  b.Extension<&RotateAxisYSelf>("RotateAxisY");
  b.Extension<&EE::RotateAxisY>("RotateAxisY");
  b.Extension<&EE::LookAt>("LookAt");

  b.Extension<&EE::GetForwardXYZ>("GetForwardXYZ");
  b.Extension<&EE::GetUpXYZ>("GetUpXYZ");
  b.Extension<&EE::GetRightXYZ>("GetRightXYZ");
  b.Extension<&EE::SetForward>("SetForward");
  b.Extension<&EE::SetUpXYZ>("SetUpXYZ");
  b.Extension<&EE::SetTargetDirection>("SetTargetDirection");
  // Direction forms first: a vector alone faces along it, a vector and a
  // number turns over time; the out form answers a vector and three numbers.
  b.Extension<Pick<void(Transform*, const Vector3&)>(&EE::FaceToDirection)>("FaceToDirection");
  b.Extension<Pick<void(Transform*, float, float, float)>(&EE::FaceToDirection)>("FaceToDirection");
  b.Extension<Pick<void(Transform*, const Vector3&, float)>(&EE::FaceToDirection)>("FaceToDirection");
  b.Extension<Pick<void(Transform*, const Vector3&, float&, float&, float&)>(&EE::FaceToDirection)>(
      "FaceToDirection");
  b.Extension<&EE::RotateHorizontalToDirectionXZ>("RotateHorizontalToDirectionXZ");

  b.Extension<&EE::DistanceLocalToPos>("DistanceLocalToPos");
  b.Extension<&EE::DistanceToPos>("DistanceToPos");
  b.Extension<&EE::DistanceToTarget>("DistanceToTarget");
  b.Extension<&EE::SqrDisToPos>("SqrDisToPos");
  b.Extension<&EE::AngleYLocalToPos>("AngleYLocalToPos");

  b.Extension<&EE::SetLayer>("SetLayer");
  b.Extension<Pick<void(GameObject*, const std::string&)>(&EE::SetLayerRecursively)>("SetLayerRecursively");
  b.Extension<Pick<void(Transform*, const std::string&)>(&EE::SetLayerRecursively)>("SetLayerRecursively");
  b.Extension<&EE::GetPath>("GetPath");
}

void ExportRectHelpers(BinderTable& b) {
  b.Extension<&EE::GetWidth>("GetWidth");
  b.Extension<&EE::GetHeight>("GetHeight");
  b.Extension<&EE::GetHalfWidth>("GetHalfWidth");
  b.Extension<&EE::GetHalfHeight>("GetHalfHeight");
  b.Extension<&EE::GetX>("GetX");
  b.Extension<&EE::GetY>("GetY");
  b.Extension<&EE::GetRectWidth>("GetRectWidth");
  b.Extension<&EE::GetRectHeight>("GetRectHeight");
  b.Extension<&EE::GetRectSize>("GetRectSize");
  b.Extension<&EE::GetRectEx>("GetRectEx");
  b.Extension<&EE::GetRectWithPixel>("GetRectWithPixel");
  b.Extension<&EE::SetSizeDelta>("SetSizeDelta");
  b.Extension<&EE::SetSizeDeltaEx>("SetSizeDeltaEx");
  b.Extension<&EE::SetSizeDeltaX>("SetSizeDeltaX");
  b.Extension<&EE::SetSizeDeltaY>("SetSizeDeltaY");
  b.Extension<&EE::GetSizeDeltaEx>("GetSizeDeltaEx");
  b.Extension<&EE::GetSizeDeltaX>("GetSizeDeltaX");
  b.Extension<&EE::GetSizeDeltaY>("GetSizeDeltaY");
  b.Extension<&EE::GetAnchoredPosition>("GetAnchoredPosition");
  b.Extension<&EE::GetAnchoredPositionX>("GetAnchoredPositionX");
  b.Extension<&EE::GetAnchoredPositionY>("GetAnchoredPositionY");
  b.Extension<&EE::SetAnchoredPosition>("SetAnchoredPosition");
  b.Extension<&EE::SetAnchoredPositionEx>("SetAnchoredPositionEx");
  b.Extension<&EE::SetAnchoredPositionX>("SetAnchoredPositionX");
  b.Extension<&EE::SetAnchoredPositionY>("SetAnchoredPositionY");
  b.Extension<&EE::CopyAnchoredPosition>("CopyAnchoredPosition");
  b.Extension<&EE::SetPivotEx>("SetPivotEx");
  b.Extension<Pick<void(RectTransform*, int)>(&EE::SetAnchor)>("SetAnchor");
  b.Extension<Pick<void(RectTransform*, TextAnchor)>(&EE::SetAnchor)>("SetAnchor");
  b.Extension<&EE::SetAnchorEx>("SetAnchorEx");
  b.Extension<&EE::SetRectOffset>("SetRectOffset");
  b.Extension<Pick<bool(RectTransform*, Button*)>(&EE::CopyRectTransform)>("CopyRectTransform");
  b.Extension<Pick<bool(Button*, Button*)>(&EE::CopyRectTransform)>("CopyRectTransform");
  b.Extension<&EE::ForceRebuildLayoutImmediate>("ForceRebuildLayoutImmediate");
  b.Extension<&EE::GetContentSize>("GetContentSize");
  b.Extension<&EE::SetImageRectEx>("SetImageRectEx");
  b.Extension<&EE::Contains>("Contains");

  b.Extension<&EE::GetLayoutGroupPaddingTop>("GetLayoutGroupPaddingTop");
  b.Extension<&EE::GetLayoutGroupPaddingBottom>("GetLayoutGroupPaddingBottom");
  b.Extension<&EE::GetLayoutGroupPaddingLeft>("GetLayoutGroupPaddingLeft");
  b.Extension<&EE::GetLayoutGroupPaddingRight>("GetLayoutGroupPaddingRight");
  b.Extension<&EE::GetHorizontalOrVerticalLayoutGroupSpacing>("GetHorizontalOrVerticalLayoutGroupSpacing");
  b.Extension<&EE::SetHorizontalOrVerticalLayoutGroupSpacing>("SetHorizontalOrVerticalLayoutGroupSpacing");
  b.Extension<&EE::SetPadding>("SetPadding");
  b.Extension<&EE::SetPaddingTop>("SetPaddingTop");
  b.Extension<&EE::SetChildAlignment>("SetChildAlignment");
  b.Extension<&EE::SetRecycleListPaddingLeft>("SetRecycleListPaddingLeft");
  b.Extension<&EE::SetRecycleListPaddingRight>("SetRecycleListPaddingRight");
  b.Extension<&EE::SetRecycleListPaddingTop>("SetRecycleListPaddingTop");
  b.Extension<&EE::SetRecycleListPaddingBottom>("SetRecycleListPaddingBottom");
  b.Extension<&EE::SetGridParams>("SetGridParams");
  b.Extension<&EE::SetStartCorner>("SetStartCorner");
  b.Extension<&EE::ScrollToTarget>("ScrollToTarget");
  b.Extension<&EE::SetLayoutElementMinWidthAndHeight>("SetLayoutElementMinWidthAndHeight");
  b.Extension<&EE::SetLayoutElementMinWidth>("SetLayoutElementMinWidth");
  b.Extension<&EE::SetLayoutElementMinHeight>("SetLayoutElementMinHeight");
  b.Extension<Pick<void(Component*, float, float)>(&EE::SetLayoutSize)>("SetLayoutSize");
  b.Extension<Pick<void(Component*)>(&EE::SetLayoutSize)>("SetLayoutSize");
}

void ExportCameraHelpers(BinderTable& b) {
  b.Extension<Pick<Vector2(const Vector3&, Canvas*)>(&EE::GetUIPosition)>("GetUIPosition");
  b.Extension<Pick<Vector2(Transform*)>(&EE::GetUIPosition)>("GetUIPosition");
  b.Extension<Pick<Vector2(Transform*, RectTransform*)>(&EE::GetUIPosition)>("GetUIPosition");
  b.Extension<Pick<Vector2(Transform*, Canvas*)>(&EE::GetUIPosition)>("GetUIPosition");
  b.Extension<Pick<Vector2(Transform*, Camera*)>(&EE::GetUIPosition)>("GetUIPosition");
  b.Extension<Pick<Vector2(Component*)>(&EE::GetUIPosition)>("GetUIPosition");
  b.Extension<&EE::GetUIPositionOtherUI>("GetUIPositionOtherUI");
  b.Extension<&EE::GetMainUIPosition>("GetMainUIPosition");
  b.Extension<Pick<Vector3(Transform*, Camera*)>(&EE::GetUIWorldPosition)>("GetUIWorldPosition");
  b.Extension<Pick<Vector3(Transform*, Canvas*)>(&EE::GetUIWorldPosition)>("GetUIWorldPosition");
  b.Extension<&EE::GetUIScreenPosition>("GetUIScreenPosition");
  b.Extension<&EE::GetUIBorder>("GetUIBorder");
  b.Extension<Pick<void(RectTransform*, Camera*, Camera*, Canvas*, float, float, float)>(
      &EE::SetUIPositionBy3DCamera)>("SetUIPositionBy3DCamera");
  b.Extension<Pick<void(Transform*, Camera*, Camera*, Canvas*, float, float, float)>(&EE::SetUIPositionBy3DCamera)>(
      "SetUIPositionBy3DCamera");
  b.Extension<&EE::SetUIPosByWorldPos>("SetUIPosByWorldPos");

  b.Extension<&EE::GetCameraOrthographicSize>("GetCameraOrthographicSize");
  b.Extension<&EE::SetCameraOrthographicSize>("SetCameraOrthographicSize");
  b.Extension<&EE::SetCameraCullingMaskNothing>("SetCameraCullingMaskNothing");
  b.Extension<&EE::SetCameraCullingMaskOneLayer>("SetCameraCullingMaskOneLayer");
  b.Extension<&EE::SetCameraCullingMask>("SetCameraCullingMask");

  b.Extension<Pick<void(Camera*, float, float, Vector3&)>(&EE::ScreenToWorldPoint)>("ScreenToWorldPoint");
  b.Extension<Pick<void(Camera*, const Vector2&, Vector3&)>(&EE::ScreenToWorldPoint)>("ScreenToWorldPoint");
  b.Extension<Pick<void(Camera*, float, float, float&, float&, float&)>(&EE::ScreenToWorldPoint)>(
      "ScreenToWorldPoint");
  b.Extension<&EE::GetInsectionFromViewPoint>("GetInsectionFromViewPoint");
  b.Extension<&EE::GetCameraFovPositionEx>("GetCameraFovPositionEx");
  b.Extension<&EE::GetCameraFovPosition>("GetCameraFovPosition");
  b.Extension<&EE::IsInCameraFovEx>("IsInCameraFovEx");
  b.Extension<&EE::IsInCameraFov>("IsInCameraFov");
}

// The skeleton helpers' defaults (isLoop false, isPlay true) as shorter forms.
template <typename T>
void PlaySpecify2(T* t, const std::string& name) {
  EE::PlaySpecifySkeletonAnimation(t, name);
}
template <typename T>
void PlaySpecify3(T* t, const std::string& name, bool isLoop) {
  EE::PlaySpecifySkeletonAnimation(t, name, isLoop);
}
template <typename T>
void PlaySpecify4(T* t, const std::string& name, bool isLoop, bool isPlay) {
  EE::PlaySpecifySkeletonAnimation(t, name, isLoop, isPlay);
}
template <typename T>
void PlayThenLoop3(T* t, const std::string& name, const std::string& loop) {
  EE::PlayThenLoopSkeletonAnimation(t, name, loop);
}
template <typename T>
void PlayThenLoop4(T* t, const std::string& name, const std::string& loop, bool isPlay) {
  EE::PlayThenLoopSkeletonAnimation(t, name, loop, isPlay);
}
template <typename T>
void PlayThenLoopEx3(T* t, const std::string& name, const std::string& loop) {
  EE::PlayThenLoopSkeletonAnimationEx(t, name, loop);
}
template <typename T>
void PlayThenLoopEx4(T* t, const std::string& name, const std::string& loop, bool isPlay) {
  EE::PlayThenLoopSkeletonAnimationEx(t, name, loop, isPlay);
}

void ExportGraphicsHelpers(BinderTable& b) {
  using GF = GameFramework::ImageEx;
  using TX = GameFramework::TextEx;
  using TC = GameFramework::TextCountdown;
  using TF = GameFramework::TextCountdownFull;
  b.Extension<&EE::IsActive>("IsActive");
  b.Extension<Pick<void(Component*, bool)>(&EE::SetActive)>("SetActive");
  b.Extension<Pick<void(GF*, bool)>(&EE::SetActive)>("SetActive");
  b.Extension<Pick<void(GF*, bool, bool)>(&EE::SetActive)>("SetActive");
  b.Extension<Pick<void(TX*, bool)>(&EE::SetActive)>("SetActive");
  b.Extension<Pick<void(TX*, bool, bool)>(&EE::SetActive)>("SetActive");
  b.Extension<Pick<void(TC*, bool)>(&EE::SetActive)>("SetActive");
  b.Extension<Pick<void(TC*, bool, bool)>(&EE::SetActive)>("SetActive");
  b.Extension<Pick<void(TF*, bool)>(&EE::SetActive)>("SetActive");
  b.Extension<Pick<void(TF*, bool, bool)>(&EE::SetActive)>("SetActive");

  b.Extension<Pick<void(Graphic*)>(&EE::SetGraphicGray)>("SetGraphicGray");
  b.Extension<Pick<void(Button*)>(&EE::SetGraphicGray)>("SetGraphicGray");
  b.Extension<Pick<void(Graphic*)>(&EE::SetGraphicWhite)>("SetGraphicWhite");
  b.Extension<Pick<void(Button*)>(&EE::SetGraphicWhite)>("SetGraphicWhite");
  b.Extension<Pick<void(Graphic*, float, float, float, float)>(&EE::SetGraphicColor)>("SetGraphicColor");
  b.Extension<Pick<void(Button*, float, float, float, float)>(&EE::SetGraphicColor)>("SetGraphicColor");
  b.Extension<&EE::SetGraphicAlpha>("SetGraphicAlpha");
  b.Extension<&EE::SetColor>("SetColor");
  b.Extension<&EE::SetAlpha>("SetAlpha");
  b.Extension<Pick<void(Component*, bool)>(&EE::SetRaycastTarget)>("SetRaycastTarget");
  b.Extension<&EE::SetCanvasGroupAlpha>("SetCanvasGroupAlpha");
  b.Extension<&EE::GetCanvasGroupAlpha>("GetCanvasGroupAlpha");
  b.Extension<Pick<void(GF*, const Color&)>(&EE::SetImageColor)>("SetImageColor");
  b.Extension<Pick<void(Button*, const Color&)>(&EE::SetImageColor)>("SetImageColor");
  b.Extension<&EE::SetRawImage>("SetRawImage");

  b.Extension<Pick<void(Button*, std::function<void()>)>(&EE::AddListener)>("AddListener");
  b.Extension<&EE::RemoveAllListener>("RemoveAllListener");
  b.Extension<&EE::SetSpriteName>("SetSpriteName");
  b.Extension<&EE::SetGray>("SetGray");
  b.Extension<&EE::SetGrayAndRaycastTarget>("SetGrayAndRaycastTarget");
  b.Extension<&EE::SetGrayAll>("SetGrayAll");
  b.Extension<&EE::SetInteractable>("SetInteractable");
  b.Extension<&EE::GetInteractable>("GetInteractable");
  b.Extension<Pick<void(Button*, bool)>(&EE::SetRaycastTarget)>("SetRaycastTarget");
  b.Extension<&EE::SetRaycastTargetEx>("SetRaycastTargetEx");

  b.Extension<Pick<void(ScrollRect*, std::function<void(Vector2)>)>(&EE::AddListener)>("AddListener");
  b.Extension<&EE::RemoveListener>("RemoveListener");
  b.Extension<&EE::AddToggleValueChange>("AddToggleValueChange");
  b.Extension<&EE::AddOptionsEx>("AddOptionsEx");
  b.Extension<&EE::SetSelectValue>("SetSelectValue");
  b.Extension<&EE::SetSelectTxtColor>("SetSelectTxtColor");

  b.Extension<&EE::SetRendererMaterialFloat>("SetRendererMaterialFloat");
  b.Extension<&EE::SetRendererMaterialRenderQueue>("SetRendererMaterialRenderQueue");
  b.Extension<&EE::ChangeMaterial>("ChangeMaterial");
  b.Extension<&EE::GetChildMeshRender>("GetChildMeshRender");
  b.Extension<&EE::GetChildMaterials>("GetChildMaterials");
  b.Extension<&EE::ChangeMaterials>("ChangeMaterials");
  b.Extension<&EE::RevertMaterials>("RevertMaterials");
}

void ExportTextHelpers(BinderTable& b) {
  b.Extension<&EE::SetFontColor>("SetFontColor");
  b.Extension<&EE::SetTextAnchor>("SetTextAnchor");
  b.Extension<&EE::GetLineSpacing>("GetLineSpacing");
  b.Extension<&EE::SetLineSpacing>("SetLineSpacing");
  b.Extension<&EE::SetTextAndGetPreferredHeight>("SetTextAndGetPreferredHeight");
  b.Extension<&EE::SetTextAndPreferredHeight>("SetTextAndPreferredHeight");
  b.Extension<&EE::GetSetTextPreferredHeight>("GetSetTextPreferredHeight");
  b.Extension<&EE::SetTextAndGetPreferredWidth>("SetTextAndGetPreferredWidth");
  b.Extension<&EE::SetTextAndPreferredWidth>("SetTextAndPreferredWidth");
  b.Extension<&EE::GetSetTextPreferredWidth>("GetSetTextPreferredWidth");
  b.Extension<&EE::GetOneTextPreferredHeight>("GetOneTextPreferredHeight");
  b.Extension<&EE::GetTextsPreferredHeight>("GetTextsPreferredHeight");
  b.Extension<&EE::SetOneTextAndPreferredFontSize>("SetOneTextAndPreferredFontSize");
  b.Extension<&EE::GetContentConvertToTextStrings>("GetContentConvertToTextStrings");
  b.Extension<Pick<void(Text*, const Color&, bool, const Color&)>(&EE::SetGrayWithColor)>("SetGrayWithColor");
  b.Extension<Pick<void(Text*, const Color&)>(&EE::SetGrayWithColor)>("SetGrayWithColor");
  b.Extension<&EE::SetShadowsColor>("SetShadowsColor");
  b.Extension<&EE::RestTextExLanguage>("RestTextExLanguage");
}

void ExportAnimationHelpers(BinderTable& b) {
  b.Extension<&EE::GetState>("GetState");
  b.Extension<&EE::PlayAnimByName>("PlayAnimByName");
  b.Extension<&EE::Play>("Play");
  b.Extension<&EE::SetSpeed>("SetSpeed");
  b.Extension<Pick<float(Animation*, const std::string&)>(&EE::GetAnimationTime)>("GetAnimationTime");
  b.Extension<&EE::OnCheckPlayingState>("OnCheckPlayingState");
  b.Extension<Pick<AnimationClip*(Animator*, int, const std::string&)>(&EE::GetClip)>("GetClip");
  b.Extension<Pick<AnimationClip*(Animator*, const std::string&)>(&EE::GetClip)>("GetClip");
  b.Extension<&EE::GetClipLength>("GetClipLength");
  b.Extension<Pick<float(Animator*, const std::string&)>(&EE::GetAnimationTime)>("GetAnimationTime");

  b.Extension<Pick<void(SkeletonImage*)>(&EE::InitSkeleton)>("InitSkeleton");
  b.Extension<Pick<void(RectTransform*)>(&EE::InitSkeleton)>("InitSkeleton");
  b.Extension<Pick<void(SkeletonAnimation*)>(&EE::InitSkeleton)>("InitSkeleton");
  b.Extension<Pick<void(Transform*)>(&EE::InitSkeleton)>("InitSkeleton");
  b.Extension<&PlaySpecify2<SkeletonImage>>("PlaySpecifySkeletonAnimation");
  b.Extension<&PlaySpecify3<SkeletonImage>>("PlaySpecifySkeletonAnimation");
  b.Extension<&PlaySpecify4<SkeletonImage>>("PlaySpecifySkeletonAnimation");
  b.Extension<&PlaySpecify2<RectTransform>>("PlaySpecifySkeletonAnimation");
  b.Extension<&PlaySpecify3<RectTransform>>("PlaySpecifySkeletonAnimation");
  b.Extension<&PlaySpecify4<RectTransform>>("PlaySpecifySkeletonAnimation");
  b.Extension<&PlaySpecify2<SkeletonAnimation>>("PlaySpecifySkeletonAnimation");
  b.Extension<&PlaySpecify3<SkeletonAnimation>>("PlaySpecifySkeletonAnimation");
  b.Extension<&PlaySpecify4<SkeletonAnimation>>("PlaySpecifySkeletonAnimation");
  b.Extension<&PlaySpecify2<Transform>>("PlaySpecifySkeletonAnimation");
  b.Extension<&PlaySpecify3<Transform>>("PlaySpecifySkeletonAnimation");
  b.Extension<&PlaySpecify4<Transform>>("PlaySpecifySkeletonAnimation");
  b.Extension<&PlayThenLoop3<SkeletonImage>>("PlayThenLoopSkeletonAnimation");
  b.Extension<&PlayThenLoop4<SkeletonImage>>("PlayThenLoopSkeletonAnimation");
  b.Extension<&PlayThenLoop3<RectTransform>>("PlayThenLoopSkeletonAnimation");
  b.Extension<&PlayThenLoop4<RectTransform>>("PlayThenLoopSkeletonAnimation");
  b.Extension<&PlayThenLoopEx3<SkeletonImage>>("PlayThenLoopSkeletonAnimationEx");
  b.Extension<&PlayThenLoopEx4<SkeletonImage>>("PlayThenLoopSkeletonAnimationEx");
  b.Extension<&PlayThenLoopEx3<RectTransform>>("PlayThenLoopSkeletonAnimationEx");
  b.Extension<&PlayThenLoopEx4<RectTransform>>("PlayThenLoopSkeletonAnimationEx");
  b.Extension<Pick<void(SkeletonImage*, bool)>(&EE::PlaySkeletonAnimation)>("PlaySkeletonAnimation");
  b.Extension<Pick<void(RectTransform*, bool)>(&EE::PlaySkeletonAnimation)>("PlaySkeletonAnimation");
  b.Extension<Pick<void(SkeletonImage*)>(&EE::ResetSkeletonAnimation)>("ResetSkeletonAnimation");
  b.Extension<Pick<void(RectTransform*)>(&EE::ResetSkeletonAnimation)>("ResetSkeletonAnimation");
  b.Extension<Pick<void(SkeletonImage*, float)>(&EE::SetSkeletonPlaySpeed)>("SetSkeletonPlaySpeed");
  b.Extension<Pick<void(RectTransform*, float)>(&EE::SetSkeletonPlaySpeed)>("SetSkeletonPlaySpeed");
  b.Extension<Pick<void(SkeletonImage*, const Color&)>(&EE::SetSkeletonColor)>("SetSkeletonColor");
  b.Extension<Pick<void(RectTransform*, const Color&)>(&EE::SetSkeletonColor)>("SetSkeletonColor");
  b.Extension<Pick<void(SkeletonImage*, float)>(&EE::SetSkeletonColorAlpha)>("SetSkeletonColorAlpha");
  b.Extension<Pick<void(RectTransform*, float)>(&EE::SetSkeletonColorAlpha)>("SetSkeletonColorAlpha");
  b.Extension<&EE::SetSkeletonSkin>("SetSkeletonSkin");

  b.Extension<&EE::GetGesturePos>("GetGesturePos");
  b.Extension<&EE::GetGestureDeltaPos>("GetGestureDeltaPos");
  b.Extension<&EE::GetPickedObject>("GetPickedObject");
  b.Extension<&EE::GetGestureSwipe>("GetGestureSwipe");

  b.Extension<&EE::SetParticleSystemStartColor>("SetParticleSystemStartColor");
  b.Extension<&EE::SetMaxParticles>("SetMaxParticles");
  b.Extension<&EE::SetParticleRadius>("SetParticleRadius");
}

// The engine types the helpers above take, with the members they touch.
void ExportHelperTypes(BinderTable& b) {
  b.Class<Renderer>("engine.Renderer", [](auto& c) {
    c.template Property<&Renderer::sharedMaterial, &Renderer::SetSharedMaterial>("sharedMaterial")
        .template Getter<&Renderer::material>("material")
        .template Getter<&Renderer::materialCount>("materialCount")
        .template Property<[](Renderer& r) { return r.enabled(); }, [](Renderer& r, bool v) { r.SetEnabled(v); }>(
            "enabled")
        .template Property<[](Renderer& r) {
                             std::vector<Material*> out;
                             for (const auto& m : r.sharedMaterials()) out.push_back(m.Get());
                             return out;
                           },
                           [](Renderer& r, const std::vector<Material*>& v) {
                             r.SetSharedMaterials(std::vector<Ref<Material>>(v.begin(), v.end()));
                           }>("sharedMaterials");
  });
  b.Class<SkinnedMeshRenderer>("engine.SkinnedMeshRenderer", [](auto&) {});
  b.Class<MeshRenderer>("engine.MeshRenderer", [](auto&) {});
  b.Class<Animation>("engine.Animation", [](auto& c) {
    c.template Method<static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play)>("Play")
        .template Method<static_cast<bool (Animation::*)()>(&Animation::Play)>("Play")
        .template Method<&Animation::GetClip>("GetClip")
        .template Getter<&Animation::States>("States")
        .template Property<&Animation::playAutomatically, &Animation::SetPlayAutomatically>("playAutomatically")
        .template Method<static_cast<void (Animation::*)()>(&Animation::Stop)>("Stop")
        .template Method<&Animation::RemoveClip>("RemoveClip")
        .template Method<&Animation::GetClipCount>("GetClipCount")
        .template Method<static_cast<bool (Animation::*)(const std::string&) const>(&Animation::IsPlaying)>(
            "IsPlaying")
        .template Getter<&Animation::isPlaying>("isPlaying");
  });
  b.Class<AnimationClip>("engine.AnimationClip", [](auto& c) {
    c.template Getter<&AnimationClip::name>("name")
        .template Getter<&AnimationClip::length>("length")
        .template Property<&AnimationClip::loop, &AnimationClip::SetLoop>("loop");
  });
  b.Class<AnimationState>("engine.AnimationState", [](auto& c) {
    c.template Getter<&AnimationState::name>("name")
        .template Getter<&AnimationState::length>("length")
        .template Getter<&AnimationState::time>("time")
        .template Getter<&AnimationState::enabled>("enabled")
        .template Getter<[](AnimationState& st) { return const_cast<AnimationClip*>(&st.clip()); }>("clip")
        .template Property<&AnimationState::speed, &AnimationState::SetSpeed>("speed")
        .template Property<&AnimationState::normalizedTime, &AnimationState::SetNormalizedTime>("normalizedTime");
  });
  b.Class<BaseMeshEffect>("engine.UI.BaseMeshEffect", [](auto&) {});
  b.Class<SkeletonImage>("Skeletal.Runtime.SkeletonImage", [](auto& c) {
    c.template Property<&SkeletonImage::freeze, &SkeletonImage::SetFreeze>("freeze")
        .template Property<&SkeletonImage::timeScale, &SkeletonImage::SetTimeScale>("timeScale");
  });
  b.Class<SkeletonRenderer>("Skeletal.Runtime.SkeletonRenderer", [](auto&) {});
  b.Class<SkeletonAnimation>("Skeletal.Runtime.SkeletonAnimation", [](auto&) {});
}

void ExportLayoutTypes(BinderTable& b) {
  b.Class<LayoutGroup>("engine.UI.LayoutGroup", [](auto& c) {
    c.template Property<&LayoutGroup::childAlignment, &LayoutGroup::SetChildAlignment>("childAlignment")
        .template Getter<&LayoutGroup::minWidth>("minWidth")
        .template Getter<&LayoutGroup::preferredWidth>("preferredWidth")
        .template Getter<&LayoutGroup::flexibleWidth>("flexibleWidth")
        .template Getter<&LayoutGroup::minHeight>("minHeight")
        .template Getter<&LayoutGroup::preferredHeight>("preferredHeight")
        .template Getter<&LayoutGroup::flexibleHeight>("flexibleHeight")
        .template Method<&LayoutGroup::SetDirty>("SetDirty");
  });
  using HV = HorizontalOrVerticalLayoutGroup;
  b.Class<HV>("engine.UI.HorizontalOrVerticalLayoutGroup", [](auto& c) {
    c.template Property<&HV::spacing, &HV::SetSpacing>("spacing")
        .template Property<&HV::childForceExpandWidth, &HV::SetChildForceExpandWidth>("childForceExpandWidth")
        .template Property<&HV::childForceExpandHeight, &HV::SetChildForceExpandHeight>("childForceExpandHeight")
        .template Property<&HV::childControlWidth, &HV::SetChildControlWidth>("childControlWidth")
        .template Property<&HV::childControlHeight, &HV::SetChildControlHeight>("childControlHeight");
  });
  b.Class<HorizontalLayoutGroup>("engine.UI.HorizontalLayoutGroup", [](auto&) {});
  b.Class<VerticalLayoutGroup>("engine.UI.VerticalLayoutGroup", [](auto&) {});
  using G = GridLayoutGroup;
  b.Class<G>("engine.UI.GridLayoutGroup", [](auto& c) {
    c.template Property<[](const G& g) { return static_cast<int>(g.startCorner()); },
                        [](G& g, int v) { g.SetStartCorner(static_cast<G::Corner>(v)); }>("startCorner")
        .template Property<[](const G& g) { return static_cast<int>(g.startAxis()); },
                           [](G& g, int v) { g.SetStartAxis(static_cast<G::Axis>(v)); }>("startAxis")
        .template Property<&G::cellSize, &G::SetCellSize>("cellSize")
        .template Property<&G::spacing, &G::SetSpacing>("spacing")
        .template Property<[](const G& g) { return static_cast<int>(g.constraint()); },
                           [](G& g, int v) { g.SetConstraint(static_cast<G::Constraint>(v)); }>("constraint")
        .template Property<&G::constraintCount, &G::SetConstraintCount>("constraintCount");
  });
  b.Class<LayoutElement>("engine.UI.LayoutElement", [](auto& c) {
    c.template Property<&LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout>("ignoreLayout")
        .template Property<&LayoutElement::minWidth, &LayoutElement::SetMinWidth>("minWidth")
        .template Property<&LayoutElement::minHeight, &LayoutElement::SetMinHeight>("minHeight")
        .template Property<&LayoutElement::preferredWidth, &LayoutElement::SetPreferredWidth>("preferredWidth")
        .template Property<&LayoutElement::preferredHeight, &LayoutElement::SetPreferredHeight>("preferredHeight")
        .template Property<&LayoutElement::flexibleWidth, &LayoutElement::SetFlexibleWidth>("flexibleWidth")
        .template Property<&LayoutElement::flexibleHeight, &LayoutElement::SetFlexibleHeight>("flexibleHeight")
        .template Property<&LayoutElement::layoutPriority, &LayoutElement::SetLayoutPriority>("layoutPriority");
  });
  using F = ContentSizeFitter;
  b.Class<F>("engine.UI.ContentSizeFitter", [](auto& c) {
    c.template Property<[](const F& f) { return static_cast<int>(f.horizontalFit()); },
                        [](F& f, int v) { f.SetHorizontalFit(static_cast<F::FitMode>(v)); }>("horizontalFit")
        .template Property<[](const F& f) { return static_cast<int>(f.verticalFit()); },
                           [](F& f, int v) { f.SetVerticalFit(static_cast<F::FitMode>(v)); }>("verticalFit")
        .template Method<&F::SetLayoutHorizontal>("SetLayoutHorizontal")
        .template Method<&F::SetLayoutVertical>("SetLayoutVertical");
  });
  b.Class<RecyclingScrollRect>("engine.UI.RecyclingScrollRect", [](auto& c) {
    c.template Field<&RecyclingScrollRect::PaddingLeft>("PaddingLeft")
        .template Field<&RecyclingScrollRect::PaddingRight>("PaddingRight")
        .template Field<&RecyclingScrollRect::PaddingTop>("PaddingTop")
        .template Field<&RecyclingScrollRect::PaddingBottom>("PaddingBottom");
  });
  b.Enum<CameraClearFlags>("engine.CameraClearFlags", [](auto& e) {
    e.Value("Skybox", CameraClearFlags::Skybox)
        .Value("SolidColor", CameraClearFlags::SolidColor)
        .Value("Depth", CameraClearFlags::Depth)
        .Value("Nothing", CameraClearFlags::Nothing);
  });
}

}  // namespace

void ExportEngineExtension(BinderTable& b) {
  ExportLayoutTypes(b);
  ExportHelperTypes(b);
  ExportTransformHelpers(b);
  ExportRectHelpers(b);
  ExportCameraHelpers(b);
  ExportGraphicsHelpers(b);
  ExportTextHelpers(b);
  ExportAnimationHelpers(b);
}

}  // namespace Lumora::GameFramework::LuaExport
