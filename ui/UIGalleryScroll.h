// The gallery scroll: a carousel of item objects along one axis of the
// widget's rectangle, one of them at the centre holding the focus. Items
// shrink and fade with their distance from the centre; a drag moves them all
// and its end snaps the chosen item to the centre with a value tween of the
// tween package. In loop mode a few item objects serve a long data list: an
// item that leaves one end moves to the other and takes the next data index,
// and the data-changed callback refills it.
//
// UIGalleryScroll holds the settings and the script-facing tween controls,
// UICrossGalleryScroll the geometry and behaviour; UIGalleryScrollItem is one
// item (indices, callbacks, effect setters), UICrossGalleryScrollItem adds its
// stored distance to the centre, which the carousel writes whenever it places
// the item and never reads back from the transform. An item object needs a
// canvas group. Refresh with an empty array throws std::out_of_range (a Lua
// error for scripts). Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/TweenPackage.h"
#include "engine/Vector.h"
#include "engine/ui/EventData.h"

namespace engine {
class CanvasGroup;
class CanvasScaler;
class RectTransform;
}  // namespace engine

namespace Lumora::GameFramework {

class UIGalleryScrollItem;

enum class AxisScrollDirection { Horizontal = 0, Vertical = 1 };
enum class ScrollFlowAttract { Unidirection = 0, EitherDirection = 1 };

class UIGalleryScroll : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  // (item, its item key, its data index)
  using DataChanged = std::function<void(UIGalleryScrollItem*, int, int)>;

  void Transfer(engine::Serializer& s) override;

  // Stores the callback and finds the canvas scaler among the parents.
  virtual void Init(DataChanged callback);
  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData&) override {}
  void OnPointerDown(engine::PointerEventData&) override {}
  void OnPointerUp(engine::PointerEventData&) override {}
  virtual void OnItemClick(UIGalleryScrollItem*, engine::PointerEventData*) {}

  // The number of item objects the scripts create for loop mode.
  int GetReuseItemCountInLoopMode() const { return ScrollShowCount; }
  void PauseMoveTween();
  void ResumeMoveTween();

  AxisScrollDirection ScrollDirection = AxisScrollDirection::Horizontal;
  int ScrollShowCount = 3;
  bool Clockwise = true;
  bool Loop = false;
  int SpacingOffset = 0;
  int MoveTweenType = 0;
  float MoveTweenSpeed = 10.0f;
  ScrollFlowAttract FlowAttract = ScrollFlowAttract::Unidirection;
  bool CustomAttract = false;
  float CustomAttractDistance = 0.0f;
  float FocusScale = 1.0f;
  float DeltaScale = 0.2f;
  float FocusAlpha = 1.0f;
  float DeltaAlpha = 0.2f;
  float FocusYOffset = 0.0f;
  float DeltaYOffset = 0.0f;

 protected:
  UIGalleryScroll() = default;

  engine::Ref<engine::CanvasScaler> _canvasScaler;
  engine::TweenHandle _moveTweenDescr;
  DataChanged _onGalleyScrollItemDataChanged;
};

class UIGalleryScrollItem : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  using ClickHandler = std::function<void(UIGalleryScrollItem*, engine::PointerEventData*)>;

  // Calls OnClick(this, event), then OnItemClick().
  void OnPointerClick(engine::PointerEventData& eventData) override;

  void Init(int index, int dataIndex);
  void Focus();
  void Defocus();
  void SetEffect(float scale, float alpha);
  void SetYOffset(float y);
  float HalfWidth();
  engine::RectTransform* rectTransform();

  ClickHandler OnClick;
  std::function<void()> OnFocus;
  std::function<void()> OnDefocus;
  std::function<void()> OnItemClick;

  int Index = 0;
  int DataIndex = 0;
  int ItemKey = 0;

 protected:
  UIGalleryScrollItem() = default;
  void LookUp();

  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  float _halfWidth = 0.0f;
};

class UICrossGalleryScrollItem : public UIGalleryScrollItem {
 public:
  std::string TypeName() const override { return "UICrossGalleryScrollItem"; }

  // Stores the offset and sets the local position to (x, y, 0).
  void SetPosition(float x, float y, float offset);
  float DeltaLengthToCenter() const { return _deltaLengthToCenter; }
  float AbsoluteDeltaLengthToCenter() const {
    return _deltaLengthToCenter < 0 ? -_deltaLengthToCenter : _deltaLengthToCenter;
  }

 private:
  float _deltaLengthToCenter = 0.0f;
};

class UICrossGalleryScroll : public UIGalleryScroll {
 public:
  using Items = std::vector<UICrossGalleryScrollItem*>;

  std::string TypeName() const override { return "UICrossGalleryScroll"; }
  void Transfer(engine::Serializer& s) override;

  void Init(DataChanged callback) override;
  // No array: nothing. An empty one throws std::out_of_range.
  void Refresh(const Items* items, int focusIndex, int maxDataCount);
  void Refresh(const Items& items, int focusIndex, int maxDataCount) { Refresh(&items, focusIndex, maxDataCount); }
  void MoveToCenter(UIGalleryScrollItem* item);
  void MoveRightToCenter();
  void MoveLeftToCenter();
  bool IsMoving() const { return _isMoving; }

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnItemClick(UIGalleryScrollItem* item, engine::PointerEventData* eventData) override;

  std::function<void()> OnEndDragEvent;
  std::function<void()> OnPointerDownEvent;
  std::function<void()> OnPointerUpEvent;

  // Read-outs for tests and tools.
  const std::vector<engine::Ref<UICrossGalleryScrollItem>>& items() const { return _items; }
  UICrossGalleryScrollItem* currentFocusItem() const { return _currentFocusItem.Get(); }
  float centerPoint() const { return _centerPoint; }
  float deltaLength() const { return _deltaLength; }
  bool isPositiveScroll() const { return _isPositiveScroll; }

  float _fixOffset = 3.0f;

 private:
  float Axis(const engine::Vector3& p) const;
  void SetAxis(engine::Vector3& p, float v) const;
  engine::Vector3 InitialPosition(UICrossGalleryScrollItem* item, int i) const;
  void Place(UICrossGalleryScrollItem* item, const engine::Vector3& p);
  void ApplyEffect(UICrossGalleryScrollItem* item);
  void MoveAll(float d);
  void Wrap(bool positive);
  // Tweens the value from `from` to 0 over `time`, moving every item by each step.
  void Snap(UICrossGalleryScrollItem* target, float from, float time);
  // |offset| / MoveTweenSpeed; a speed that is not positive snaps at once.
  float SnapTime(float offset) const;
  void LoopSnap(UICrossGalleryScrollItem* target);
  UICrossGalleryScrollItem* ChooseTarget(const engine::Vector2& press, const engine::Vector2& end) const;
  UICrossGalleryScrollItem* PositiveChoice() const;
  UICrossGalleryScrollItem* NegativeChoice() const;
  void SortDrawingOrder(UICrossGalleryScrollItem* target);
  float CanvasFactor() const;
  void CancelTween();
  int FocusIndex() const;

  float _width = 100.0f;
  float _height = 100.0f;
  float _centerPoint = 50.0f;
  float _deltaLength = 0.0f;
  engine::Vector2 _startDragPoint;
  bool _isPositiveScroll = false;
  std::vector<engine::Ref<UICrossGalleryScrollItem>> _items;
  std::vector<engine::Ref<UICrossGalleryScrollItem>> _sortItems;
  std::vector<engine::Ref<UICrossGalleryScrollItem>> _cacheItems;
  engine::Ref<UICrossGalleryScrollItem> _currentFocusItem;
  int _maxDataCount = 0;
  bool _isMoving = false;
};

}  // namespace Lumora::GameFramework
