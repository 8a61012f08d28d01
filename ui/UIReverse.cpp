/*
 * Turns a UI object round for right-to-left languages. When the object wakes under such a
 * language, FilpUI flips its rectangle, scale, rotation and icon as the serialized flags ask, then
 * works through the bits of RevComponent and passes the rectangle to the matching helper in
 * UIInternationUility. UIReverseImage is a companion on the same object that swaps the sprite
 * name.
 */
#include "ui/UIReverse.h"

#include <cmath>

#include "core/GameConfig.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serializer.h"
#include "engine/ui/RectTransform.h"
#include "ui/ImageEx.h"
#include "ui/UIInternationUility.h"

namespace Lumora::GameFramework {

namespace {

// Brings an angle into 0 up to but not including 360: -90 becomes 270. A tiny negative such as
// -0.000001 rounds to 360 when 360 is added, which the last line turns into 0.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d >= 360.0f ? 0.0f : d;
}

constexpr uint32_t Bit(ReverseComponent kind) { return static_cast<uint32_t>(kind); }

}  // namespace

void UIReverse::Transfer(engine::Serializer& s) {
  s.Field("RevComponent", RevComponent);
  s.Field("IgnoreRect", IgnoreRect);
  s.Field("FlipScale", FlipScale);
  s.Field("FlipRotateY", FlipRotateY);
  s.Field("NotChangeIndex", NotChangeIndex);
}

void UIReverse::Awake() {
  if (GameConfig::IsRTL()) FilpUI();
}

// Negates the current value, so a second call undoes the first.
void UIReverse::DoFlipScale() {
  engine::Vector3 scale = transform()->LocalScale();
  scale.x = -scale.x;
  transform()->SetLocalScale(scale);
}

void UIReverse::DoFlipRotateY() {
  engine::Vector3 euler = transform()->LocalEulerAngles();
  euler = engine::Vector3(Wrap360(euler.x), Wrap360(euler.y), Wrap360(euler.z));
  // The cast drops the fraction, so anything from 0 to just under 1 degree counts as unturned: 0.4
  // becomes 180, while 180 becomes 0.
  euler.y = static_cast<int>(euler.y) == 0 ? 180.0f : 0.0f;
  transform()->SetLocalEulerAngles(euler);
}

void UIReverse::DoReplaceIcon() {
  if (auto* image = GetComponent<UIReverseImage>()) image->RepalceIcon();
}

// Runs the action when all bits of cmp are set, and ignores its result. FilpUI must have set rect
// beforehand.
void UIReverse::FilpComponent(uint32_t cmp, const std::function<bool(engine::RectTransform*)>& action) {
  if ((RevComponent & cmp) == cmp && action) action(rect.Get());
}

void UIReverse::FilpUI() {
  rect = dynamic_cast<engine::RectTransform*>(transform());
  if (!IgnoreRect) UIInternationUility::FilpRect(rect.Get());
  if (FlipScale) DoFlipScale();
  if (FlipRotateY) DoFlipRotateY();
  DoReplaceIcon();
  // The steps above that need only a plain transform have run by now; the helpers below need a UI
  // rectangle.
  if (!rect) return;

  using U = UIInternationUility;
  using K = ReverseComponent;
  // Two of the helpers take an extra flag, so they are wrapped in lambdas to fit the one-argument
  // action.
  const bool notChangeIndex = NotChangeIndex;
  const bool flipScale = FlipScale;
  FilpComponent(Bit(K::Text), &U::FilpText);
  FilpComponent(Bit(K::Image), &U::FilpImage);
  FilpComponent(Bit(K::Slider), &U::FilpSlider);
  FilpComponent(Bit(K::GridLayoutGroup), &U::FilpGridLayoutGroup);
  FilpComponent(Bit(K::VerticalLayoutGroup), &U::FilpVerticalLayoutGroup);
  FilpComponent(Bit(K::HorizontalLayoutGroup),
                [notChangeIndex](engine::RectTransform* r) { return U::FilpHorizontalLayoutGroup(r, notChangeIndex); });
  FilpComponent(Bit(K::RecycleList), &U::FilpRecycleList);
  FilpComponent(Bit(K::Typewriter), &U::FlipTypewriter);
  FilpComponent(Bit(K::MatrixTweenPosition), &U::FlipMatrixTweenPosition);
  FilpComponent(Bit(K::UICrossGalleryScroll), &U::FlipUICrossGalleryScroll);
  FilpComponent(Bit(K::RectTransformOffsetController), &U::FlipRectTransformOffsetController);
  FilpComponent(Bit(K::RectTransformController), &U::FlipRectTransformController);
  FilpComponent(Bit(K::RectTransformSchemeController),
                [flipScale](engine::RectTransform* r) { return U::FlipRectTransformSchemeController(r, flipScale); });
  FilpComponent(Bit(K::TextExSchemeController), &U::FlipTextExSchemeController);
  FilpComponent(Bit(K::HorizontalLayoutGroupSchemeController), &U::FlipHorizontalLayoutGroupSchemeController);
  FilpComponent(Bit(K::AnimationSchemeController), &U::FlipAnimationSchemeController);
  FilpComponent(Bit(K::VerticalLayoutGroupSchemeController), &U::FlipVerticalLayoutGroupSchemeController);
  FilpComponent(Bit(K::SimpleBezierCurveController), &U::FlipSimpleBezierCurveController);
  FilpComponent(Bit(K::FollowImageFillAmount), &U::FlipFollowImageFillAmount);
}

void UIReverseImage::Transfer(engine::Serializer& s) {
  s.Field("ReplaceIcon", ReplaceIcon);
  s.Field("IconNormal", IconNormal);
  s.Field("IconArab", IconArab);
}

void UIReverseImage::RepalceIcon() {
  engine::Debug::Log(std::string(ReplaceIcon ? "True" : "False") + "<<<" + IconArab + "<<<" + IconNormal);
  // Both names must be filled in, though only one is used.
  if (!ReplaceIcon || IconArab.empty() || IconNormal.empty()) return;
  auto* image = GetComponent<ImageEx>();
  if (!image || !engine::Application::IsPlaying()) return;
  image->SetSpriteName(GameConfig::IsRTL() ? IconArab : IconNormal);
}

}  // namespace Lumora::GameFramework
