// The script-driven toggle group (numbering from 1, label colours, the cue
// through the sound module, Refresh and OpenToggle), the whole-number slider
// (clamping, half-even fractions, NaN, layout, drag and keys) and the
// raycast-only graphic (no vertices, hits, its stencil variant).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "boot/ModuleManager.h"
#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/StencilMaterial.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestUtil.h"
#include "platform/sound/SoundModule.h"
#include "ui/EmptyRaycast.h"
#include "ui/SliderInt.h"
#include "ui/ToggleGroupEx.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Color;
using engine::Vector2;

// Collects cue names instead of sounding them, so a test can check both which cue was asked for
// and how often. The using-declaration keeps the base's other Play overloads callable, since
// overriding one name would otherwise hide them.
class RecordingSound : public SoundModule {
 public:
  using SoundModule::Play;
  void Play(const std::string& name) override { cues.push_back(name); }
  std::vector<std::string> cues;
};

const Color kCheck{1, 0, 0, 1};
const Color kUncheck{0, 0, 1, 1};

// Three toggles with labels in one group, made inactive and woken once filled in.
class ToggleGroupExTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The recorder has to be registered before Instance() is read: the static_cast below is valid
    // only while the current sound module is this type, and the assert after it catches just a
    // null.
    ModuleManager::Instance().Add<RecordingSound>(true);
    sound = static_cast<RecordingSound*>(SoundModule::Instance());
    ASSERT_NE(sound, nullptr);
    canvas = ui_test::NewCanvas("Canvas");
    root = ui_test::NewRect("Group", canvas.rect);
    // Inactive before the component is added, so the group does not wake with empty lists and no
    // callback. Everything up to SetActive(true) must already be in place when it does.
    root->gameObject()->SetActive(false);
    group = root->gameObject()->AddComponent<ToggleGroupEx>();
    group->checkColor = kCheck;
    group->uncheckColor = kUncheck;
    for (int i = 0; i < 3; ++i) {
      auto* rt = ui_test::NewRect("T" + std::to_string(i), root);
      auto* toggle = rt->gameObject()->AddComponent<engine::Toggle>();
      auto* label = ui_test::NewRect("Label", rt)->gameObject()->AddComponent<engine::Text>();
      // Joining the engine group gives the one-on-at-a-time behaviour, while the two lists are
      // what the script numbering uses. A toggle and its label must be added in the same pass,
      // because index n means entry n - 1 in both lists.
      toggle->SetGroup(group);
      group->toggles.emplace_back(toggle);
      group->texts.emplace_back(label);
    }
    group->RegValueSelected([this](int index) { selected.push_back(index); });
    root->gameObject()->SetActive(true);
  }

  // Takes the group's own numbering: toggle(1) is toggles[0]. There is no range check, so with
  // this fixture the index must be 1 to 3; the same holds for label().
  engine::Toggle* toggle(int index) { return group->toggles[index - 1].Get(); }
  Color label(int index) { return group->texts[index - 1]->color(); }

  RecordingSound* sound = nullptr;
  ui_test::CanvasParts canvas{};
  engine::RectTransform* root = nullptr;
  ToggleGroupEx* group = nullptr;
  std::vector<int> selected;
};

TEST_F(ToggleGroupExTest, RefreshColoursAndCallsBackOnlyWhenAsked) {
  // With false the index, the toggle and the label colours all change, yet neither the callback
  // nor the cue is heard.
  group->Refresh(2, false);
  EXPECT_EQ(group->currIndex, 2);
  EXPECT_TRUE(toggle(2)->isOn());
  EXPECT_EQ(label(2), kCheck);
  EXPECT_EQ(label(1), kUncheck);
  EXPECT_EQ(label(3), kUncheck);
  EXPECT_TRUE(selected.empty());
  EXPECT_TRUE(sound->cues.empty());

  // The list holds just 3 afterwards, which also shows that the silent refresh to 2 was not
  // reported late.
  group->Refresh(3, true);
  EXPECT_EQ(selected, std::vector<int>{3});
  EXPECT_FALSE(toggle(2)->isOn()) << "the group keeps one toggle on";
  EXPECT_EQ(label(3), kCheck);
  EXPECT_EQ(label(2), kUncheck);
}

TEST_F(ToggleGroupExTest, SwitchingOnAnotherToggleSelectsItAndPlaysTheCue) {
  // A silent start, so that whatever the lists hold later was added by OpenToggle.
  group->Refresh(1, false);
  group->OpenToggle(3);
  EXPECT_EQ(group->currIndex, 3);
  EXPECT_EQ(selected, std::vector<int>{3});
  EXPECT_EQ(sound->cues, std::vector<std::string>{"common_sef_006"});
  EXPECT_EQ(label(3), kCheck);
  EXPECT_EQ(label(1), kUncheck);

  // The one already selected: nothing at all.
  toggle(3)->SetIsOn(true);
  group->OpenToggle(3);
  EXPECT_EQ(selected.size(), 1u);
  EXPECT_EQ(sound->cues.size(), 1u);

  // The flag mutes the cue and nothing else: the selection of 2 is still reported, while the cue
  // count stays at one.
  group->m_bSound = false;
  group->OpenToggle(2);
  EXPECT_EQ(selected, (std::vector<int>{3, 2}));
  EXPECT_EQ(sound->cues.size(), 1u);
}

TEST_F(ToggleGroupExTest, AnIndexWithoutAToggleThrows) {
  // 0 and -1 fall below the first number and 4 is one past the last of the three toggles. 0
  // matters most, being also what currIndex holds before a selection.
  for (int index : {0, -1, 4}) {
    EXPECT_THROW(group->Refresh(index, true), std::out_of_range) << index;
    EXPECT_THROW(group->OpenToggle(index), std::out_of_range) << index;
  }
  // The range check has to come before any change of state: after six failed calls the index is
  // untouched and the callback has not run, though Refresh was asked to call it.
  EXPECT_EQ(group->currIndex, 0);
  EXPECT_TRUE(selected.empty());
}

class SliderIntTest : public testing_support::CoreTest {
 protected:
  // The slider has no canvas, which is enough for values and anchors; the pointer test builds its
  // own.
  SliderInt* NewSlider(int min, int max) {
    auto* rt = ui_test::NewRect("Slider", nullptr);
    auto* s = rt->gameObject()->AddComponent<SliderInt>();
    s->SetMaxValue(max);
    s->SetMinValue(min);
    return s;
  }
};

TEST_F(SliderIntTest, FractionsRoundHalfToEvenAndBadOnesReadZero) {
  struct Case {
    int min, max;
    float fraction;
    int value;
  };
  // NaN compares false with every number, so a clamp made of plain comparisons can let it through
  // to the rounding.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The fraction is clamped to 0..1, scaled over the range and rounded, with ties going to the
  // even number: on 0..10, 0.25 gives 2.5 and so 2, while 0.35 gives 3.5 and so 4. On 1..4, 0.5
  // lands on 2.5 and gives 2.
  const Case cases[] = {
      {0, 10, 0.25f, 2}, {0, 10, 0.35f, 4}, {0, 10, 0.45f, 4}, {0, 10, 0.15f, 2}, {0, 10, 0.0f, 0},
      {0, 10, 1.0f, 10}, {0, 10, 1.5f, 10}, {0, 10, -0.5f, 0}, {0, 10, nan, 0},   {-4, 4, 0.5f, 0},
      {3, 3, 0.7f, 3},   {1, 4, 0.5f, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SliderInt::ValueForFraction(c.min, c.max, c.fraction), c.value)
        << c.min << ".." << c.max << " at " << c.fraction;
  }
  SliderInt* s = NewSlider(0, 10);
  std::vector<int> told;
  s->onValueChanged().AddListener([&](int v) { told.push_back(v); });
  // The slider stores the whole number, not the fraction: 0.35 becomes 4, and reading the fraction
  // back gives 4 / 10 = 0.4.
  s->SetNormalizedValue(0.35f);
  EXPECT_EQ(s->value(), 4);
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.4f);
  s->SetNormalizedValue(nan);
  EXPECT_EQ(s->value(), 0);
  EXPECT_EQ(told, (std::vector<int>{4, 0}));
}

TEST_F(SliderIntTest, ValuesClampAndNotifyOnlyOnChange) {
  SliderInt* s = NewSlider(0, 10);
  std::vector<int> told;
  s->onValueChanged().AddListener([&](int v) { told.push_back(v); });
  // 15 is clamped to 10 and told; 10 is then no change and stays quiet; -3 is clamped to 0 and
  // told; 7 is stored without telling. Hence {10, 0} with a final value of 7.
  s->SetValue(15);
  s->SetValue(10);
  s->SetValue(-3);
  s->SetValueWithoutNotify(7);
  EXPECT_EQ(s->value(), 7);
  EXPECT_EQ(told, (std::vector<int>{10, 0}));
  // Lowering the maximum pulls a value above it down at once, here from 7 to 5.
  s->SetMaxValue(5);
  EXPECT_EQ(s->value(), 5);

  // Equal limits leave a span of zero to divide by; the fraction must read 0, not NaN.
  SliderInt* flat = NewSlider(3, 3);
  EXPECT_EQ(flat->value(), 3);
  EXPECT_EQ(flat->normalizedValue(), 0.0f);
}

TEST_F(SliderIntTest, FillAndHandleFollowTheDirection) {
  SliderInt* s = NewSlider(0, 4);
  auto* area = ui_test::NewRect("Fill Area", s->transform());
  auto* fill = ui_test::NewRect("Fill", area);
  auto* handle = ui_test::NewRect("Handle", area);
  s->SetFillRect(fill);
  s->SetHandleRect(handle);
  // 1 in 0..4 is a quarter of the way, so the fill spans anchors 0 to 0.25 and the handle sits at
  // 0.25. Anchors are fractions of the parent, so no sizes are needed here.
  s->SetValue(1);
  EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.0f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.25f);
  // The same quarter measured from the other end: the fill runs from 1 - 0.25 = 0.75 to 1, and the
  // handle moves to 0.75.
  s->SetDirection(SliderInt::Direction::RightToLeft, false);
  EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.75f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
  EXPECT_FLOAT_EQ(handle->anchorMax().x, 0.75f);
  s->SetDirection(SliderInt::Direction::BottomToTop, false);
  EXPECT_EQ(s->axis(), SliderInt::Axis::Vertical);
  EXPECT_FLOAT_EQ(fill->anchorMax().y, 0.25f);

  engine::AxisEventData move(nullptr);
  // A move along the axis steps by one whole number, from 1 to 2.
  move.moveDir = engine::MoveDirection::Up;
  s->OnMove(move);
  EXPECT_EQ(s->value(), 2);
  move.moveDir = engine::MoveDirection::Left;  // across the axis: nothing
  s->OnMove(move);
  EXPECT_EQ(s->value(), 2);
}

TEST_F(SliderIntTest, PressAndDragSetTheValueUnderThePointer) {
  engine::Screen::SetResolution(800, 600);
  auto parts = ui_test::NewCanvas("Canvas");
  auto* rt = ui_test::NewRect("Slider", parts.rect, Vector2(400, 40), Vector2(0, 0));
  auto* s = rt->gameObject()->AddComponent<SliderInt>();
  // The minimum is left at its default, and the expected 3 and 10 count on that being 0.
  s->SetMaxValue(10);
  auto* area = ui_test::NewRect("Handle Slide Area", rt);
  // Corner anchors with no size delta stretch the area over the whole slider, so the handle's
  // track is 400 units wide.
  area->SetAnchorMin(Vector2(0, 0));
  area->SetAnchorMax(Vector2(1, 1));
  area->SetSizeDelta(Vector2(0, 0));
  s->SetHandleRect(ui_test::NewRect("Handle", area));
  engine::PointerEventData press(nullptr);
  // The slider is centred at x 400 and 400 wide, so it covers 200 to 600. The press at 320 is 120
  // units in, and 120 / 400 of 0..10 is 3.
  press.position = Vector2(400 - 200 + 120, 300);  // 30% along
  s->OnPointerDown(press);
  EXPECT_EQ(s->value(), 3);
  press.position = Vector2(400 + 200 + 50, 300);  // past the end
  s->OnDrag(press);
  EXPECT_EQ(s->value(), 10);
}

class EmptyRaycastTest : public testing_support::CoreTest {};

TEST_F(EmptyRaycastTest, DrawsNothingButTakesHitsInItsRectangle) {
  engine::Screen::SetResolution(800, 600);
  auto parts = ui_test::NewCanvas("Canvas");
  auto* rt = ui_test::NewRect("Catcher", parts.rect, Vector2(200, 100), Vector2(0, 0));
  auto* catcher = rt->gameObject()->AddComponent<EmptyRaycast>();
  engine::VertexHelper vh;
  catcher->PopulateMesh(vh);
  EXPECT_EQ(vh.currentVertCount(), 0);
  ui_test::NewEventSystem();
  std::vector<engine::RaycastResult> hits;
  engine::PointerEventData at(engine::EventSystem::current());
  // The rectangle is centred at (400, 300), covering x 300 to 500 and y 250 to 350, so this point
  // is inside; the later one at x 650 is well to the right of it.
  at.position = Vector2(450, 320);
  engine::EventSystem::current()->RaycastAll(at, hits);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject.Get(), rt->gameObject());
  at.position = Vector2(650, 320);
  hits.clear();
  engine::EventSystem::current()->RaycastAll(at, hits);
  EXPECT_TRUE(hits.empty());
}

TEST_F(EmptyRaycastTest, InsideAMaskItHoldsOneStencilVariantAndGivesItBack) {
  auto parts = ui_test::NewCanvas("Canvas");
  auto* maskRect = ui_test::NewRect("Mask", parts.rect, Vector2(200, 200), Vector2(0, 0));
  maskRect->gameObject()->AddComponent<engine::Image>();
  maskRect->gameObject()->AddComponent<engine::Mask>();
  auto* rt = ui_test::NewRect("Catcher", maskRect, Vector2(100, 100), Vector2(0, 0));
  auto* catcher = rt->gameObject()->AddComponent<EmptyRaycast>();
  engine::Material* base = catcher->material();
  // Under a mask the base material is swapped for a stencil variant, which the graphic also
  // remembers as its mask material.
  engine::Material* first = catcher->GetModifiedMaterial(base);
  ASSERT_NE(first, base);
  EXPECT_EQ(catcher->maskMaterial(), first);
  // Asking again takes a new reference to the same variant and drops the one held before, so the
  // count stays at 1. Without that drop it would grow with each call.
  engine::Material* again = catcher->GetModifiedMaterial(base);
  EXPECT_EQ(again, first);
  EXPECT_EQ(engine::StencilMaterial::ReferenceCount(first), 1) << "the old reference goes when replaced";
  // Destroyed immediately, as the count is read on the next line with no frame in between.
  engine::GameObject::DestroyImmediate(rt->gameObject());
  EXPECT_EQ(engine::StencilMaterial::ReferenceCount(first), 0);
}

}  // namespace
