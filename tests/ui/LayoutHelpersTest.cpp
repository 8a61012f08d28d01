// The layout helpers: spacers kept among a layout's active children, the
// authored rectangle layouts and edge offsets with their mirroring, the
// colour group and the fixed depth.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestUtil.h"
#include "ui/GridLayoutSpace.h"
#include "ui/RectTransformController.h"
#include "ui/RectTransformOffsetController.h"
#include "ui/UIColorGroup.h"
#include "ui/UIDepth.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class LayoutHelpersTest : public testing_support::CoreTest {
 protected:
  // The children's names in sibling order.
  static std::vector<std::string> Order(engine::Transform* t) {
    // Lists inactive children and spacers as well, so a test sees where the spacers stand among
    // all siblings.
    std::vector<std::string> out;
    for (engine::Transform* c : t->Children()) out.push_back(c->gameObject()->Name());
    return out;
  }
};

TEST_F(LayoutHelpersTest, SpacersStandBeforeTheNamedActiveChildren) {
  engine::RectTransform* root = ui_test::NewRect("Grid");
  std::vector<GameObject*> items;
  for (int i = 0; i < 6; ++i) items.push_back(ui_test::NewRect("I" + std::to_string(i), root)->gameObject());
  items[4]->SetActive(false);
  items[5]->SetActive(false);
  auto* space = root->gameObject()->AddComponent<GridLayoutSpace>();
  // The numbers are zero-based places among the active children, spacers not counted. With I0 to
  // I3 active, place 2 is I2 and gets a spacer before it, while place 5 does not exist and gets
  // none.
  space->spaceIndexs = {2, 5};
  space->rate = 1;
  Step();
  EXPECT_EQ(Order(root), (std::vector<std::string>{"I0", "I1", "Space-1", "I2", "I3", "I4", "I5"}));
  // Equals the number of active items, without the spacer.
  EXPECT_EQ(space->mIndex, 4);

  items[4]->SetActive(true);
  items[5]->SetActive(true);
  Step();
  // With all six active, place 5 is I5. The spacer already standing before I2 does not shift the
  // count.
  EXPECT_EQ(Order(root), (std::vector<std::string>{"I0", "I1", "Space-1", "I2", "I3", "I4", "Space-2", "I5"}));
  ASSERT_EQ(space->spaceTrans.size(), 2u);
  EXPECT_NE(dynamic_cast<engine::RectTransform*>(space->spaceTrans[1].Get()), nullptr);

  // Deactivating a child rearranges at the next check; the surplus spacer goes at once.
  items[1]->SetActive(false);
  Step();
  // Without I1 the active children are I0, I2, I3, I4 and I5, so place 2 is now I3. Place 5 is
  // gone again, and its spacer with it.
  EXPECT_EQ(Order(root), (std::vector<std::string>{"I0", "I1", "I2", "Space-1", "I3", "I4", "I5"}));
  EXPECT_EQ(space->spaceTrans.size(), 1u);
}

TEST_F(LayoutHelpersTest, SpacersAreCheckedEveryRateFramesAndARateOfZeroCountsAsOne) {
  for (int rate : {0, 3}) {
    engine::RectTransform* root = ui_test::NewRect("Grid");
    std::vector<GameObject*> items;
    for (int i = 0; i < 3; ++i) items.push_back(ui_test::NewRect("I" + std::to_string(i), root)->gameObject());
    auto* space = root->gameObject()->AddComponent<GridLayoutSpace>();
    space->spaceIndexs = {1};
    space->rate = rate;
    int framesToNotice = 0;
    // Four frames are enough for a check at either rate, so the spacer must be there before the
    // items are switched off.
    Step(4);
    ASSERT_EQ(space->spaceTrans.size(), 1u) << rate;
    // Only I2 stays active, at place 0. Place 1 then has no child, and the next check has to
    // remove the spacer.
    items[0]->SetActive(false);
    items[1]->SetActive(false);
    // The limit of 10 ends the loop if the change is never noticed, and the checks below then
    // fail.
    while (space->spaceTrans.size() == 1u && framesToNotice < 10) {
      Step();
      ++framesToNotice;
    }
    EXPECT_TRUE(space->spaceTrans.empty()) << rate;
    // An upper bound, as the change may fall anywhere between two checks: at rate 3 it is noticed
    // after one to three frames.
    EXPECT_LE(framesToNotice, rate == 0 ? 1 : 3) << rate;
    engine::Object::DestroyImmediate(root->gameObject());
  }
}

TEST_F(LayoutHelpersTest, EnablingAgainRearrangesAtOnce) {
  engine::RectTransform* root = ui_test::NewRect("Grid");
  std::vector<GameObject*> items;
  for (int i = 0; i < 3; ++i) items.push_back(ui_test::NewRect("I" + std::to_string(i), root)->gameObject());
  auto* space = root->gameObject()->AddComponent<GridLayoutSpace>();
  space->spaceIndexs = {1};
  space->rate = 1000;  // no periodic check comes in this test after the first frame
  Step();
  items[0]->SetActive(false);
  Step();
  // Switching off and on rearranges without a further Step. I1 and I2 are the active ones by then,
  // so place 1 is I2 and the spacer moves in front of it.
  space->SetEnabled(false);
  space->SetEnabled(true);
  EXPECT_EQ(Order(root), (std::vector<std::string>{"I0", "I1", "Space-1", "I2"}));
}

TEST_F(LayoutHelpersTest, LayoutsApplyOnlyTheirPropertiesAndIgnoreBadIndexes) {
  engine::RectTransform* rect = ui_test::NewRect("R");
  rect->SetAnchoredPosition(Vector2(3, 4));
  rect->SetSizeDelta(Vector2(10, 10));
  auto* c = rect->gameObject()->AddComponent<RectTransformController>();
  RectTransformData size;
  // Each flag with an underscore selects one property. A value whose flag is not set, like the
  // position below, is stored but not applied.
  size._sizeDelta = true;
  size.values.sizeDelta = Vector2(80, 20);
  size.values.anchoredPosition = Vector2(99, 99);  // not selected
  RectTransformData all;
  all._localPos = all._scale = all._pivot = true;
  all.values.localPos = Vector3(1, 2, 0);
  all.values.scale = Vector3(2, 2, 2);
  all.values.pivot = Vector2(0, 1);
  c->datas = {size, all};
  // The two indexes just outside a list of two, one at either end; both leave the rectangle as it
  // was.
  for (int index : {-1, 2}) c->SetByIndex(index);
  EXPECT_EQ(rect->sizeDelta(), Vector2(10, 10));
  c->SetByIndex(0);
  EXPECT_EQ(rect->sizeDelta(), Vector2(80, 20));
  EXPECT_EQ(rect->anchoredPosition(), Vector2(3, 4));
  EXPECT_EQ(rect->pivot(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(rect->LocalScale(), Vector3::One());

  engine::RectTransform* other = ui_test::NewRect("Other");
  // Applies the layout to the rectangle passed in, not to the controller's own, which keeps its
  // scale.
  c->EditorSet(other, 1);
  EXPECT_EQ(other->LocalScale(), Vector3(2, 2, 2));
  EXPECT_EQ(other->pivot(), Vector2(0, 1));
  EXPECT_EQ(rect->LocalScale(), Vector3::One());
}

TEST_F(LayoutHelpersTest, FlipMirrorsAnchorsPivotPositionAndAngles) {
  engine::RectTransform* rect = ui_test::NewRect("R");
  auto* c = rect->gameObject()->AddComponent<RectTransformController>();
  RectTransformData d;
  d._anchorMin = d._anchorMax = d._pivot = d._anchoredPosition = d._angle = d._localAngle = d._scale = true;
  d.values.anchorMin = Vector2(0, 0.2f);
  d.values.anchorMax = Vector2(0.3f, 0.8f);
  d.values.pivot = Vector2(0.2f, 0.4f);
  d.values.anchoredPosition = Vector2(12, 7);
  d.values.angle = Vector3(0, 0, 90);
  d.values.localAngle = Vector3(10, 0, 45);
  d.values.scale = Vector3(3, 1, 1);
  c->datas = {d};
  c->Flip();
  const RectTransformValues& v = c->datas[0].values;
  // Mirroring swaps the two anchors' roles: the new minimum is 1 - 0.3 = 0.7 and the new maximum
  // is 1 - 0 = 1, so the minimum stays the smaller one. The y values are not touched.
  EXPECT_FLOAT_EQ(v.anchorMin.x, 0.7f);
  EXPECT_FLOAT_EQ(v.anchorMin.y, 0.2f);
  EXPECT_FLOAT_EQ(v.anchorMax.x, 1.0f);
  EXPECT_FLOAT_EQ(v.anchorMax.y, 0.8f);
  EXPECT_FLOAT_EQ(v.pivot.x, 0.8f);
  EXPECT_FLOAT_EQ(v.anchoredPosition.x, -12.0f);
  // Angles about z turn into 360 minus their value: 90 gives 270 and 45 gives 315.
  EXPECT_FLOAT_EQ(v.angle.z, 270.0f);
  EXPECT_FLOAT_EQ(v.localAngle.z, 315.0f);
  EXPECT_FLOAT_EQ(v.scale.x, 3.0f) << "scale is not mirrored here";
  c->Flip();
  // The second flip undoes the first: 1 - 1 = 0 for the minimum, 1 - 0.7 = 0.3 for the maximum,
  // and 360 - 270 = 90 for the angle.
  EXPECT_FLOAT_EQ(c->datas[0].values.anchorMin.x, 0.0f);
  EXPECT_FLOAT_EQ(c->datas[0].values.anchorMax.x, 0.3f);
  EXPECT_FLOAT_EQ(c->datas[0].values.pivot.x, 0.2f);
  EXPECT_FLOAT_EQ(c->datas[0].values.angle.z, 90.0f);
}

TEST_F(LayoutHelpersTest, OffsetsApplyByIndexAndTwoFlipsRestore) {
  engine::RectTransform* rect = ui_test::NewRect("R");
  auto* c = rect->gameObject()->AddComponent<RectTransformOffsetController>();
  // After the name come left, right, top and bottom, as distances inward from the edges. The lower
  // corner is therefore (left, bottom) = (1, 4) and the upper one (-right, -top) = (-2, -3).
  c->offsetDatas = {{"a", 1, 2, 3, 4}, {"b", 10, 0, 0, 0}};
  c->SetOffset(0);
  EXPECT_EQ(rect->offsetMin(), Vector2(1, 4));
  EXPECT_EQ(rect->offsetMax(), Vector2(-2, -3));
  c->SetOffset(5);
  c->SetOffset(-1);
  EXPECT_EQ(rect->offsetMin(), Vector2(1, 4));
  c->Flip();
  // A flip exchanges left and right in every entry, whichever was applied last, and leaves top and
  // bottom alone.
  EXPECT_EQ(c->offsetDatas[0].left, 2);
  EXPECT_EQ(c->offsetDatas[0].right, 1);
  c->Flip();
  EXPECT_EQ(c->offsetDatas[1].left, 10);
  EXPECT_EQ(c->offsetDatas[1].right, 0);
  EXPECT_EQ(c->offsetDatas[0].top, 3);
}

TEST_F(LayoutHelpersTest, ColorGroupTintsWhileEnabledAndKeepsItsColourWhileDisabled) {
  engine::RectTransform* root = ui_test::NewRect("Group");
  auto* a = root->gameObject()->AddComponent<engine::Image>();
  auto* b = ui_test::NewRect("Child", root)->gameObject()->AddComponent<engine::Image>();
  auto* group = root->gameObject()->AddComponent<UIColorGroup>();
  const Color red(1, 0, 0, 1);
  group->SetColor(red);
  EXPECT_EQ(a->color(), red);
  EXPECT_EQ(b->color(), red);

  group->SetEnabled(false);
  // Disabling the group puts white back on its graphics, while its own colour stays stored for the
  // next enabling.
  EXPECT_EQ(a->color(), Color::White());
  const Color blue(0, 0, 1, 0.5f);
  group->SetColor(0, 0, 1, 0.5f);
  EXPECT_EQ(b->color(), Color::White()) << "stored, not shown";
  EXPECT_EQ(group->m_Color, blue);
  group->SetEnabled(true);
  EXPECT_EQ(a->color(), blue);
  EXPECT_EQ(b->color(), blue);

  auto* late = ui_test::NewRect("Late", root)->gameObject()->AddComponent<engine::Image>();
  group->SetWhiteColor();
  EXPECT_EQ(late->color(), Color::White());
  // Called before the next colour, which then also reaches the image that was added after the
  // group.
  group->Reset();
  group->SetColor(red);
  EXPECT_EQ(late->color(), red);
}

TEST_F(LayoutHelpersTest, DepthSortsACanvasOrTheRenderersBelow) {
  engine::RectTransform* ui = ui_test::NewRect("Panel");
  // Kept inactive while the component is added and filled in, so that it already finds its order
  // when it first becomes active.
  ui->gameObject()->SetActive(false);
  auto* depth = ui->gameObject()->AddComponent<UIDepth>();
  depth->order = 40;
  ui->gameObject()->SetActive(true);
  Step();
  engine::Canvas* canvas = ui->gameObject()->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // The depth component has added this canvas itself. Its order takes effect against other
  // canvases only with overrideSorting on.
  EXPECT_TRUE(canvas->overrideSorting());
  EXPECT_EQ(canvas->sortingOrder(), 40);

  GameObject* world = GameObject::Create("World");
  world->SetActive(false);
  GameObject* child = GameObject::Create("Mesh", world->transform());
  auto* renderer = child->AddComponent<engine::MeshRenderer>();
  auto* worldDepth = world->AddComponent<UIDepth>();
  // Outside the UI no canvas is added. Order and layer go to the renderers instead, here to one on
  // a child object.
  worldDepth->isUI = false;
  worldDepth->order = 7;
  worldDepth->layerName = "Effects";
  world->SetActive(true);
  Step();
  EXPECT_EQ(world->GetComponent<engine::Canvas>(), nullptr);
  EXPECT_EQ(renderer->sortingOrder(), 7);
  EXPECT_EQ(renderer->sortingLayerName(), "Effects");
}

}  // namespace
