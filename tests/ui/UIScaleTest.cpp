// UI scale by camera zoom: the factor from the rig's height, the 0.01
// threshold that lets a slow zoom accumulate, inactive elements, UIScale on
// the camera's separate factor, and the width limits of UISizeLimit.
#include "ui/UIScale.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestUtil.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector3;

// A rig at local z 5 whose first child (the camera) sits at local z 5:
// with InitHeight 10 the factor is 1.
class UIScaleTest : public testing_support::CoreTest {
 protected:
  // The camera child exists before the component is added, and InitHeight is set before the first
  // Step() computes a factor. The child comes back through the reference so that a test can move
  // it later.
  template <typename T>
  T* NewRig(engine::Transform*& child) {
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    rig->transform()->SetLocalPosition({0, 0, 5});
    child = engine::GameObject::Create("Camera", rig->transform())->transform();
    child->SetLocalPosition({0, 0, 5});
    T* c = rig->AddComponent<T>();
    c->InitHeight = 10.0f;
    return c;
  }
  // The factor becomes (5 + z) / 10, so z 10 gives 1.5. Elements follow at the next Step().
  static void Zoom(engine::Transform* child, float z) { child->SetLocalPosition({0, 0, z}); }
};

// A tolerance is needed because sums such as 1.02 + 0.5 are not exact in float.
void ExpectScale(float expected, const engine::Transform* t) {
  EXPECT_NEAR(t->LocalScale().x, expected, 1e-5f);
  EXPECT_NEAR(t->LocalScale().y, expected, 1e-5f);
}

TEST_F(UIScaleTest, ManagerScalesByRatioFirstThenByTheFactorWhenItMovesEnough) {
  engine::Transform* child = nullptr;
  auto* manager = NewRig<UIScaleManager>(child);
  EXPECT_EQ(UIScaleManager::Instance(), manager);
  engine::RectTransform* rect = ui_test::NewRect("Label");
  // AddItem applies base x (factor + ratio) at once, here 1 x (0 + 0.5). The id it returns is the
  // key for SetScale and RemoveItem.
  const int64_t id = manager->AddItem(rect, {1, 1, 1}, 0.5f);
  EXPECT_EQ(id, rect->InstanceId());
  ExpectScale(0.5f, rect);  // factor 0 before the first frame
  Step();
  EXPECT_TRUE(UIScaleManager::ScaleChange);
  EXPECT_FLOAT_EQ(UIScaleManager::Scale, 1.0f);
  ExpectScale(1.5f, rect);
  EXPECT_EQ(manager->Count, 1);

  Zoom(child, 5.09f);  // factor 1.009: too small a change
  Step();
  EXPECT_FALSE(UIScaleManager::ScaleChange);
  // The kept factor stays at 1.0 instead of moving to 1.009. Were it updated on each small step, a
  // zoom in steps under 0.01 would never rescale anything.
  EXPECT_FLOAT_EQ(UIScaleManager::Scale, 1.0f);
  ExpectScale(1.5f, rect);
  Zoom(child, 5.2f);  // 1.02 against the kept 1.0
  Step();
  EXPECT_TRUE(UIScaleManager::ScaleChange);
  ExpectScale(1.52f, rect);

  // A new base takes effect without a frame: 2 x (1.02 + 0.5) = 3.04.
  manager->SetScale(id, 2, 2, 2);
  ExpectScale(3.04f, rect);
  // A null element is refused with id 0.
  EXPECT_EQ(manager->AddItem(nullptr, {1, 1, 1}, 0), 0);
  EXPECT_TRUE(manager->RemoveItem(id));
  EXPECT_FALSE(manager->RemoveItem(id));
}

TEST_F(UIScaleTest, AnInactiveElementKeepsItsScaleUntilTheNextChange) {
  engine::Transform* child = nullptr;
  auto* manager = NewRig<UIScaleManager>(child);
  engine::RectTransform* rect = ui_test::NewRect("Label");
  manager->AddItem(rect, {1, 1, 1}, 0.0f);
  Step();
  ExpectScale(1.0f, rect);
  rect->gameObject()->SetActive(false);
  // The manager takes over 1.5 in this frame while the element is skipped. Reactivating it does
  // not catch up, because the next frame sees no change of factor.
  Zoom(child, 10.0f);  // factor 1.5
  Step();
  ExpectScale(1.0f, rect);
  rect->gameObject()->SetActive(true);
  Step();
  ExpectScale(1.0f, rect);
  Zoom(child, 15.0f);  // factor 2
  Step();
  ExpectScale(2.0f, rect);
}

TEST_F(UIScaleTest, UIScaleReadsTheCameraFactorAndRescalesWhenEnabled) {
  engine::Transform* child = nullptr;
  NewRig<UIScaleCamera>(child);
  engine::RectTransform* rect = ui_test::NewRect("Label");
  // Set before the component is added, since this scale is the base that UIScale multiplies.
  rect->SetLocalScale({2, 2, 2});
  auto* scale = rect->gameObject()->AddComponent<UIScale>();
  scale->ratio = 0.5f;
  Step();  // the camera's first factor, then the element's start: (1 + 0.5) x 2
  EXPECT_FLOAT_EQ(UIScaleCamera::Scale, 1.0f);
  EXPECT_FLOAT_EQ(UIScaleManager::Scale, 0.0f);  // the manager's factor is its own
  ExpectScale(3.0f, rect);

  scale->SetEnabled(false);
  Zoom(child, 10.0f);
  Step();
  ExpectScale(3.0f, rect);
  // Unlike a manager's element, UIScale catches up on the missed zoom by itself, without a Step().
  scale->SetEnabled(true);
  ExpectScale(4.0f, rect);  // (1.5 + 0.5) x 2 at once

  Zoom(child, 15.0f);
  Step();
  ExpectScale(5.0f, rect);
}

TEST_F(UIScaleTest, SizeLimitAddsThePaddingAndChecksTheMinimumFirst) {
  struct Case {
    float minWidth, maxWidth, expected;
  };
  // The content wants 120 and the padding adds 20, so 140 is what gets limited. In the last case
  // the limits contradict each other: 140 is below the minimum 200, which wins; checking the
  // maximum first would give 100.
  for (const Case& c : {Case{100, 300, 140}, Case{150, 300, 150}, Case{50, 130, 130}, Case{200, 100, 200}}) {
    SCOPED_TRACE(testing::Message() << c.minWidth << ".." << c.maxWidth);
    engine::RectTransform* panel = ui_test::NewRect("Panel", nullptr, {10, 40}, {});
    auto* padded = panel->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    // The padding sits on the panel's own group, which is not in limit->groups.
    padded->SetPadding({10, 10, 0, 0});
    engine::RectTransform* content = ui_test::NewRect("Content", panel);
    auto* group = content->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    ui_test::NewRect("Item", content)->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredWidth(120);
    group->CalculateLayoutInputHorizontal();
    ASSERT_FLOAT_EQ(group->preferredWidth(), 120.0f);

    auto* limit = panel->gameObject()->AddComponent<UISizeLimit>();
    limit->groups.push_back(group);
    limit->minWidth = c.minWidth;
    limit->maxWidth = c.maxWidth;
    Step();
    EXPECT_FLOAT_EQ(panel->sizeDelta().x, c.expected);
    EXPECT_FLOAT_EQ(panel->sizeDelta().y, 40.0f);
    EXPECT_FLOAT_EQ(limit->curWidth, c.expected);
    engine::Object::DestroyImmediate(panel->gameObject());
  }
}

}  // namespace
