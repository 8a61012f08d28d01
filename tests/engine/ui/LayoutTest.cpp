// Layout groups and fitters: rows with spacing and padding, grids from each
// start corner, the fitter's preferred size, priorities of layout elements,
// and the late-update rebuild after a change.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::RectTransform;
using engine::Vector2;

class LayoutTest : public testing_support::EngineTest {
 protected:
  // The size delta is the actual size here, as the rectangle's anchors are not stretched. A layout
  // group may overwrite it later.
  static RectTransform* Rect(const char* name, engine::Transform* parent, Vector2 size) {
    auto* go = engine::GameObject::Create(name, parent, std::make_unique<RectTransform>(), true);
    auto* r = static_cast<RectTransform*>(go->transform());
    r->SetSizeDelta(size);
    return r;
  }
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenWithPaddingAndSpacing) {
  RectTransform* row = Rect("row", nullptr, {300, 50});
  auto* group = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  // The order is left, right, top, bottom: 10 on the left and 5 at the top.
  group->SetPadding({10, 0, 5, 0});
  group->SetSpacing(4);
  // With control and expansion off on both axes, the children keep their own sizes and the spare
  // width stays empty, which makes the positions below plain sums.
  group->SetChildControlWidth(false);
  group->SetChildForceExpandWidth(false);
  group->SetChildControlHeight(false);
  group->SetChildForceExpandHeight(false);
  std::vector<RectTransform*> kids = {Rect("a", row, {20, 10}), Rect("b", row, {30, 10}), Rect("c", row, {40, 10})};
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  // Positions are those of the child's centre, measured from the parent's top-left corner with y
  // up, so each sum ends in half the child's size: 10 + 10 = 20 across and -5 - 5 = -10 down.
  EXPECT_EQ(kids[0]->anchoredPosition(), Vector2(10 + 10, -5 - 5));
  EXPECT_EQ(kids[1]->anchoredPosition(), Vector2(10 + 20 + 4 + 15, -10));
  EXPECT_EQ(kids[2]->anchoredPosition(), Vector2(10 + 20 + 4 + 30 + 4 + 20, -10));
  // Padding, children and spacing add up to 108, whatever the row's actual width of 300.
  EXPECT_FLOAT_EQ(group->preferredWidth(), 10 + 20 + 4 + 30 + 4 + 40);

  // Right-aligned: the row starts where the content ends at the right edge.
  group->SetChildAlignment(engine::TextAnchor::UpperRight);
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  // The right padding is 0, so the last child, 40 wide, ends at 300 with its centre at 280.
  EXPECT_FLOAT_EQ(kids[2]->anchoredPosition().x, 300 - 20);
}

// Two cells of 50 fit across the box of 100, so the third wraps to a second row. From the upper
// left, the first cell is centred at (25, -25) and the third below it at (25, -75); the other
// corners mirror this.
TEST_F(LayoutTest, GridFillsFromEachStartCorner) {
  struct Case {
    engine::GridLayoutGroup::Corner corner;
    Vector2 first;
    Vector2 last;
  } cases[] = {
      {engine::GridLayoutGroup::Corner::UpperLeft, {25, -25}, {25, -75}},
      {engine::GridLayoutGroup::Corner::UpperRight, {75, -25}, {75, -75}},
      {engine::GridLayoutGroup::Corner::LowerLeft, {25, -75}, {25, -25}},
      {engine::GridLayoutGroup::Corner::LowerRight, {75, -75}, {75, -25}},
  };
  for (const Case& c : cases) {
    RectTransform* box = Rect("box", nullptr, {100, 100});
    auto* grid = box->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({50, 50});
    grid->SetStartCorner(c.corner);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(Rect("cell", box, {1, 1}));
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    EXPECT_EQ(cells[0]->anchoredPosition(), c.first) << static_cast<int>(c.corner);
    EXPECT_EQ(cells[2]->anchoredPosition(), c.last) << static_cast<int>(c.corner);
    // The grid replaces the children's own 1 x 1 size with its cell size.
    EXPECT_EQ(cells[1]->sizeDelta(), Vector2(50, 50));
  }
}

TEST_F(LayoutTest, FitterTakesThePreferredSizeOfItsSourcesByPriority) {
  RectTransform* column = Rect("column", nullptr, {80, 10});
  auto* group = column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  group->SetPadding({0, 0, 3, 7});
  group->SetSpacing(2);
  RectTransform* a = Rect("a", column, {0, 0});
  auto* element = a->gameObject()->AddComponent<engine::LayoutElement>();
  element->SetPreferredHeight(25);
  element->SetMinHeight(30);  // preferred is at least the min
  RectTransform* b = Rect("b", column, {0, 0});
  b->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredHeight(15);
  RectTransform* skipped = Rect("skipped", column, {0, 0});
  // An ignored child must add neither height nor spacing; counting it would make the column 2
  // higher.
  skipped->gameObject()->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
  // The group on the same object works out the preferred height, and the fitter applies it to the
  // rectangle in place of the initial 10.
  auto* fitter = column->gameObject()->AddComponent<engine::ContentSizeFitter>();
  fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);

  Step();  // the late-update rebuild
  // The total is 57, where the first child counts 30 because its minimum exceeds its preferred 25.
  EXPECT_FLOAT_EQ(column->rect().height, 3 + 30 + 2 + 15 + 7);
  // The second child starts 35 below the top, and its centre is half its height further down, at
  // -42.5.
  EXPECT_FLOAT_EQ(b->anchoredPosition().y, -(3 + 30 + 2) - 7.5f);

  // A new child is noticed at the next late update.
  Rect("c", column, {0, 0})->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredHeight(10);
  Step();
  // The new child adds its 10 and one more spacing of 2, which makes 69.
  EXPECT_FLOAT_EQ(column->rect().height, 3 + 30 + 2 + 15 + 2 + 10 + 7);
}

}  // namespace
