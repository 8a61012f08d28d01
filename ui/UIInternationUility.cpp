#include "ui/UIInternationUility.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RecyclingScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/AnimationSchemeController.h"
#include "ui/LayoutGroupSchemeController.h"
#include "ui/RectTransformController.h"
#include "ui/RectTransformOffsetController.h"
#include "ui/RectTransformSchemeController.h"
#include "ui/SliderInt.h"
#include "ui/TextExSchemeController.h"
#include "ui/Typewriter.h"
#include "ui/UIGalleryScroll.h"

namespace Lumora::GameFramework {

namespace {

std::map<ReverseComponent, UIInternationUility::Flipper>& Flippers() {
  static std::map<ReverseComponent, UIInternationUility::Flipper> table;
  return table;
}

engine::TextAnchor MirrorAnchor(engine::TextAnchor a) {
  switch (static_cast<int>(a)) {
    case 0: return static_cast<engine::TextAnchor>(2);
    case 2: return static_cast<engine::TextAnchor>(0);
    case 3: return static_cast<engine::TextAnchor>(5);
    case 5: return static_cast<engine::TextAnchor>(3);
    case 6: return static_cast<engine::TextAnchor>(8);
    case 8: return static_cast<engine::TextAnchor>(6);
    default: return a;
  }
}

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d >= 360.0f ? 0.0f : d;
}

bool EndsWithFlipMark(const std::string& name) {
  if (name.size() < 3) return false;
  const std::string tail = name.substr(name.size() - 3);
  return tail[0] == '_' && tail[1] == '_' && (tail[2] == 'f' || tail[2] == 'F');
}

void MirrorLayoutGroup(engine::LayoutGroup* group) {
  group->SetChildAlignment(MirrorAnchor(group->childAlignment()));
  engine::RectOffset padding = group->padding();
  std::swap(padding.left, padding.right);
  group->SetPadding(padding);
}

template <typename T>
T* On(engine::RectTransform* rect) {
  return rect ? rect->gameObject()->GetComponent<T>() : nullptr;
}

// The preset and rectangle controllers mirror their own stored sets.
template <typename T, typename... Args>
bool FlipOn(engine::RectTransform* rect, Args... args) {
  T* controller = On<T>(rect);
  if (!controller) return false;
  controller->Flip(args...);
  return true;
}

}  // namespace

void UIInternationUility::SetFlipper(ReverseComponent kind, Flipper flipper) {
  if (flipper) {
    Flippers()[kind] = std::move(flipper);
  } else {
    Flippers().erase(kind);
  }
}

bool UIInternationUility::CallFlipper(ReverseComponent kind, engine::RectTransform* rect, bool flipScale) {
  if (!rect) return false;
  auto it = Flippers().find(kind);
  if (it == Flippers().end() || !it->second) return false;
  const Flipper call = it->second;
  return call(rect, flipScale);
}

void UIInternationUility::FilpRect(engine::RectTransform* rect) {
  if (!rect) return;
  const engine::Vector2 min = rect->anchorMin();
  const engine::Vector2 max = rect->anchorMax();
  engine::Vector2 pivot = rect->pivot();
  engine::Vector2 position = rect->anchoredPosition();
  pivot.x = 1.0f - pivot.x;
  position.x = -position.x;
  rect->SetAnchorMin(engine::Vector2(1.0f - max.x, min.y));
  rect->SetAnchorMax(engine::Vector2(1.0f - min.x, max.y));
  rect->SetPivot(pivot);
  rect->SetAnchoredPosition(position);

  engine::Vector3 euler = rect->LocalEulerAngles();
  euler = engine::Vector3(Wrap360(euler.x), Wrap360(euler.y), Wrap360(euler.z));
  euler.z = 360.0f - euler.z;
  rect->SetLocalEulerAngles(euler);

  if (EndsWithFlipMark(rect->gameObject()->Name())) {
    engine::Vector3 scale = rect->LocalScale();
    scale.x = -scale.x;
    rect->SetLocalScale(scale);
    // The negated scale turns the content about the pivot; put it back in place.
    if (pivot.x != 0.5f) {
      position.x += rect->sizeDelta().x;
      rect->SetAnchoredPosition(position);
    }
  }
}

bool UIInternationUility::FilpText(engine::RectTransform* rect) {
  auto* text = On<engine::Text>(rect);
  if (!text) return false;
  text->SetAlignment(MirrorAnchor(text->alignment()));
  return true;
}

bool UIInternationUility::FilpImage(engine::RectTransform* rect) {
  auto* image = On<engine::Image>(rect);
  if (!image) return false;
  if (image->type() == engine::Image::Type::Filled) {
    if (image->fillOrigin() == 0) {
      image->SetFillOrigin(1);
    } else if (image->fillOrigin() == 1) {
      image->SetFillOrigin(0);
    }
  }
  return true;
}

bool UIInternationUility::FilpSlider(engine::RectTransform* rect) {
  auto* slider = On<SliderInt>(rect);
  if (!slider) return false;
  if (slider->direction() == SliderInt::Direction::LeftToRight) {
    slider->SetDirection(SliderInt::Direction::RightToLeft);
  } else if (slider->direction() == SliderInt::Direction::RightToLeft) {
    slider->SetDirection(SliderInt::Direction::LeftToRight);
  }
  return true;
}

bool UIInternationUility::FilpGridLayoutGroup(engine::RectTransform* rect) {
  auto* grid = On<engine::GridLayoutGroup>(rect);
  if (!grid) return false;
  using Corner = engine::GridLayoutGroup::Corner;
  switch (grid->startCorner()) {
    case Corner::UpperLeft: grid->SetStartCorner(Corner::UpperRight); break;
    case Corner::UpperRight: grid->SetStartCorner(Corner::UpperLeft); break;
    case Corner::LowerLeft: grid->SetStartCorner(Corner::LowerRight); break;
    case Corner::LowerRight: grid->SetStartCorner(Corner::LowerLeft); break;
  }
  MirrorLayoutGroup(grid);
  return true;
}

bool UIInternationUility::FilpVerticalLayoutGroup(engine::RectTransform* rect) {
  auto* group = On<engine::VerticalLayoutGroup>(rect);
  if (!group) return false;
  MirrorLayoutGroup(group);
  return true;
}

bool UIInternationUility::FilpHorizontalLayoutGroup(engine::RectTransform* rect, bool notChangeIndex) {
  auto* group = On<engine::HorizontalLayoutGroup>(rect);
  if (!group) return false;
  MirrorLayoutGroup(group);
  if (notChangeIndex || rect->ChildCount() <= 1) return true;
  // The children that take part in the layout, with their places; each in
  // turn moves to the mirrored place, shifting the ones between as it goes.
  std::vector<engine::Ref<engine::Transform>> listed;
  std::vector<int> places;
  for (engine::Transform* child : rect->Children()) {
    const auto* element = child->gameObject()->GetComponent<engine::LayoutElement>();
    if (element && element->ignoreLayout()) continue;
    listed.emplace_back(child);
    places.push_back(child->GetSiblingIndex());
  }
  const size_t n = listed.size();
  for (size_t k = 0; k < n; ++k) {
    if (engine::Transform* child = listed[k].Get()) child->SetSiblingIndex(places[n - 1 - k]);
  }
  return true;
}

bool UIInternationUility::FilpRecycleList(engine::RectTransform* rect) {
  auto* list = On<engine::RecyclingScrollRect>(rect);
  if (!list) return false;
  if (list->Horizontal) list->IsForward = !list->IsForward;
  if (list->IsGrid) {
    using Row = engine::RecyclingScrollRect::RowDirection;
    list->GridRowDirection = list->GridRowDirection == Row::LeftToRight ? Row::RightToLeft : Row::LeftToRight;
  }
  return true;
}

bool UIInternationUility::FlipTypewriter(engine::RectTransform* rect) {
  auto* typewriter = On<Typewriter>(rect);
  if (!typewriter) return false;
  typewriter->isReversePlay = true;
  return true;
}

bool UIInternationUility::FlipUICrossGalleryScroll(engine::RectTransform* rect) {
  auto* gallery = On<UICrossGalleryScroll>(rect);
  if (!gallery) return false;
  gallery->Clockwise = !gallery->Clockwise;
  return true;
}

bool UIInternationUility::FlipMatrixTweenPosition(engine::RectTransform* rect) {
  return CallFlipper(ReverseComponent::MatrixTweenPosition, rect);
}
bool UIInternationUility::FlipRectTransformOffsetController(engine::RectTransform* rect) {
  return FlipOn<RectTransformOffsetController>(rect);
}
bool UIInternationUility::FlipRectTransformController(engine::RectTransform* rect) {
  return FlipOn<RectTransformController>(rect);
}
bool UIInternationUility::FlipRectTransformSchemeController(engine::RectTransform* rect, bool flipScale) {
  return FlipOn<RectTransformSchemeController>(rect, flipScale);
}
bool UIInternationUility::FlipTextExSchemeController(engine::RectTransform* rect) {
  return FlipOn<TextExSchemeController>(rect);
}
bool UIInternationUility::FlipHorizontalLayoutGroupSchemeController(engine::RectTransform* rect) {
  return FlipOn<HorizontalLayoutGroupSchemeController>(rect);
}
bool UIInternationUility::FlipVerticalLayoutGroupSchemeController(engine::RectTransform* rect) {
  return FlipOn<VerticalLayoutGroupSchemeController>(rect);
}
bool UIInternationUility::FlipAnimationSchemeController(engine::RectTransform* rect) {
  return FlipOn<AnimationSchemeController>(rect);
}
bool UIInternationUility::FlipSimpleBezierCurveController(engine::RectTransform* rect) {
  return CallFlipper(ReverseComponent::SimpleBezierCurveController, rect);
}
bool UIInternationUility::FlipFollowImageFillAmount(engine::RectTransform* rect) {
  return CallFlipper(ReverseComponent::FollowImageFillAmount, rect);
}

}  // namespace Lumora::GameFramework
