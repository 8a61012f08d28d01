// The per-component steps of right-to-left mirroring. Each takes the object's
// UI rectangle and answers whether it found its component (nothing changes
// when it did not). Kinds whose components live in layers above the UI (the
// position tween, the Bezier curve controller, the fill follower) are reached
// through flippers that their layer registers by kind; a kind without one is
// skipped like a missing component.
#pragma once

#include <functional>

#include "ui/UIReverse.h"

namespace engine {
class RectTransform;
}

namespace Lumora::GameFramework {

class UIInternationUility {
 public:
  // Mirrors a component of one kind on the rectangle's object; flipScale
  // is UIReverse's FlipScale (the rectangle preset controller takes it).
  using Flipper = std::function<bool(engine::RectTransform* rect, bool flipScale)>;
  // Installs (or, with an empty function, removes) the flipper of a kind.
  static void SetFlipper(ReverseComponent kind, Flipper flipper);

  static void FilpRect(engine::RectTransform* rect);
  static bool FilpText(engine::RectTransform* rect);
  static bool FilpImage(engine::RectTransform* rect);
  static bool FilpSlider(engine::RectTransform* rect);
  static bool FilpGridLayoutGroup(engine::RectTransform* rect);
  static bool FilpVerticalLayoutGroup(engine::RectTransform* rect);
  static bool FilpHorizontalLayoutGroup(engine::RectTransform* rect, bool notChangeIndex);
  static bool FilpRecycleList(engine::RectTransform* rect);
  static bool FlipTypewriter(engine::RectTransform* rect);
  static bool FlipMatrixTweenPosition(engine::RectTransform* rect);
  static bool FlipUICrossGalleryScroll(engine::RectTransform* rect);
  static bool FlipRectTransformOffsetController(engine::RectTransform* rect);
  static bool FlipRectTransformController(engine::RectTransform* rect);
  static bool FlipRectTransformSchemeController(engine::RectTransform* rect, bool flipScale);
  static bool FlipTextExSchemeController(engine::RectTransform* rect);
  static bool FlipHorizontalLayoutGroupSchemeController(engine::RectTransform* rect);
  static bool FlipVerticalLayoutGroupSchemeController(engine::RectTransform* rect);
  static bool FlipAnimationSchemeController(engine::RectTransform* rect);
  static bool FlipSimpleBezierCurveController(engine::RectTransform* rect);
  static bool FlipFollowImageFillAmount(engine::RectTransform* rect);

 private:
  static bool CallFlipper(ReverseComponent kind, engine::RectTransform* rect, bool flipScale = false);
};

}  // namespace Lumora::GameFramework
