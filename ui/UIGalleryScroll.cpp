/*
 * Moves a row of items by deltas that come from drag events or from the steps of a value tween.
 * Both go through MoveAll, which re-places the items and renews their stored offsets, and then
 * Wrap, which in loop mode carries items past one end to the other and asks for their new data. A
 * finished drag, a click or a move button picks a target for Snap, whose completion sets the focus
 * and the sibling order. Wrap follows _isPositiveScroll during a tween, so that flag must hold the
 * direction before a snap starts. Init computes the geometry and has to run before Refresh.
 */
#include "ui/UIGalleryScroll.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace Lumora::GameFramework {

namespace {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// --- UIGalleryScroll ------------------------------------------------------------

void UIGalleryScroll::Transfer(engine::Serializer& s) {
  s.Field("ScrollDirection", ScrollDirection);
  s.Field("ScrollShowCount", ScrollShowCount);
  s.Field("Clockwise", Clockwise);
  s.Field("Loop", Loop);
  s.Field("SpacingOffset", SpacingOffset);
  s.Field("MoveTweenType", MoveTweenType);
  s.Field("MoveTweenSpeed", MoveTweenSpeed);
  s.Field("FlowAttract", FlowAttract);
  s.Field("CustomAttract", CustomAttract);
  s.Field("CustomAttractDistance", CustomAttractDistance);
  s.Field("FocusScale", FocusScale);
  s.Field("DeltaScale", DeltaScale);
  s.Field("FocusAlpha", FocusAlpha);
  s.Field("DeltaAlpha", DeltaAlpha);
  s.Field("FocusYOffset", FocusYOffset);
  s.Field("DeltaYOffset", DeltaYOffset);
}

void UIGalleryScroll::Init(DataChanged callback) {
  _onGalleyScrollItemDataChanged = std::move(callback);
  _canvasScaler = GetComponentInParent<engine::CanvasScaler>();
}

void UIGalleryScroll::PauseMoveTween() {
  if (_moveTweenDescr.IsRunning()) _moveTweenDescr.Pause();
}

void UIGalleryScroll::ResumeMoveTween() {
  if (_moveTweenDescr.IsRunning()) _moveTweenDescr.Resume();
}

// --- items ---------------------------------------------------------------------------

void UIGalleryScrollItem::LookUp() {
  // Searches until a rect transform is found and returns at once afterwards. The half width is
  // therefore measured a single time, and a later resize of the item does not reach the limit used
  // by Wrap.
  if (_rectTransform) return;
  _rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  _canvasGroup = GetComponent<engine::CanvasGroup>();
  if (engine::RectTransform* rt = _rectTransform.Get()) _halfWidth = rt->rect().width * 0.5f;
}

engine::RectTransform* UIGalleryScrollItem::rectTransform() {
  LookUp();
  return _rectTransform.Get();
}

float UIGalleryScrollItem::HalfWidth() {
  LookUp();
  return _halfWidth;
}

// ItemKey keeps the index given here, while Wrap rewrites Index when it reorders the list, so the
// key goes on naming the same object. LookUp must have run before SetEffect, which uses the canvas
// group without searching for it.
void UIGalleryScrollItem::Init(int index, int dataIndex) {
  LookUp();
  Index = index;
  ItemKey = index;
  DataIndex = dataIndex;
}

void UIGalleryScrollItem::Focus() {
  if (OnFocus) {
    // The handler runs from a copy, so it can reassign OnFocus or destroy this item while it is
    // running. The other callbacks here are called the same way.
    const auto call = OnFocus;
    call();
  }
}

void UIGalleryScrollItem::Defocus() {
  if (OnDefocus) {
    const auto call = OnDefocus;
    call();
  }
}

void UIGalleryScrollItem::SetEffect(float scale, float alpha) {
  transform()->SetLocalScale(engine::Vector3(scale, scale, scale));
  // An item without a canvas group is still scaled but does not fade.
  if (engine::CanvasGroup* group = _canvasGroup.Get()) group->alpha = alpha;
}

void UIGalleryScrollItem::SetYOffset(float y) {
  engine::Vector3 p = transform()->LocalPosition();
  p.y = y;
  transform()->SetLocalPosition(p);
}

void UIGalleryScrollItem::OnPointerClick(engine::PointerEventData& eventData) {
  // OnClick may destroy this item; the reference notices that, and OnItemClick is then neither
  // read nor called.
  engine::Ref<UIGalleryScrollItem> self(this);
  if (OnClick) {
    const auto call = OnClick;
    call(this, &eventData);
  }
  if (self && OnItemClick) {
    const auto call = OnItemClick;
    call();
  }
}

void UICrossGalleryScrollItem::SetPosition(float x, float y, float offset) {
  // The offset is passed in because the item knows neither the scroll axis nor the centre. It
  // stays as given until the next placement, even if SetYOffset moves the item afterwards.
  _deltaLengthToCenter = offset;
  transform()->SetLocalPosition(engine::Vector3(x, y, 0.0f));
}

// --- UICrossGalleryScroll -----------------------------------------------------------

void UICrossGalleryScroll::Transfer(engine::Serializer& s) {
  UIGalleryScroll::Transfer(s);
  s.Field("_fixOffset", _fixOffset);
}

// The centre and the item step are computed here and kept, so a later change of ScrollShowCount,
// SpacingOffset or ScrollDirection needs another Init to reach them. Without a rect transform the
// sizes keep their previous values.
void UICrossGalleryScroll::Init(DataChanged callback) {
  UIGalleryScroll::Init(std::move(callback));
  if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) {
    _width = rt->sizeDelta().x;
    _height = rt->sizeDelta().y;
  }
  // A count of zero or less is treated as one, which keeps the division below valid.
  const int n = ScrollShowCount > 0 ? ScrollShowCount : 1;
  const float size = ScrollDirection == AxisScrollDirection::Vertical ? _height : _width;
  _centerPoint = size * 0.5f;
  // Distance between the centres of two neighbours. A width of 300 with 3 items shown and a
  // spacing of 10 gives a centre of 150 and a step of 110.
  _deltaLength = size / static_cast<float>(n) + static_cast<float>(SpacingOffset);
}

float UICrossGalleryScroll::Axis(const engine::Vector3& p) const {
  return ScrollDirection == AxisScrollDirection::Vertical ? p.y : p.x;
}

void UICrossGalleryScroll::SetAxis(engine::Vector3& p, float v) const {
  if (ScrollDirection == AxisScrollDirection::Vertical) {
    p.y = v;
  } else {
    p.x = v;
  }
}

// Puts item i in the middle of the i-th of n equal slots, then pushes it away from the centre by
// the spacing times its slot distance k. With a width of 300, 3 slots, spacing 10 and Clockwise
// set, items 0, 1 and 2 land on 40, 150 and 260, which are 110 apart like _deltaLength.
// Counter-clockwise the coordinates are negated.
engine::Vector3 UICrossGalleryScroll::InitialPosition(UICrossGalleryScrollItem* item, int i) const {
  const int n = ScrollShowCount > 0 ? ScrollShowCount : 1;
  const float size = ScrollDirection == AxisScrollDirection::Vertical ? _height : _width;
  const float f = static_cast<float>(2 * i + 1) / static_cast<float>(2 * n);
  float coord = Clockwise ? f * size : -f * size;
  const int k = i - (n - 1) / 2;
  const float s = static_cast<float>(Clockwise ? SpacingOffset : -SpacingOffset);
  const float push = static_cast<float>(k < 0 ? -k : k) * s;
  if (f > 0.5f) coord += push;
  if (f < 0.5f) coord -= push;
  // Starting from the current position keeps the item's coordinate on the other axis.
  engine::Vector3 p = item->transform()->LocalPosition();
  SetAxis(p, coord);
  p.z = 0.0f;
  return p;
}

// SetPosition comes first because ApplyEffect works from the offset it stores.
void UICrossGalleryScroll::Place(UICrossGalleryScrollItem* item, const engine::Vector3& p) {
  item->SetPosition(p.x, p.y, Axis(p) - _centerPoint);
  ApplyEffect(item);
}

void UICrossGalleryScroll::ApplyEffect(UICrossGalleryScrollItem* item) {
  // r is the distance from the centre in item steps. With the default settings an item one step
  // away gets scale and alpha 0.8, and one five or more steps away gets 0. A step length of zero
  // gives r = 0, so the items all look focused.
  const float r = _deltaLength != 0.0f ? item->AbsoluteDeltaLengthToCenter() / _deltaLength : 0.0f;
  const float scale = Clamp(FocusScale - r * DeltaScale, 0.0f, FocusScale);
  const float alpha = Clamp(FocusAlpha - r * DeltaAlpha, 0.0f, FocusAlpha);
  item->SetEffect(scale, alpha);
  // Replaces the y that SetPosition has just written. When both settings are equal, as by default,
  // y is left alone.
  if (FocusYOffset != DeltaYOffset) item->SetYOffset(FocusYOffset + r * DeltaYOffset);
}

void UICrossGalleryScroll::MoveAll(float d) {
  for (const auto& ref : _items) {
    UICrossGalleryScrollItem* item = ref.Get();
    if (!item) continue;
    engine::Vector3 p = item->transform()->LocalPosition();
    SetAxis(p, Axis(p) + d);
    Place(item, p);
  }
}

// Moves the items that have passed one end to the other end and gives them the data indices that
// follow on there. It inspects just the end the movement leads to, so a wrong direction flag
// leaves items that ran out on the opposite side where they are.
void UICrossGalleryScroll::Wrap(bool positive) {
  if (!Loop || _items.empty()) return;
  _cacheItems.clear();
  const int count = static_cast<int>(_items.size());
  auto over = [&](UICrossGalleryScrollItem* item) {
    // An item must be out of the area by its half width plus _fixOffset. With a centre of 150, a
    // half width of 50 and the default 3, the limit is 203: an offset of 203 stays and 204 wraps.
    const float t = _centerPoint + item->HalfWidth() + _fixOffset;
    return positive ? item->DeltaLengthToCenter() > t : item->DeltaLengthToCenter() < -t;
  };
  // Positive: from the last when clockwise; negative: from the first when clockwise.
  const bool fromLast = positive == Clockwise;
  // Collects the outermost item first, so that it lands next to the anchor and the cyclic order
  // survives. If C and D of A B C D leave in a clockwise positive move, D is placed before A and
  // then C before D, giving C D A B.
  for (int k = 0; k < count; ++k) {
    UICrossGalleryScrollItem* item = _items[static_cast<size_t>(fromLast ? count - 1 - k : k)].Get();
    if (item && over(item)) _cacheItems.emplace_back(item);
  }
  if (_cacheItems.empty()) return;
  // The anchor is the end the candidates go past: the first item for a
  // positive clockwise movement, the last for a negative one (mirrored otherwise).
  const bool anchorFirst = positive == Clockwise;
  UICrossGalleryScrollItem* anchor = (anchorFirst ? _items.front() : _items.back()).Get();
  if (!anchor) {
    _cacheItems.clear();
    return;
  }
  // Copied before anything moves, since the targets are counted in whole steps from this point. In
  // a three-item row with a step of 100, if the last item reaches offset 204 while the first is at
  // 4, the last one goes to -96.
  const engine::Vector3 a = anchor->transform()->LocalPosition();
  const float step = positive ? -_deltaLength : _deltaLength;
  const int maxData = _maxDataCount;
  int j = 0;
  for (const auto& ref : _cacheItems) {
    UICrossGalleryScrollItem* item = ref.Get();
    ++j;
    engine::Vector3 p = a;
    SetAxis(p, Axis(a) + static_cast<float>(j) * step);
    Place(item, p);
    // Taken out before the neighbour is read, so that the item never counts as its own neighbour.
    // If it was the sole entry, its own data index is used instead.
    std::erase_if(_items, [item](const auto& r) { return r.Get() == item; });
    // Clockwise positive and counter-clockwise negative go to the front, counting down.
    int dataIndex;
    if (anchorFirst) {
      const UICrossGalleryScrollItem* first = _items.empty() ? nullptr : _items.front().Get();
      dataIndex = (first ? first->DataIndex : item->DataIndex) - 1;
      // The data list is cyclic: with 10 entries, the item put before data index 0 gets 9, and in
      // the other branch the one put after 9 gets 0.
      if (dataIndex < 0) dataIndex = maxData - 1;
      _items.insert(_items.begin(), engine::Ref<UICrossGalleryScrollItem>(item));
    } else {
      const UICrossGalleryScrollItem* last = _items.empty() ? nullptr : _items.back().Get();
      dataIndex = (last ? last->DataIndex : item->DataIndex) + 1;
      if (dataIndex > maxData - 1) dataIndex = 0;
      _items.emplace_back(item);
    }
    item->DataIndex = dataIndex;
    if (_onGalleyScrollItemDataChanged) {
      const auto call = _onGalleyScrollItemDataChanged;
      // Index is renumbered after this loop, so during the callback the key and the data index
      // passed in are the values to rely on.
      call(item, item->ItemKey, dataIndex);
    }
  }
  _cacheItems.clear();
  // Index must equal the place in _items again, because FocusIndex, the move buttons and
  // SortDrawingOrder take it as a list position.
  for (size_t i = 0; i < _items.size(); ++i) {
    if (UICrossGalleryScrollItem* item = _items[i].Get()) {
      item->Index = static_cast<int>(i);
      ApplyEffect(item);
    }
  }
}

// Takes over a new set of items, gives them data and places, and snaps the starting item to the
// centre without travel time. The array is checked before any member changes, so a throw leaves
// the carousel as it was.
void UICrossGalleryScroll::Refresh(const Items* items, int focusIndex, int maxDataCount) {
  if (!items) return;
  if (items->empty()) throw std::out_of_range("UICrossGalleryScroll.Refresh: the item array is empty");
  for (UICrossGalleryScrollItem* item : *items) {
    if (!item) throw std::invalid_argument("UICrossGalleryScroll.Refresh: an item is missing");
  }
  _isMoving = false;
  _maxDataCount = maxDataCount;
  _items.assign(items->begin(), items->end());
  // Stays the starting item in loop mode, where item 0 carries the focused data. Without a loop
  // the item at focusIndex replaces it, and an index outside the array leaves the first item
  // chosen.
  UICrossGalleryScrollItem* candidate = (*items)[0];
  int dataIndex = focusIndex;
  engine::Ref<UICrossGalleryScroll> self(this);
  for (size_t i = 0; i < items->size(); ++i) {
    UICrossGalleryScrollItem* item = (*items)[i];
    const int index = static_cast<int>(i);
    if (Loop) {
      // Counts on from focusIndex and restarts at 0 after the last entry: a focus of 8 in 10
      // entries gives three items the data 8, 9 and 0.
      if (index > 0) ++dataIndex;
      if (dataIndex > maxDataCount - 1) dataIndex = 0;
    } else {
      dataIndex = index;
    }
    item->Init(index, dataIndex);
    // Captures a reference instead of this, so a click on an item that outlives the carousel does
    // nothing.
    item->OnClick = [self](UIGalleryScrollItem* clicked, engine::PointerEventData* e) {
      if (UICrossGalleryScroll* scroll = self.Get()) scroll->OnItemClick(clicked, e);
    };
    Place(item, InitialPosition(item, index));
    if (_onGalleyScrollItemDataChanged) {
      const auto call = _onGalleyScrollItemDataChanged;
      call(item, item->ItemKey, item->DataIndex);
      // The callback may have destroyed the carousel, in which case no member may be touched any
      // more.
      if (!self) return;
    }
    if (!Loop && index == focusIndex) candidate = item;
  }
  CancelTween();
  // Forgets the old focus, so that the coming snap does not defocus an item of the previous set.
  _currentFocusItem = nullptr;
  const int half = static_cast<int>(_items.size()) / 2;
  _isPositiveScroll = Clockwise ? candidate->Index < half : candidate->Index >= half;
  Snap(candidate, candidate->DeltaLengthToCenter(), 0.0f);
}

void UICrossGalleryScroll::CancelTween() {
  if (_moveTweenDescr.id() != 0) _moveTweenDescr.Cancel();
}

// The value runs from the target's offset to 0 and the row moves by each difference. An offset of
// -100 thus shifts the items by +100 in total, which brings the target to the centre.
void UICrossGalleryScroll::Snap(UICrossGalleryScrollItem* target, float from, float time) {
  CancelTween();
  // The negated comparison also catches NaN, so a negative, NaN or infinite time becomes 0.
  if (!(time >= 0.0f) || std::isinf(time)) time = 0.0f;
  // Holds the value of the previous step, shared by the copies of the update handler. Steps are
  // applied as differences because Wrap may move items between two of them, which absolute
  // positions would undo.
  auto last = std::make_shared<float>(from);
  engine::Ref<UICrossGalleryScroll> self(this);
  engine::Ref<UICrossGalleryScrollItem> targetRef(target);
  _isMoving = true;
  _moveTweenDescr = engine::TweenPackage::Value(gameObject(), from, 0.0f, time);
  _moveTweenDescr.SetEase(MoveTweenType)
      .SetOnUpdate([self, last](float v) {
        UICrossGalleryScroll* scroll = self.Get();
        if (!scroll) return;
        scroll->MoveAll(v - *last);
        *last = v;
        scroll->Wrap(scroll->_isPositiveScroll);
      })
      .SetOnComplete([self, targetRef] {
        UICrossGalleryScroll* scroll = self.Get();
        if (!scroll) return;
        // Cleared before the focus callbacks run, so that they can already use the move buttons,
        // which refuse while this is set.
        scroll->_isMoving = false;
        scroll->_moveTweenDescr = engine::TweenHandle();
        UICrossGalleryScrollItem* focused = targetRef.Get();
        UICrossGalleryScrollItem* previous = scroll->_currentFocusItem.Get();
        // Snapping back to the focused item skips Defocus but still calls Focus again.
        if (previous && previous != focused) previous->Defocus();
        scroll->_currentFocusItem = focused;
        if (!focused) return;
        focused->Focus();
        // The focus callback may have destroyed the carousel or the target, so both are checked
        // before sorting.
        if (self && targetRef) scroll->SortDrawingOrder(focused);
      });
}

float UICrossGalleryScroll::SnapTime(float offset) const {
  const float t = std::fabs(offset) / MoveTweenSpeed;
  // A speed of zero yields infinity, or NaN when the offset is zero too; both become 0. An offset
  // of -100 at speed 10 takes a time of 10.
  return std::isfinite(t) && t >= 0.0f ? t : 0.0f;
}

// Ignores null and items of another type. The wrap direction is not set here but taken from
// _isPositiveScroll as it stands; the move buttons and OnItemClick set it beforehand.
void UICrossGalleryScroll::MoveToCenter(UIGalleryScrollItem* item) {
  auto* target = dynamic_cast<UICrossGalleryScrollItem*>(item);
  if (!target) return;
  CancelTween();
  const float l = target->DeltaLengthToCenter();
  Snap(target, l, SnapTime(l));
}

void UICrossGalleryScroll::LoopSnap(UICrossGalleryScrollItem* target) {
  CancelTween();
  float l = target->DeltaLengthToCenter();
  // Gives the start value the sign that makes the row travel in the scroll direction. In a
  // positive scroll an l of 100 becomes -100, so the items move by +100.
  if ((_isPositiveScroll && l > 0.0f) || (!_isPositiveScroll && l < 0.0f)) l = -l;
  Snap(target, l, SnapTime(l));
}

int UICrossGalleryScroll::FocusIndex() const {
  const UICrossGalleryScrollItem* focus = _currentFocusItem.Get();
  return focus ? focus->Index : -1;
}

// Makes the next item in the list the target, continuing at item 0 in loop mode and stopping at
// the last one otherwise. Refused while a snap is pending, with fewer than two items, or when no
// item has the focus.
void UICrossGalleryScroll::MoveRightToCenter() {
  const int count = static_cast<int>(_items.size());
  if (_isMoving || count < 2) return;
  const int focus = FocusIndex();
  if (focus < 0) return;
  int target = focus + 1;
  if (target >= count) {
    if (!Loop) return;
    target = 0;
  }
  UICrossGalleryScrollItem* item = _items[static_cast<size_t>(target)].Get();
  if (!item) return;
  _isPositiveScroll = false;
  if (Loop) {
    LoopSnap(item);
  } else {
    MoveToCenter(item);
  }
}

void UICrossGalleryScroll::MoveLeftToCenter() {
  const int count = static_cast<int>(_items.size());
  if (_isMoving || count <= 1) return;
  const int focus = FocusIndex();
  if (focus < 0) return;
  int target = focus - 1;
  if (target < 0) {
    if (!Loop) return;
    target = count - 1;
  }
  UICrossGalleryScrollItem* item = _items[static_cast<size_t>(target)].Get();
  if (!item) return;
  _isPositiveScroll = true;
  if (Loop) {
    LoopSnap(item);
  } else {
    MoveToCenter(item);
  }
}

float UICrossGalleryScroll::CanvasFactor() const {
  const engine::CanvasScaler* scaler = _canvasScaler.Get();
  if (!scaler) return 1.0f;
  const engine::Vector2 ref = scaler->referenceResolution();
  const float w = static_cast<float>(engine::Screen::Width()) / ref.x;
  const float h = static_cast<float>(engine::Screen::Height()) / ref.y;
  const float match = Clamp(scaler->matchWidthOrHeight(), 0.0f, 1.0f);
  // Blends the two ratios linearly. Width ratio 2, height ratio 1 and a match of 0.5 give 1.5, so
  // a drag of 30 screen pixels moves the items by 20. A zero reference size gives no finite
  // positive factor and falls back to 1.
  const float factor = w + (h - w) * match;
  return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

void UICrossGalleryScroll::OnBeginDrag(engine::PointerEventData& eventData) {
  _startDragPoint = eventData.position;
  // Leaves _isMoving set: the buttons stay refused until the next snap completes.
  CancelTween();
}

void UICrossGalleryScroll::OnDrag(engine::PointerEventData& eventData) {
  if (_items.empty()) return;
  const engine::Vector2 delta = eventData.delta / CanvasFactor();
  float d = ScrollDirection == AxisScrollDirection::Vertical ? delta.y : delta.x;
  if (Loop) {
    // One drag event moves the row by at most half the area's length.
    d = Clamp(d, -_centerPoint, _centerPoint);
  } else {
    const UICrossGalleryScrollItem* first = _items.front().Get();
    const UICrossGalleryScrollItem* last = _items.back().Get();
    if (!first || !last) return;
    const float f = first->DeltaLengthToCenter();
    const float l = last->DeltaLengthToCenter();
    // Without a loop, dragging stops once the first or last item is a full step beyond the centre.
    // The test comes before the move, so the final event may carry the row somewhat further.
    const bool out = Clockwise ? (f >= _deltaLength || l <= -_deltaLength) : (f <= -_deltaLength || l >= _deltaLength);
    if (out) return;
  }
  MoveAll(d);
  Wrap(d > 0.0f);
}

void UICrossGalleryScroll::OnEndDrag(engine::PointerEventData& eventData) {
  engine::Ref<UICrossGalleryScroll> self(this);
  if (OnEndDragEvent) {
    const auto call = OnEndDragEvent;
    call();
    if (!self) return;
  }
  const engine::Vector2 moved = eventData.position - _startDragPoint;
  // Sets the wrap direction from the whole drag, since the last event alone might point the other
  // way.
  _isPositiveScroll = (ScrollDirection == AxisScrollDirection::Vertical ? moved.y : moved.x) > 0.0f;
  UICrossGalleryScrollItem* target = ChooseTarget(eventData.pressPosition, eventData.position);
  if (!target) return;
  const float l = target->DeltaLengthToCenter();
  Snap(target, l, SnapTime(l));
}

// Picks the nearest item below the centre, the one a positive movement brings in next: of the
// offsets -130, -30 and 70 it takes -30. An item exactly at the centre does not count. If none is
// below, the end item on that side is returned, which pulls an overdragged row back.
UICrossGalleryScrollItem* UICrossGalleryScroll::PositiveChoice() const {
  UICrossGalleryScrollItem* best = nullptr;
  for (const auto& ref : _items) {
    UICrossGalleryScrollItem* item = ref.Get();
    if (item && item->DeltaLengthToCenter() < 0.0f &&
        (!best || item->DeltaLengthToCenter() > best->DeltaLengthToCenter())) {
      best = item;
    }
  }
  if (best || _items.empty()) return best;
  return (Clockwise ? _items.front() : _items.back()).Get();
}

UICrossGalleryScrollItem* UICrossGalleryScroll::NegativeChoice() const {
  UICrossGalleryScrollItem* best = nullptr;
  for (const auto& ref : _items) {
    UICrossGalleryScrollItem* item = ref.Get();
    if (item && item->DeltaLengthToCenter() > 0.0f &&
        (!best || item->DeltaLengthToCenter() < best->DeltaLengthToCenter())) {
      best = item;
    }
  }
  if (best || _items.empty()) return best;
  return (Clockwise ? _items.back() : _items.front()).Get();
}

UICrossGalleryScrollItem* UICrossGalleryScroll::ChooseTarget(const engine::Vector2& press,
                                                             const engine::Vector2& end) const {
  if (FlowAttract == ScrollFlowAttract::EitherDirection) {
    UICrossGalleryScrollItem* best = nullptr;
    for (const auto& ref : _items) {
      UICrossGalleryScrollItem* item = ref.Get();
      if (item && (!best || item->AbsoluteDeltaLengthToCenter() < best->AbsoluteDeltaLengthToCenter())) best = item;
    }
    return best;
  }
  if (ScrollDirection == AxisScrollDirection::Vertical) return press.y < end.y ? PositiveChoice() : NegativeChoice();
  bool positive = press.x < end.x;
  // A short horizontal drag is reversed and so returns to where it began. With a distance of 50, a
  // drag from 100 to 120 counts as negative, and the item now at offset 20 is chosen again.
  if (CustomAttract && std::fabs(end.x - press.x) < CustomAttractDistance) positive = !positive;
  return positive ? PositiveChoice() : NegativeChoice();
}

void UICrossGalleryScroll::OnPointerDown(engine::PointerEventData&) {
  if (OnPointerDownEvent) {
    const auto call = OnPointerDownEvent;
    call();
  }
}

void UICrossGalleryScroll::OnPointerUp(engine::PointerEventData&) {
  if (OnPointerUpEvent) {
    const auto call = OnPointerUpEvent;
    call();
  }
}

void UICrossGalleryScroll::OnItemClick(UIGalleryScrollItem* item, engine::PointerEventData*) {
  auto* cross = dynamic_cast<UICrossGalleryScrollItem*>(item);
  if (!cross || cross == _currentFocusItem.Get()) return;
  // An item before the centre has to travel in the positive direction. Clicks are accepted during
  // a snap too, which is then cancelled in favour of the new target.
  _isPositiveScroll = cross->DeltaLengthToCenter() <= 0.0f;
  MoveToCenter(cross);
}

// Orders the siblings so that the target follows its near neighbours, those within h places. With
// five items, 3 shown and the target at 2, h is 1 and the order becomes 0, 1, 3, 2, 4. The list
// _items itself keeps its order.
void UICrossGalleryScroll::SortDrawingOrder(UICrossGalleryScrollItem* target) {
  _sortItems.clear();
  _cacheItems.clear();
  const int c = target->Index;
  const int h = (ScrollShowCount - 1) / 2;
  const int count = static_cast<int>(_items.size());
  size_t insertAt = 0;
  for (int i = 0; i < c && i < count; ++i) {
    _sortItems.push_back(_items[static_cast<size_t>(i)]);
    if (c - i <= h) insertAt = _sortItems.size();
  }
  for (int i = count - 1; i > c; --i) {
    if (i - c > h) {
      // The loop runs backwards, so inserting at the front leaves these far items in ascending
      // order.
      _cacheItems.insert(_cacheItems.begin(), _items[static_cast<size_t>(i)]);
    } else {
      _sortItems.push_back(_items[static_cast<size_t>(i)]);
      insertAt = _sortItems.size();
    }
  }
  _sortItems.insert(_sortItems.begin() + static_cast<std::ptrdiff_t>(insertAt), engine::Ref<UICrossGalleryScrollItem>(target));
  _sortItems.insert(_sortItems.end(), _cacheItems.begin(), _cacheItems.end());
  for (size_t k = 0; k < _sortItems.size(); ++k) {
    if (UICrossGalleryScrollItem* item = _sortItems[k].Get()) item->transform()->SetSiblingIndex(static_cast<int>(k));
  }
  _sortItems.clear();
  _cacheItems.clear();
}

}  // namespace Lumora::GameFramework
