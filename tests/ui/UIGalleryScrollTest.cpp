// The gallery scroll: the initial layout with its spacing push, the distance
// effects, loop data indices and wrapping, snaps as zero-time and timed
// tweens, the button and drag rules, focus callbacks and the drawing order.
#include "ui/UIGalleryScroll.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTestUtil.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector2;

// Drives galleries through layout, snaps, drags and clicks, and reads the outcome back from item
// positions, scales and callbacks. A test sets the gallery's public fields, calls Init, parents
// items to it with NewItems, then calls Refresh with the data index to focus and the data count.
// Refresh places the items at once but leaves a zero-time snap pending, so tests that need a
// focused item call Step once before they act. Timed snaps started by buttons, clicks or a
// released drag then need more frames, which Settle usually supplies.
class UIGalleryScrollTest : public testing_support::CoreTest {
 protected:
  // The default width fixes the numbers used below: half of 300 puts the centre at x = 150, and
  // with 80-wide items and no spacing one slot measures 100.
  UICrossGalleryScroll* NewGallery(float width = 300.0f) {
    auto* rt = ui_test::NewRect("Gallery", nullptr, Vector2(width, 100), Vector2(0, 0));
    return rt->gameObject()->AddComponent<UICrossGalleryScroll>();
  }
  // Items become children of the gallery in list order, so their sibling indices start out equal
  // to i. The CanvasGroup goes on before the item component, and Alpha() dereferences it without a
  // null check, so an item built without one cannot be passed there.
  std::vector<UICrossGalleryScrollItem*> NewItems(UICrossGalleryScroll* g, int n, float width = 80.0f) {
    std::vector<UICrossGalleryScrollItem*> items;
    for (int i = 0; i < n; ++i) {
      auto* rt = ui_test::NewRect("Item" + std::to_string(i), g->transform(), Vector2(width, 80), Vector2(0, 0));
      rt->gameObject()->AddComponent<engine::CanvasGroup>();
      items.push_back(rt->gameObject()->AddComponent<UICrossGalleryScrollItem>());
    }
    return items;
  }
  // This is a position in the gallery's own space, where the centre is 150; DeltaLengthToCenter()
  // is relative to the centre, so a centred item reads 150 here and 0 there.
  static float X(UIGalleryScrollItem* item) { return item->transform()->LocalPosition().x; }
  static float Alpha(UIGalleryScrollItem* item) { return item->GetComponent<engine::CanvasGroup>()->alpha; }
  // Nothing is derived here: the caller keeps delta consistent with the two positions, as in press
  // 100, position 120, delta 20.
  static engine::PointerEventData Drag(Vector2 press, Vector2 position, Vector2 delta) {
    engine::PointerEventData e;
    e.pressPosition = press;
    e.position = position;
    e.delta = delta;
    return e;
  }
  // Runs the tweens to their end.
  void Settle() { Step(90); }
};

// Layout happens in two phases. Refresh puts item 1 at the centre although item 0 is the
// candidate: 150 + (i - 1) * 100 gives 50, 150, 250 and 350. The snap then shifts the row by 100,
// which takes item 0 to 150 and item 3 to 450.
TEST_F(UIGalleryScrollTest, InitialLayoutAndSlots) {
  UICrossGalleryScroll* g = NewGallery();
  g->Init(nullptr);
  auto items = NewItems(g, 4);
  g->Refresh(items, 0, 4);
  EXPECT_FLOAT_EQ(g->deltaLength(), 100.0f);
  EXPECT_FLOAT_EQ(g->centerPoint(), 150.0f);
  // Placed at once; the snap of the candidate lands at the next tween step.
  EXPECT_FLOAT_EQ(X(items[0]), 50.0f);
  EXPECT_FLOAT_EQ(X(items[1]), 150.0f);
  EXPECT_FLOAT_EQ(X(items[2]), 250.0f);
  EXPECT_FLOAT_EQ(X(items[3]), 350.0f);
  EXPECT_FLOAT_EQ(items[0]->DeltaLengthToCenter(), -100.0f);
  // A zero-time snap still counts as movement until a frame has run, and the focus is set when it
  // completes, so reading currentFocusItem() straight after Refresh gives null.
  EXPECT_TRUE(g->IsMoving());
  EXPECT_EQ(g->currentFocusItem(), nullptr);
  Step();
  EXPECT_FALSE(g->IsMoving());
  EXPECT_EQ(g->currentFocusItem(), items[0]);
  EXPECT_FLOAT_EQ(X(items[0]), 150.0f);
  EXPECT_FLOAT_EQ(X(items[3]), 450.0f);
  EXPECT_FLOAT_EQ(items[0]->DeltaLengthToCenter(), 0.0f);
}

TEST_F(UIGalleryScrollTest, SpacingPushesOutwardFromTheCentre) {
  UICrossGalleryScroll* g = NewGallery();
  g->SpacingOffset = 10;
  g->Init(nullptr);
  auto items = NewItems(g, 3);
  g->Refresh(items, 1, 3);
  // The spacing widens the slot itself, 100 + 10 = 110, so the neighbours sit at 150 - 110 = 40
  // and 150 + 110 = 260. Item 1 is the candidate and is already centred, hence no Step is needed
  // here.
  EXPECT_FLOAT_EQ(g->deltaLength(), 110.0f);
  EXPECT_FLOAT_EQ(X(items[0]), 40.0f);
  EXPECT_FLOAT_EQ(X(items[1]), 150.0f);
  EXPECT_FLOAT_EQ(X(items[2]), 260.0f);
}

TEST_F(UIGalleryScrollTest, ScaleAndAlphaFallWithDistanceAndYOnlyWhenOffsetsDiffer) {
  struct Case {
    float focusY, deltaY;
    float wantY;  // of the item one slot away (its y starts at 7)
  };
  // Equal offsets leave y alone, even when they are not zero: {5, 5} keeps the starting 7. With
  // different offsets, an item one slot away gets focusY + deltaY, so {4, -2} gives 2.
  for (const Case c : {Case{0, 0, 7}, Case{5, 5, 7}, Case{0, 10, 10}, Case{4, -2, 2}}) {
    UICrossGalleryScroll* g = NewGallery();
    g->FocusYOffset = c.focusY;
    g->DeltaYOffset = c.deltaY;
    g->Init(nullptr);
    auto items = NewItems(g, 7);
    // A starting y of 7 matches none of the computed results, which makes an untouched y
    // distinguishable from one that was written.
    for (auto* item : items) item->transform()->SetLocalPosition(engine::Vector3(0, 7, 0));
    g->Refresh(items, 1, 7);
    // Before the snap: item 1 at the centre, item 0 one slot away, item 6 five slots away.
    EXPECT_FLOAT_EQ(items[1]->transform()->LocalScale().x, 1.0f);
    // Scale and alpha lose 0.2 per slot: 1 - 0.2 = 0.8 for item 0, 1 - 0.4 = 0.6 for item 3 two
    // slots away, and 1 - 1.0 = 0 for item 6.
    EXPECT_FLOAT_EQ(items[0]->transform()->LocalScale().x, 0.8f);
    EXPECT_FLOAT_EQ(Alpha(items[0]), 0.8f);
    EXPECT_FLOAT_EQ(items[3]->transform()->LocalScale().x, 0.6f);
    EXPECT_FLOAT_EQ(items[6]->transform()->LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(Alpha(items[6]), 0.0f);
    EXPECT_FLOAT_EQ(items[0]->transform()->LocalPosition().y, c.wantY) << c.focusY << " " << c.deltaY;
    engine::Object::Destroy(g->gameObject());
  }
}

TEST_F(UIGalleryScrollTest, LoopDataIndicesWrapAtTheDataCount) {
  UICrossGalleryScroll* g = NewGallery();
  g->Loop = true;
  std::vector<std::string> changed;
  g->Init([&](UIGalleryScrollItem* item, int key, int data) {
    changed.push_back(std::to_string(key) + ":" + std::to_string(data));
    // The key must already be stored on the item when the callback runs, so that a handler can
    // rely on either source.
    EXPECT_EQ(item->ItemKey, key);
  });
  auto items = NewItems(g, 3);
  g->Refresh(items, 4, 5);
  // Data starts at 4 out of 5 and wraps: 4, then 5 % 5 = 0, then 1. There are fewer items than
  // data entries, so the items are reused for different data.
  EXPECT_EQ(items[0]->DataIndex, 4);
  EXPECT_EQ(items[1]->DataIndex, 0);
  EXPECT_EQ(items[2]->DataIndex, 1);
  EXPECT_EQ(changed, (std::vector<std::string>{"0:4", "1:0", "2:1"}));
  changed.clear();
  // The snap moves item 0 to the centre; item 2 passes the right end and
  // wraps to the front with the data before item 0's.
  Step();
  // Shifting by 100 would put item 2 at 350; wrapping takes it back three slots to 50. Its new
  // data index is 4 - 1 = 3, and no other item is reported because their data did not change.
  EXPECT_EQ(changed, (std::vector<std::string>{"2:3"}));
  EXPECT_FLOAT_EQ(X(items[2]), 50.0f);
  ASSERT_EQ(g->items().size(), 3u);
  EXPECT_EQ(g->items()[0].Get(), items[2]);
  // Wrapping reorders the list, so Index follows the new place while ItemKey stays with the item.
  // Code that needs a stable identity must use the key.
  EXPECT_EQ(items[2]->Index, 0);
  EXPECT_EQ(items[0]->Index, 1);
  EXPECT_EQ(items[2]->ItemKey, 2);
  EXPECT_EQ(g->currentFocusItem(), items[0]);
}

TEST_F(UIGalleryScrollTest, MoveRightOnTheLastItemNeedsLoop) {
  for (const bool loop : {false, true}) {
    UICrossGalleryScroll* g = NewGallery();
    g->Loop = loop;
    // The speed is high enough for a snap to finish within the frames that Settle runs.
    g->MoveTweenSpeed = 1000.0f;
    g->Init(nullptr);
    // Wide items never pass the wrap threshold, so list positions stay put.
    auto items = NewItems(g, 3, 200.0f);
    g->Refresh(items, 0, 3);
    Step();
    g->MoveRightToCenter();
    Settle();
    g->MoveRightToCenter();
    Settle();
    ASSERT_EQ(g->currentFocusItem(), items[2]) << loop;
    EXPECT_EQ(items[2]->Index, 2);
    g->MoveRightToCenter();
    // Without loop the request is dropped before any tween starts; with loop the gallery goes on
    // to item 0.
    EXPECT_EQ(g->IsMoving(), loop);
    Settle();
    EXPECT_EQ(g->currentFocusItem(), loop ? items[0] : items[2]) << loop;
    engine::Object::Destroy(g->gameObject());
  }
}

TEST_F(UIGalleryScrollTest, ShortDragWithCustomAttractSnapsBack) {
  struct Case {
    bool customAttract;
    int want;
  };
  // The 20 pixel drag is shorter than the attract distance of 50, so with the custom rule item 1
  // returns. Without it the direction alone decides: a drag to the right brings in the left
  // neighbour, item 0.
  for (const Case c : {Case{true, 1}, Case{false, 0}}) {
    UICrossGalleryScroll* g = NewGallery();
    g->CustomAttract = c.customAttract;
    g->CustomAttractDistance = 50.0f;
    g->MoveTweenSpeed = 1000.0f;
    g->Init(nullptr);
    auto items = NewItems(g, 3);
    g->Refresh(items, 1, 3);
    Step();
    ASSERT_EQ(g->currentFocusItem(), items[1]);
    bool ended = false;
    g->OnEndDragEvent = [&] { ended = true; };
    auto begin = Drag(Vector2(100, 50), Vector2(100, 50), Vector2(0, 0));
    g->OnBeginDrag(begin);
    auto drag = Drag(Vector2(100, 50), Vector2(120, 50), Vector2(20, 0));
    g->OnDrag(drag);
    EXPECT_FLOAT_EQ(items[1]->DeltaLengthToCenter(), 20.0f);
    g->OnEndDrag(drag);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(g->isPositiveScroll());
    Settle();
    EXPECT_EQ(g->currentFocusItem(), items[static_cast<size_t>(c.want)]) << c.customAttract;
    EXPECT_NEAR(items[static_cast<size_t>(c.want)]->DeltaLengthToCenter(), 0.0f, 1e-3f);
    engine::Object::Destroy(g->gameObject());
  }
}

TEST_F(UIGalleryScrollTest, DragsOutOfRangeAreIgnoredWithoutLoopAndClampedWithIt) {
  UICrossGalleryScroll* g = NewGallery();
  g->Init(nullptr);
  auto items = NewItems(g, 3);
  g->Refresh(items, 0, 3);
  Step();
  // The first item already sits at the centre; pulling it a full slot right is allowed once.
  auto drag = Drag(Vector2(0, 0), Vector2(100, 0), Vector2(100, 0));
  g->OnDrag(drag);
  EXPECT_FLOAT_EQ(items[0]->DeltaLengthToCenter(), 100.0f);
  // The same event is sent again, so its delta of 100 would take item 0 to 200 if it were applied.
  g->OnDrag(drag);  // now out of range: ignored
  EXPECT_FLOAT_EQ(items[0]->DeltaLengthToCenter(), 100.0f);

  UICrossGalleryScroll* looped = NewGallery();
  looped->Loop = true;
  looped->Init(nullptr);
  // Items wider than the gallery stay clear of wrapping, which keeps item 0 in its place in the
  // list while its offset is measured.
  auto loopItems = NewItems(looped, 3, 400.0f);
  looped->Refresh(loopItems, 0, 3);
  Step();
  auto big = Drag(Vector2(0, 0), Vector2(-1000, 0), Vector2(-1000, 0));
  looped->OnDrag(big);
  // The delta of -1000 is cut to -150, half of the gallery's 300 width, instead of being dropped.
  EXPECT_FLOAT_EQ(loopItems[0]->DeltaLengthToCenter(), -150.0f);
}

TEST_F(UIGalleryScrollTest, ButtonsAreRefusedAfterADragCancelledASnap) {
  UICrossGalleryScroll* g = NewGallery();
  // A slow speed leaves the snap unfinished after five frames, so the drag has a running tween to
  // cancel.
  g->MoveTweenSpeed = 100.0f;
  g->Init(nullptr);
  auto items = NewItems(g, 3);
  g->Refresh(items, 0, 3);
  Step();
  g->MoveRightToCenter();
  Step(5);
  EXPECT_TRUE(g->IsMoving());
  auto begin = Drag(Vector2(0, 0), Vector2(0, 0), Vector2(0, 0));
  g->OnBeginDrag(begin);
  Settle();
  // Cancelling the tween also drops its completion, which is what clears the moving state. The
  // gallery therefore still reports movement after 90 idle frames, and the buttons refuse to act
  // on that state.
  EXPECT_TRUE(g->IsMoving());
  const float before = items[0]->DeltaLengthToCenter();
  g->MoveLeftToCenter();
  g->MoveRightToCenter();
  Step(5);
  EXPECT_FLOAT_EQ(items[0]->DeltaLengthToCenter(), before);
  // The next snap (an item click) completes and frees the buttons.
  engine::PointerEventData click;
  items[2]->OnPointerClick(click);
  // At this speed, item 2 may have almost two slots to cover, so the wait is longer than Settle.
  Step(200);
  EXPECT_FALSE(g->IsMoving());
  EXPECT_EQ(g->currentFocusItem(), items[2]);
}

TEST_F(UIGalleryScrollTest, FocusCallbacksClicksAndDrawingOrder) {
  UICrossGalleryScroll* g = NewGallery();
  g->MoveTweenSpeed = 1000.0f;
  g->Init(nullptr);
  auto items = NewItems(g, 3);
  std::vector<std::string> calls;
  for (int i = 0; i < 3; ++i) {
    // The index is captured by value because the loop variable is gone when the callbacks run.
    // They are installed before Refresh so that the first focus is recorded too.
    items[static_cast<size_t>(i)]->OnFocus = [&calls, i] { calls.push_back("focus " + std::to_string(i)); };
    items[static_cast<size_t>(i)]->OnDefocus = [&calls, i] { calls.push_back("defocus " + std::to_string(i)); };
    items[static_cast<size_t>(i)]->OnItemClick = [&calls, i] { calls.push_back("click " + std::to_string(i)); };
  }
  g->Refresh(items, 0, 3);
  Step();
  // Around item 0: its neighbour first, then it, then the one more than a slot
  // and a half away.
  EXPECT_EQ(items[1]->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(items[0]->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(items[2]->transform()->GetSiblingIndex(), 2);
  engine::PointerEventData click;
  items[0]->OnPointerClick(click);  // the focused item: no movement
  EXPECT_FALSE(g->IsMoving());
  items[1]->OnPointerClick(click);
  // Item 1 lies right of the centre, so the row has to move left, which is the negative direction.
  EXPECT_FALSE(g->isPositiveScroll());
  Settle();
  // A click is reported at once, even on the focused item, which gets no second focus call. The
  // old item loses focus before the new one gains it.
  EXPECT_EQ(calls, (std::vector<std::string>{"focus 0", "click 0", "click 1", "defocus 0", "focus 1"}));
  EXPECT_EQ(items[1]->transform()->GetSiblingIndex(), 2);
  EXPECT_EQ(items[0]->transform()->GetSiblingIndex(), 0);
}

TEST_F(UIGalleryScrollTest, EitherDirectionTakesTheNearestItem) {
  UICrossGalleryScroll* g = NewGallery();
  g->FlowAttract = ScrollFlowAttract::EitherDirection;
  g->MoveTweenSpeed = 1000.0f;
  g->Init(nullptr);
  auto items = NewItems(g, 3);
  g->Refresh(items, 1, 3);
  Step();
  auto begin = Drag(Vector2(200, 0), Vector2(200, 0), Vector2(0, 0));
  g->OnBeginDrag(begin);
  auto drag = Drag(Vector2(200, 0), Vector2(130, 0), Vector2(-70, 0));
  g->OnDrag(drag);
  g->OnEndDrag(drag);
  Settle();
  // After the drag item 1 is 70 left of the centre and item 2 is 100 - 70 = 30 right of it, so
  // item 2 is nearer.
  EXPECT_EQ(g->currentFocusItem(), items[2]);
}

TEST_F(UIGalleryScrollTest, EmptyArrayIsAnErrorAndNoArrayDoesNothing) {
  UICrossGalleryScroll* g = NewGallery();
  g->Init(nullptr);
  std::vector<UICrossGalleryScrollItem*> none;
  // An empty array has no item to focus and throws, whereas a null array is accepted and leaves
  // the gallery empty.
  EXPECT_THROW(g->Refresh(none, 0, 0), std::out_of_range);
  g->Refresh(nullptr, 0, 0);
  EXPECT_TRUE(g->items().empty());
  EXPECT_FALSE(g->IsMoving());
  g->MoveRightToCenter();
  g->MoveLeftToCenter();
  EXPECT_EQ(g->GetReuseItemCountInLoopMode(), 3);
}

}  // namespace
