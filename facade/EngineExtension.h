// EngineExtension: static helpers on engine objects that take and give plain
// numbers, shared by the scripts (each helper is a method of every exported
// type its first parameter accepts) and by native code.
//
// Index (one source file per family):
//   EngineExtensionTransform.cpp  parenting, sibling order, positions, scale,
//                                 rotation, facing, distances, layers, paths
//   EngineExtensionRect.cpp       UI rectangles, anchors, layout groups and
//                                 elements, the recycling list, grid scrolling
//   EngineExtensionCamera.cpp     UI projection, camera settings, the ground
//                                 plane; the class's static state
//   EngineExtensionGraphics.cpp   activity and the cull flag, graphic
//                                 colours and the gray convention, buttons,
//                                 toggles, scroll views, dropdowns,
//                                 renderers and materials
//   EngineExtensionText.cpp       setting and measuring texts, fitting the
//                                 font size, lines, shadows, languages
//   EngineExtensionAnimation.cpp  the legacy animation and the animator,
//                                 skeletons (UI and scene), gesture
//                                 records, particles
//
// Conventions: out-parameters are the trailing float references, which a
// script gets back as results in order. A null or destroyed first argument
// (and a component whose transform is not a UI rectangle where one is
// needed) throws engine::NullReferenceError, which reaches a script as a Lua
// error. A component looked up on the object and not found does nothing.
// Normalising: a vector longer than 0.00001 is divided by its length, a
// shorter one becomes zero. Euler angles read back are in [0, 360).
// Main thread only; the static state is not guarded.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Ray.h"
#include "engine/Rect.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "engine/ui/TextGenerator.h"

namespace engine {
class Animation;
class AnimationClip;
class AnimationState;
class Animator;
class Button;
class Camera;
class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Dropdown;
class Graphic;
class GridLayoutGroup;
class Image;
class LayoutElement;
class LayoutGroup;
class Material;
class ParticleSystem;
class RecyclingScrollRect;
class RectTransform;
class RawImage;
class Renderer;
class ScrollRect;
class SkeletonAnimation;
class SkeletonImage;
class SkinnedMeshRenderer;
class Text;
class Texture2D;
class Toggle;
}  // namespace engine

namespace engine::gesture {
struct Gesture;
}

namespace Lumora::GameFramework {

class ButtonEx;
class DropdownEx;
class ImageEx;
class TextCountdown;
class TextCountdownFull;
class TextEx;

class EngineExtension {
 public:
  using Component = engine::Component;
  using GameObject = engine::GameObject;
  using Transform = engine::Transform;
  using RectTransform = engine::RectTransform;
  using Vector2 = engine::Vector2;
  using Vector3 = engine::Vector3;
  using Vector4 = engine::Vector4;

  // ---- objects, parenting and order

  // Back to the resource module's instance cache (not kept); an object no
  // cache owns is destroyed; null does nothing.
  static void Release(GameObject* go);
  static void InitTransform(Component* cmpt);
  static void SetParentAndInitTrans(Component* cmpt, Component* parent);
  static void SetParentAndInitTrans(GameObject* obj, Component* parent);
  static void SetParentPure(Component* cmpt, Component* parent);
  static void SetParentPure(GameObject* obj, Component* parent);
  // `tran` ends directly before `target` among target's siblings.
  static void SetAsFrontSibling(Transform* tran, Transform* target);
  // The object's component of type T, added when it has none (a destroyed
  // one counts as none). Native only.
  template <typename T>
  static T* GetComponentOrAdd(GameObject* obj) {
    return Need(obj).template GetOrAddComponent<T>();
  }

  // ---- local position

  static void SetLocalPositionZero(Component* cmpt);
  static void SetLocalPositionEx(Component* cmpt, float x, float y, float z);
  static void SetLocalPosition(Component* cmpt, const Vector3& pos);
  static void SetLocalPositionX(Component* cmpt, float x);
  static void SetLocalPositionY(Component* cmpt, float y);
  static void SetLocalPositionZ(Component* cmpt, float z);
  // The target's local position as numbers (no conversion between parents).
  static void SetLocalPositionFromTarget(Component* cmpt, Transform* target);
  static Vector3 GetLocalPosition(Component* cmpt);
  static void GetLocalPositionEx(Component* cmpt, float& x, float& y, float& z);
  static float GetLocalPositionX(Component* cmpt);
  static float GetLocalPositionY(Component* cmpt);

  // ---- world position

  static void SetPostionZero(Component* cmpt);
  static void SetPositionEx(Component* cmpt, float x, float y, float z);
  static void SetPositionEx(GameObject* go, float x, float y, float z);
  static void SetPosition(Component* cmpt, const Vector3& pos);
  static void SetPositionX(Component* cmpt, float x);
  static void SetPositionY(Component* cmpt, float y);
  static void SetPositionZ(Component* cmpt, float z);
  static void SetPositionFromTarget(Component* cmpt, Transform* target);
  static void SetPosRotByTarget(Transform* tran, Transform* target);
  // Moves `percent` (clamped to 0..1) of the way to the target; reports where it ended.
  static void MovePercentToTargetPos(Transform* tran, float targetX, float targetY, float targetZ, float percent,
                                     float& finalPosX, float& finalPosY, float& finalPosZ);
  static Vector3 GetPosition(Component* cmpt);
  static Vector3 GetPosition(GameObject* obj);
  static void GetPositionEx(Component* cmpt, float& x, float& y, float& z);
  static float GetPositionX(Component* cmpt);
  static float GetPositionY(Component* cmpt);
  // The world point at the offset along the object's own unit axes (scale
  // does not stretch it).
  static void GetPositionOffset(Transform* tran, float offsetX, float offsetY, float offsetZ, float& x, float& y,
                                float& z);
  static void OffsetPositionInSelf(Transform* tran, float posX, float posY, float posZ, float offsetX, float offsetY,
                                   float offsetZ, float& x, float& y, float& z);

  // ---- scale

  static void SetLocalScaleZero(Component* cmpt);
  static void SetLocalScaleOne(Component* cmpt);
  static void SetLocalScaleEx(Component* cmpt, float x, float y, float z);
  static void SetLocalScale(Component* cmpt, const Vector3& scale);
  static void SetLocalScaleVal(Component* cmpt, float val);
  static void SetLocalScaleX(Component* cmpt, float x);
  static void SetLocalScaleY(Component* cmpt, float y);
  static void SetLocalScaleZ(Component* cmpt, float z);
  static Vector3 GetLocalScale(Component* cmpt);
  static void GetLocalScaleEx(Component* cmpt, float& x, float& y, float& z);
  static float GetLocalScaleX(Component* cmpt);
  // Scale one or zero; the object stays active.
  static void ShowHideByScale(Component* cmpt, bool isShow);

  // ---- rotation and Euler angles

  static void SetRotation(Transform* tran, float x, float y, float z, float w);
  // The WORLD rotation to identity.
  static void SetLocalRotationOne(Component* cmpt);
  static void SetLocalEulerAngle(Component* cmpt, float x, float y, float z);
  static void SetTargetAngle(Transform* target, float xAngle, float yAngle, float zAngle);
  static void SetLocalEulerAngleOrigin(Component* cmpt, const Vector3& v3);
  static void SetLocalEulerAngleY(Component* cmpt, float y);
  static void SetLocalEulerAngleZ(Component* cmpt, float z);
  static Vector3 GetLocalEulerAngleOrigin(Component* cmpt);
  static void GetLocalEulerAngle(Component* cmpt, float& x, float& y, float& z);
  static Vector3 GetEulerAngle(Component* cmpt);
  static float GetEulerAngleY(Component* cmpt);
  static float GetLocalEulerAngleX(Component* cmpt);
  static float GetLocalEulerAngleY(Component* cmpt);
  static float GetLocalEulerAngleZ(Component* cmpt);
  // relativeTo: 0 world axes, 1 the object's own.
  static void RotateAxisY(Component* cmpt, float y, Transform::Space relativeTo = Transform::Space::Self);
  static void LookAt(Transform* target, float x, float y, float z);

  // ---- directions and facing

  static void GetForwardXYZ(Transform* tran, float& x, float& y, float& z);
  static void GetUpXYZ(Transform* tran, float& x, float& y, float& z);
  static void GetRightXYZ(Transform* tran, float& x, float& y, float& z);
  static void SetForward(Transform* tran, float x, float y, float z);
  static void SetUpXYZ(Transform* tran, float x, float y, float z);
  static void SetTargetDirection(Transform* target, float forwardX, float forwardY, float forwardZ,
                                 float& yAngleAfterSet);
  // A pure yaw: ClockwiseAngle from world forward to the direction.
  static void FaceToDirection(Transform* target, const Vector3& dir);
  static void FaceToDirection(Transform* target, float x, float y, float z);
  // The world Euler angles looking at endPos would give; the object is left as it was.
  static void FaceToDirection(Transform* target, const Vector3& endPos, float& x, float& y, float& z);
  // Cancels the object's tweens, then turns it towards endPos over `time` seconds.
  static void FaceToDirection(Transform* target, const Vector3& endPos, float time);
  static void RotateHorizontalToDirectionXZ(Transform* tran, float dirX, float dirZ);
  // Degrees between two directions, positive turning clockwise seen from
  // above; opposite directions +180, a zero vector +90. Native only.
  static float ClockwiseAngle(const Vector3& from, const Vector3& to);

  // ---- distances and angles

  static float DistanceLocalToPos(Transform* trans, const Vector3& pos);
  static float DistanceToPos(Transform* trans, const Vector3& pos);
  static float DistanceToTarget(Transform* trans, Transform* target);
  static float SqrDisToPos(Transform* trans, const Vector3& pos);
  // Heading from the local position to pos in the x-z plane, from +x towards +z.
  static float AngleYLocalToPos(Transform* trans, const Vector3& pos);

  // ---- layers and paths

  static void SetLayer(GameObject* go, int layerIndex);
  // One lookup of the name; an unknown one passes -1 on (logged, not set).
  static void SetLayerRecursively(GameObject* go, const std::string& layerName);
  static void SetLayerRecursively(Transform* transform, const std::string& layerName);
  // Names from below the child of `parent` down to the object (top first).
  static std::vector<std::string> GetPath(Component* cmpt, Transform* parent);

  // ---- UI rectangles

  static float GetWidth(RectTransform* item);
  static float GetHeight(RectTransform* item);
  static float GetHalfWidth(RectTransform* item);
  static float GetHalfHeight(RectTransform* item);
  static float GetX(RectTransform* item);
  static float GetY(RectTransform* item);
  static float GetRectWidth(Component* cmpt);
  static void GetRectHeight(Component* cmpt, float& height);
  static void GetRectSize(Component* cmpt, float& width, float& height);
  static void GetRectEx(RectTransform* rectTrans, float& x, float& y, float& width, float& height);
  // Also the size in screen pixels over the main scaler's reference resolution.
  static void GetRectWithPixel(RectTransform* rectTransform, float& x, float& y, float& width, float& height,
                               float& widthPixel, float& heightPixel);
  static void SetSizeDelta(Component* cmpt, const Vector2& size);
  static void SetSizeDeltaEx(Component* cmpt, float x, float y);
  static void SetSizeDeltaX(Component* cmpt, float x);
  static void SetSizeDeltaY(Component* cmpt, float y);
  static void GetSizeDeltaEx(Component* cmpt, float& x, float& y);
  static void GetSizeDeltaX(Component* cmpt, float& x);
  static void GetSizeDeltaY(Component* cmpt, float& y);
  static void GetAnchoredPosition(Component* cmpt, float& x, float& y);
  static void GetAnchoredPositionX(Component* cmpt, float& x);
  static void GetAnchoredPositionY(Component* cmpt, float& y);
  static void SetAnchoredPosition(Component* cmpt, const Vector2& pos);
  static void SetAnchoredPositionEx(Component* cmpt, float x, float y);
  static void SetAnchoredPositionX(Component* cmpt, float x);
  static void SetAnchoredPositionY(Component* cmpt, float y);
  // True (and nothing changed) when already within 0.0001 of pos.
  static bool CopyAnchoredPosition(RectTransform* cmpt, const Vector2& pos);
  static void SetPivotEx(RectTransform* rectTran, float x, float y);
  // Both anchors to one of the nine alignment points; other values do nothing.
  static void SetAnchor(RectTransform* cmpt, engine::TextAnchor anchor);
  static void SetAnchor(RectTransform* cmpt, int a);
  static void SetAnchorEx(Component* cmpt, float minX, float minY, float maxX, float maxY);
  // Offsets as given: lower-left (left, bottom), upper-right (right, up).
  static void SetRectOffset(Component* cmpt, float left, float right, float up, float bottom);
  // The button's size, pivot and world position; true when it was already in place.
  static bool CopyRectTransform(RectTransform* cmpt, engine::Button* tarBtn);
  static bool CopyRectTransform(engine::Button* srcBtn, engine::Button* tarBtn);
  static void ForceRebuildLayoutImmediate(RectTransform* cmpt);
  // Rebuilds, then the preferred size along the fitted axis; (0, 0) for neither.
  static Vector2 GetContentSize(engine::ContentSizeFitter* fitter, RectTransform* rect);
  static void SetImageRectEx(engine::Image* img, float preferredSizeScale);
  // Half-open, negative sizes allowed.
  static bool Contains(const engine::RectInt& rect, int x, int y);

  // ---- layout groups, grids, layout elements, the recycling list

  static int GetLayoutGroupPaddingTop(Component* cmpt);
  static int GetLayoutGroupPaddingBottom(engine::LayoutGroup* cmpt);
  static int GetLayoutGroupPaddingLeft(engine::LayoutGroup* cmpt);
  static int GetLayoutGroupPaddingRight(engine::LayoutGroup* cmpt);
  static float GetHorizontalOrVerticalLayoutGroupSpacing(Component* cmpt);
  static void SetHorizontalOrVerticalLayoutGroupSpacing(Component* cmpt, float spacing);
  static void SetPadding(engine::LayoutGroup* layout, int left, int right, int top, int bottom);
  static void SetPaddingTop(engine::LayoutGroup* layout, int top);
  static void SetChildAlignment(engine::LayoutGroup* layout, int alignment);
  static void SetRecycleListPaddingLeft(engine::RecyclingScrollRect* layout, int left);
  static void SetRecycleListPaddingRight(engine::RecyclingScrollRect* layout, int right);
  static void SetRecycleListPaddingTop(engine::RecyclingScrollRect* layout, int top);
  static void SetRecycleListPaddingBottom(engine::RecyclingScrollRect* layout, int bottom);
  // Keeps the vertical spacing.
  static void SetGridParams(engine::GridLayoutGroup* gridLayoutGroup, float cellSizeX, float cellSizeY,
                            float spacingX);
  static void SetStartCorner(engine::GridLayoutGroup* gridLayoutGroup, int corner);
  // Scrolls the grid (the content) in its parent (the viewport) so that the
  // row of item `index` (from 1) comes to the top.
  static void ScrollToTarget(engine::GridLayoutGroup* layout, int index);
  // The height comes first.
  static void SetLayoutElementMinWidthAndHeight(engine::LayoutElement* item, float _minHeight, float _minWidth);
  static void SetLayoutElementMinWidth(engine::LayoutElement* item, float minWidth);
  static void SetLayoutElementMinHeight(engine::LayoutElement* item, float minHeight);
  // The preferred size of the object's layout element; width and height 0
  // take an extended image's own preferred size.
  static void SetLayoutSize(Component* cmpt, float width, float height);
  static void SetLayoutSize(Component* cmpt);

  // ---- UI projection (the "init" ones answer zero before GameConfig::IsInited)

  static Vector2 GetUIPosition(const Vector3& targetPos, engine::Canvas* canvas);
  static Vector2 GetUIPosition(Transform* tran);
  static Vector2 GetUIPosition(Transform* tran, RectTransform* parent);
  static Vector2 GetUIPosition(Transform* tran, engine::Canvas* canvas);
  static Vector2 GetUIPosition(Transform* tran, engine::Camera* camera);
  static Vector2 GetUIPosition(Component* cmpt);
  static Vector2 GetUIPositionOtherUI(Transform* tran, engine::Camera* camera);
  static Vector2 GetMainUIPosition(Transform* tran, engine::Canvas* canvas);
  static Vector3 GetUIWorldPosition(Transform* tran, engine::Camera* camera);
  static Vector3 GetUIWorldPosition(Transform* tran, engine::Canvas* canvas);
  static Vector2 GetUIScreenPosition(Transform* tran);
  // (left, bottom, right, top) in main-UI-root coordinates.
  static Vector4 GetUIBorder(Component* cmpt);
  static void SetUIPositionBy3DCamera(RectTransform* rectTran, engine::Camera* camera3D, engine::Camera* uiCamera,
                                      engine::Canvas* canvas, float worldPosX, float worldPosY, float worldPosZ);
  static void SetUIPositionBy3DCamera(Transform* tran, engine::Camera* camera3D, engine::Camera* uiCamera,
                                      engine::Canvas* canvas, float worldPosX, float worldPosY, float worldPosZ);
  static void SetUIPosByWorldPos(RectTransform* rectTran, engine::Camera* camera3D, engine::Camera* uiCamera,
                                 RectTransform* rectangle, float worldPosX, float worldPosY, float worldPosZ);

  // ---- camera settings

  static float GetCameraOrthographicSize(engine::Camera* camera);
  static void SetCameraOrthographicSize(engine::Camera* camera, float size);
  static void SetCameraCullingMaskNothing(engine::Camera* camera);
  // 1 << (index & 31): an unknown name (-1) selects layer 31.
  static void SetCameraCullingMaskOneLayer(engine::Camera* camera, const std::string& layerName);
  static void SetCameraCullingMask(engine::Camera* camera, int cullingMask);

  // ---- screen, viewport and ground

  // The ground point under a screen point; posOut stays for a null or disabled camera.
  static void ScreenToWorldPoint(engine::Camera* camera, float x, float y, Vector3& posOut);
  static void ScreenToWorldPoint(engine::Camera* camera, const Vector2& posIn, Vector3& posOut);
  static void ScreenToWorldPoint(engine::Camera* camera, float inX, float inY, float& outX, float& outY,
                                 float& outZ);
  static bool GetInsectionFromViewPoint(engine::Camera* camera, const Vector3& pos, Vector3& intersection);
  static void GetCameraFovPositionEx(engine::Camera* m_camera, float width, float height, float offset, float& ld_x,
                                     float& ld_y, float& lu_x, float& lu_y, float& ru_x, float& ru_y, float& rd_x,
                                     float& rd_y);
  static void GetCameraFovPosition(engine::Camera* m_camera, float offset, float& ld_x, float& ld_y, float& lu_x,
                                   float& lu_y, float& ru_x, float& ru_y, float& rd_x, float& rd_y);
  // The quadrilateral is computed by the first call of a frame only; later
  // calls in that frame reuse it whatever camera and insets they pass.
  static bool IsInCameraFovEx(engine::Camera* m_camera, float x, float z, float top, float bot, float left,
                              float right);
  static bool IsInCameraFov(engine::Camera* m_camera, float x, float z);

  // ---- activity (the cull-flag forms change the flag only when the wanted
  // visibility differs; with isRealActive they set the object's active state
  // and leave the flag, so a culled control activated for real stays hidden)

  static bool IsActive(Component* component);
  static void SetActive(Component* cmpt, bool bActive);
  static void SetActive(ImageEx* img, bool bActive);
  static void SetActive(ImageEx* img, bool bActive, bool isRealActive);
  static void SetActive(TextEx* text, bool bActive);
  static void SetActive(TextEx* text, bool bActive, bool isRealActive);
  // The countdowns act on their text (nothing without one).
  static void SetActive(TextCountdown* timeText, bool bActive);
  static void SetActive(TextCountdown* timeText, bool bActive, bool isRealActive);
  static void SetActive(TextCountdownFull* timeText, bool bActive);
  static void SetActive(TextCountdownFull* timeText, bool bActive, bool isRealActive);

  // ---- graphic colours: gray is (0, 0, 0, a), white (1, 1, 1, a); a
  // button's forms act on its image (the target graphic as an image)

  static void SetGraphicGray(engine::Graphic* graphic);
  static void SetGraphicGray(engine::Button* button);
  static void SetGraphicWhite(engine::Graphic* graphic);
  static void SetGraphicWhite(engine::Button* button);
  static void SetGraphicColor(engine::Graphic* graphic, float r, float g, float b, float a);
  static void SetGraphicColor(engine::Button* button, float r, float g, float b, float a);
  static void SetGraphicAlpha(engine::Graphic* gp, float a);
  // The object's first graphic; nothing without one.
  static void SetColor(Component* cmpt, const engine::Color& c);
  static void SetAlpha(Component* cmpt, float a);
  static void SetRaycastTarget(Component* cmpt, bool isTarget);
  static void SetCanvasGroupAlpha(engine::CanvasGroup* canvasGroup, float a);
  static float GetCanvasGroupAlpha(engine::CanvasGroup* canvasGroup);
  // A null image does nothing.
  static void SetImageColor(ImageEx* image, const engine::Color& color);
  // The button object's extended image; nothing without one.
  static void SetImageColor(engine::Button* btn, const engine::Color& color);
  static void SetRawImage(engine::RawImage* img, engine::Texture2D* tex2d);

  // ---- buttons

  static void AddListener(engine::Button* btn, std::function<void()> action);
  // Run-time listeners only; the authored ones stay.
  static void RemoveAllListener(engine::Button* btn);
  // On the button object's extended image; nothing without one.
  static void SetSpriteName(engine::Button* btn, const std::string& spriteName);
  static void SetGray(engine::Button* btn, bool isGray);
  static void SetGrayAndRaycastTarget(engine::Button* btn, bool isGray);
  // Every extended image, then every extended text, of the object and its
  // active descendants.
  static void SetGrayAll(engine::Button* btn, bool isGray);
  // The flag, then white or gray on the button's image.
  static void SetInteractable(engine::Button* btn, bool interactable);
  // The image's red channel above 0, not the flag.
  static bool GetInteractable(engine::Button* btn);
  static void SetRaycastTarget(engine::Button* btn, bool enable);
  // Enables or disables the target graphic component as a whole.
  static void SetRaycastTargetEx(ButtonEx* btn, bool enable);

  // ---- toggles

  static void AddToggleValueChange(engine::Toggle* tog, std::function<void(bool)> action);

  // ---- scroll views

  static void AddListener(engine::ScrollRect* sr, std::function<void(Vector2)> action);
  // The last listener that is the same delegate.
  static void RemoveListener(engine::ScrollRect* sr, const std::function<void(Vector2)>& action);

  // ---- dropdowns

  // One text option per string, after the existing ones.
  static void AddOptionsEx(engine::Dropdown* dropdown, const std::vector<std::string>& options);
  // Through the value: the listeners hear a change only.
  static void SetSelectValue(engine::Dropdown* dropdown, int select);
  // The item colours the list takes each time it opens.
  static void SetSelectTxtColor(DropdownEx* dropdown, const engine::Color& normalColor,
                                const engine::Color& selectColor);

  // ---- renderers and materials

  static void SetRendererMaterialFloat(engine::Renderer* renderer, bool isSharedMaterial,
                                       const std::string& propertyName, float value);
  static void SetRendererMaterialRenderQueue(engine::Renderer* renderer, bool isSharedMaterial, int renderQueue);
  // The object's mesh renderer; nothing without one.
  static void ChangeMaterial(Transform* transform, engine::Material* material);
  // Every skinned mesh renderer in the object and below, inactive ones
  // included, in hierarchy order.
  static std::vector<engine::SkinnedMeshRenderer*> GetChildMeshRender(Transform* transform);
  // Their shared materials, renderer after renderer, in slot order.
  static std::vector<engine::Material*> GetChildMaterials(Transform* transform);
  static void ChangeMaterials(Transform* transform, engine::Material* material);
  // Slot by slot from the saved list; a list too short throws
  // std::out_of_range at the renderer that would read past its end, the
  // ones before it already restored.
  static void RevertMaterials(Transform* transform, const std::vector<engine::Material*>& materials);

  // ---- texts (a nil content returns 0 and leaves the text)

  static void SetFontColor(engine::Text* txt, float r, float g, float b, float a);
  static void SetTextAnchor(engine::Text* text, int anchor);
  static float GetLineSpacing(TextEx* text);
  static void SetLineSpacing(TextEx* text, float lineSpacing);
  static float SetTextAndGetPreferredHeight(engine::Text* text, const std::optional<std::string>& content);
  static void SetTextAndPreferredHeight(engine::Text* text, const std::optional<std::string>& content);
  static float GetSetTextPreferredHeight(engine::Text* text, const std::optional<std::string>& content);
  static float SetTextAndGetPreferredWidth(engine::Text* text, const std::optional<std::string>& content);
  static void SetTextAndPreferredWidth(engine::Text* text, const std::optional<std::string>& content);
  static float GetSetTextPreferredWidth(engine::Text* text, const std::optional<std::string>& content);
  // Measured in the text's rectangle with its settings; the text is not changed.
  static float GetOneTextPreferredHeight(engine::Text* text, const std::optional<std::string>& content);
  static std::vector<float> GetTextsPreferredHeight(engine::Text* text, const std::vector<std::string>& contents);
  // Sets the text, then lowers the font size by 2 until the raw height fits
  // the rectangle, never below 1; a nil content empties the text and stops.
  static void SetOneTextAndPreferredFontSize(engine::Text* text, const std::optional<std::string>& content);
  // The content cut by the lines of the text's last layout (UTF-16 starts);
  // a shorter content throws std::out_of_range.
  static std::vector<std::string> GetContentConvertToTextStrings(engine::Text* text, const std::string& content);
  static void SetGrayWithColor(engine::Text* text, const engine::Color& color, bool alsoSetShadowColor,
                               const engine::Color& shadowColor);
  static void SetGrayWithColor(engine::Text* text, const engine::Color& color);
  // Every shadow effect on the object, outlines included.
  static void SetShadowsColor(Component* cmpt, const engine::Color& color);
  static engine::TextGenerator* GetCachedTextGeneratorForLayout(engine::Text* text);
  // Every extended text at and below, inactive ones included.
  static void RestTextExLanguage(RectTransform* transform);

  // ---- legacy animation and animator (unknown names give 0 or null)

  static engine::AnimationState* GetState(engine::Animation* animation, const std::string& name);
  static void PlayAnimByName(engine::Animation* animation, const std::string& name);
  // Plays the named state at the normalised time; nothing when the component
  // is null or has no such state.
  static void Play(engine::Animation* animation, const std::string& name, float time);
  static void SetSpeed(engine::Animation* animation, float speed);
  static float GetAnimationTime(engine::Animation* animation, const std::string& clipName);
  static bool OnCheckPlayingState(engine::Animator* animator, int layIndex, const std::string& playingStateName);
  // The controller's first clip of exactly that name; layIndex is not used.
  static engine::AnimationClip* GetClip(engine::Animator* animator, int layIndex, const std::string& clipName);
  static engine::AnimationClip* GetClip(engine::Animator* animator, const std::string& clipName);
  static float GetClipLength(engine::Animator* animator, int layIndex, const std::string& clipName);
  static float GetAnimationTime(engine::Animator* animator, const std::string& clipName);

  // ---- skeletons: the rectangle forms find the UI skeleton, the transform
  // forms the scene one, and do nothing without it

  static void InitSkeleton(engine::SkeletonImage* target);
  static void InitSkeleton(RectTransform* cmpt);
  static void InitSkeleton(engine::SkeletonAnimation* target);
  static void InitSkeleton(Transform* cmpt);
  // Unknown names do nothing; the UI form freezes when not isPlay, the scene
  // form does not use isPlay.
  static void PlaySpecifySkeletonAnimation(engine::SkeletonImage* target, const std::string& animationName,
                                           bool isLoop = false, bool isPlay = true);
  static void PlaySpecifySkeletonAnimation(RectTransform* cmpt, const std::string& animationName,
                                           bool isLoop = false, bool isPlay = true);
  static void PlaySpecifySkeletonAnimation(engine::SkeletonAnimation* target, const std::string& animationName,
                                           bool isLoop = false, bool isPlay = true);
  static void PlaySpecifySkeletonAnimation(Transform* cmpt, const std::string& animationName, bool isLoop = false,
                                           bool isPlay = true);
  // An unknown loop name throws engine::SkeletalError after the first
  // animation was set, the freeze flag unchanged.
  static void PlayThenLoopSkeletonAnimation(engine::SkeletonImage* target, const std::string& animName,
                                            const std::string& animLoopName, bool isPlay = true);
  static void PlayThenLoopSkeletonAnimation(RectTransform* cmpt, const std::string& animName,
                                            const std::string& animLoopName, bool isPlay = true);
  static void PlayThenLoopSkeletonAnimationEx(engine::SkeletonImage* target, const std::string& animName,
                                              const std::string& animLoopName, bool isPlay = true);
  static void PlayThenLoopSkeletonAnimationEx(RectTransform* cmpt, const std::string& animName,
                                              const std::string& animLoopName, bool isPlay = true);
  static void PlaySkeletonAnimation(engine::SkeletonImage* target, bool isPlay);
  static void PlaySkeletonAnimation(RectTransform* cmpt, bool isPlay);
  static void ResetSkeletonAnimation(engine::SkeletonImage* target);
  static void ResetSkeletonAnimation(RectTransform* cmpt);
  static void SetSkeletonPlaySpeed(engine::SkeletonImage* target, float timeScale);
  static void SetSkeletonPlaySpeed(RectTransform* cmpt, float timeScale);
  static void SetSkeletonColor(engine::SkeletonImage* target, const engine::Color& color);
  static void SetSkeletonColor(RectTransform* cmpt, const engine::Color& color);
  static void SetSkeletonColorAlpha(engine::SkeletonImage* target, float alpha);
  static void SetSkeletonColorAlpha(RectTransform* cmpt, float alpha);
  // An empty name does nothing.
  static void SetSkeletonSkin(RectTransform* cmpt, const std::string& skinName);

  // ---- gesture records

  static void GetGesturePos(const engine::gesture::Gesture& gesture, float& x, float& y);
  static void GetGestureDeltaPos(const engine::gesture::Gesture& gesture, float& x, float& y);
  // Null when it picked nothing or the object is gone.
  static GameObject* GetPickedObject(const engine::gesture::Gesture& gesture);
  // The swipe direction 1 to 9, any other value 0.
  static int GetGestureSwipe(const engine::gesture::Gesture& gesture);

  // ---- particles

  static void SetParticleSystemStartColor(engine::ParticleSystem* particle, const engine::Color& c);
  static void SetMaxParticles(engine::ParticleSystem* particle, int maxParticles);
  static void SetParticleRadius(engine::ParticleSystem* particle, float radius);

  // ---- static state

  // The ground plane y = 0.
  static engine::Plane ms_plane;
  // The last ground quadrilateral of IsInCameraFovEx, (x, z) points.
  static std::array<Vector2, 4> CameraFov;
  // The frame CameraFov was computed for; 0 at start.
  static int _CameraFov;
  // Back to the start values (a fresh process).
  static void ResetState();

  // Throws engine::NullReferenceError for null.
  template <typename T>
  static T& Need(T* object) {
    if (!object) engine::ThrowNullReference(false);
    return *object;
  }
  static Transform& TransformOf(Component* cmpt);
  // The component's transform as a UI rectangle; throws when it is not one.
  static RectTransform& RectOf(Component* cmpt);
};

}  // namespace Lumora::GameFramework
