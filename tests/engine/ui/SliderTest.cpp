#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Application.h"
#include "engine/ObjectTree.h"
#include "engine/ui/Image.h"
#include "UiTestUtil.h"

namespace {

using engine::RectTransform;
using engine::Slider;
using engine::Vector2;
using Direction = Slider::Direction;

// An 800 x 600 screen, one overlay canvas at scale 1. A 400 x 40 slider at
// the centre (screen x 200 to 600); its fill area and handle slide area span
// it, the 20-wide handle sits in the slide area.
class SliderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(800, 600);
    canvas = ui_test::NewCanvas("Canvas");
    ui_test::NewEventSystem();
    RectTransform* rt = ui_test::NewRect("Slider", canvas.rect, Vector2(400, 40), Vector2(0, 0));
    slider = rt->gameObject()->AddComponent<Slider>();
    slider->onValueChanged().AddListener([this](float v) { told.push_back(v); });
    fill = ui_test::NewRect("Fill", Stretched("Fill Area", rt));
    fill->SetSizeDelta(Vector2::Zero());
    handle = ui_test::NewRect("Handle", Stretched("Handle Slide Area", rt));
    handle->SetSizeDelta(Vector2(20, 0));
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
  }

  static RectTransform* Stretched(const std::string& name, RectTransform* parent) {
    RectTransform* area = ui_test::NewRect(name, parent);
    area->SetAnchorMin(Vector2(0, 0));
    area->SetAnchorMax(Vector2(1, 1));
    area->SetSizeDelta(Vector2(0, 0));
    return area;
  }

  engine::PointerEventData Pointer(float x, float y) {
    engine::PointerEventData e(engine::EventSystem::current());
    e.position = Vector2(x, y);
    return e;
  }

  ui_test::CanvasParts canvas{};
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> told;
};

TEST_F(SliderTest, FillAndHandleAreLaidOutAlongEachDirection) {
  struct Case {
    Direction direction;
    Vector2 fillMin, fillMax, handleMin, handleMax;
  };
  const Case cases[] = {
      {Direction::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}, {0.25f, 1}},
      {Direction::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}, {0.75f, 1}},
      {Direction::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}, {1, 0.25f}},
      {Direction::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}, {1, 0.75f}},
  };
  slider->SetValue(0.25f);
  for (const Case& c : cases) {
    slider->SetDirection(c.direction);
    EXPECT_EQ(fill->anchorMin(), c.fillMin) << static_cast<int>(c.direction);
    EXPECT_EQ(fill->anchorMax(), c.fillMax) << static_cast<int>(c.direction);
    EXPECT_EQ(handle->anchorMin(), c.handleMin) << static_cast<int>(c.direction);
    EXPECT_EQ(handle->anchorMax(), c.handleMax) << static_cast<int>(c.direction);
  }
  // A filled image takes the value as its amount and keeps its anchors whole.
  auto* image = fill->gameObject()->AddComponent<engine::Image>();
  image->SetType(engine::Image::Type::Filled);
  slider->SetValue(0.6f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.6f);
  EXPECT_EQ(fill->anchorMin(), Vector2(0, 0));
  EXPECT_EQ(fill->anchorMax(), Vector2(1, 1));
}

TEST_F(SliderTest, ValuesClampRoundAndNotifyOnlyOnChange) {
  slider->SetMinValue(0);
  slider->SetMaxValue(10);
  slider->SetValue(12);
  slider->SetValue(10);
  slider->SetValueWithoutNotify(3);
  EXPECT_FLOAT_EQ(slider->value(), 3);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.3f);  // the look follows without the event
  slider->SetWholeNumbers(true);
  slider->SetValue(4.4f);
  slider->SetNormalizedValue(0.77f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  slider->SetValue(nan);
  slider->SetNormalizedValue(nan);
  EXPECT_FLOAT_EQ(slider->value(), 8);
  EXPECT_EQ(told, (std::vector<float>{10, 4, 8}));
  slider->SetMinValue(10);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
}

TEST_F(SliderTest, APressBesideTheHandleJumpsAndAGrabKeepsItsOffset) {
  // Beside the handle: the value under the pointer, 30% along.
  engine::PointerEventData press = Pointer(200 + 120, 300);
  slider->OnPointerDown(press);
  EXPECT_FLOAT_EQ(slider->value(), 0.3f);
  // Grabbed 6 units right of the handle's centre (at 320): the centre follows the pointer less those 6.
  press = Pointer(326, 300);
  slider->OnPointerDown(press);
  EXPECT_FLOAT_EQ(slider->value(), 0.3f);
  engine::PointerEventData drag = Pointer(366, 300);
  slider->OnDrag(drag);
  EXPECT_FLOAT_EQ(slider->value(), 0.4f);
  drag.position = Vector2(900, 300);  // past the end
  slider->OnDrag(drag);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  // Reversed: the end is at the left.
  slider->SetDirection(Direction::RightToLeft);
  press = Pointer(200 + 100, 300);
  slider->OnPointerDown(press);
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  // Not interactable, or another button: nothing moves.
  slider->SetInteractable(false);
  drag.position = Vector2(500, 300);
  slider->OnDrag(drag);
  slider->SetInteractable(true);
  drag.button = engine::InputButton::Right;
  slider->OnDrag(drag);
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

TEST_F(SliderTest, DraggingThroughTheEventSystemMovesTheHandle) {
  slider->gameObject()->AddComponent<engine::Image>();  // takes the hits
  Step();
  engine::EventSystem::InjectPointerDown(Vector2(300, 300));
  Step();
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  engine::EventSystem::InjectPointerMove(Vector2(500, 300));
  Step();
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  engine::EventSystem::InjectPointerUp(Vector2(500, 300));
  Step();
  EXPECT_EQ(told, (std::vector<float>{0.25f, 0.75f}));
}

TEST_F(SliderTest, KeysMoveOneStepAlongTheAxis) {
  struct Case {
    Direction direction;
    engine::MoveDirection move;
    float value;
  };
  const Case cases[] = {
      {Direction::LeftToRight, engine::MoveDirection::Right, 6}, {Direction::LeftToRight, engine::MoveDirection::Left, 4},
      {Direction::LeftToRight, engine::MoveDirection::Up, 5},    {Direction::RightToLeft, engine::MoveDirection::Right, 4},
      {Direction::BottomToTop, engine::MoveDirection::Up, 6},    {Direction::TopToBottom, engine::MoveDirection::Up, 4},
      {Direction::BottomToTop, engine::MoveDirection::Left, 5},
  };
  slider->SetMaxValue(10);
  for (bool whole : {true, false}) {
    slider->SetWholeNumbers(whole);  // whole numbers step 1, others a tenth of the range: also 1 here
    for (const Case& c : cases) {
      slider->SetValue(5);
      slider->SetDirection(c.direction);
      engine::AxisEventData move(nullptr);
      move.moveDir = c.move;
      slider->OnMove(move);
      EXPECT_FLOAT_EQ(slider->value(), c.value) << static_cast<int>(c.direction) << " " << static_cast<int>(c.move);
    }
  }
  slider->SetMaxValue(2);
  slider->SetWholeNumbers(false);
  slider->SetDirection(Direction::LeftToRight);
  slider->SetValue(1);
  engine::AxisEventData move(nullptr);
  move.moveDir = engine::MoveDirection::Right;
  slider->OnMove(move);
  EXPECT_FLOAT_EQ(slider->value(), 1.2f);
}

TEST_F(SliderTest, ChangingDirectionWithItsLayoutsTurnsAndMirrorsTheRectangles) {
  RectTransform* label = ui_test::NewRect("Label", slider->transform(), Vector2(60, 20), Vector2(-150, 10));
  label->SetAnchorMin(Vector2(0, 0.5f));
  label->SetAnchorMax(Vector2(0.2f, 0.5f));
  auto* own = dynamic_cast<RectTransform*>(slider->transform());
  slider->SetDirection(Direction::RightToLeft, true);
  EXPECT_EQ(label->anchorMin(), Vector2(0.8f, 0.5f));
  EXPECT_EQ(label->anchorMax(), Vector2(1, 0.5f));
  EXPECT_EQ(label->anchoredPosition(), Vector2(150, 10));
  EXPECT_EQ(own->sizeDelta(), Vector2(400, 40));  // the slider itself keeps its place
  // A turn to the vertical axis swaps the sizes, from the slider down.
  slider->SetDirection(Direction::TopToBottom, true);
  EXPECT_EQ(own->sizeDelta(), Vector2(40, 400));
  EXPECT_EQ(label->sizeDelta(), Vector2(20, 60));
  EXPECT_EQ(label->anchoredPosition(), Vector2(10, 150));
  // Without the layouts only the value's look changes.
  slider->SetDirection(Direction::LeftToRight, false);
  EXPECT_EQ(own->sizeDelta(), Vector2(40, 400));
}

TEST_F(SliderTest, ATemplateCarriesTheDirectionAndRectangles) {
  const engine::Json tree = engine::Json::parse(R"({
    "name": "Volume",
    "transform": {"type": "RectTransform", "sizeDelta": [200, 20]},
    "components": [{"type": "Slider", "direction": 1, "minValue": 0, "maxValue": 4, "wholeNumbers": true,
                    "value": 3, "fillRect": {"ref": 2}, "handleRect": {"ref": 3}}],
    "children": [
      {"name": "Fill", "transform": {"type": "RectTransform", "id": 2}},
      {"name": "Handle", "transform": {"type": "RectTransform", "id": 3}}]
  })");
  engine::GameObject* go = engine::InstantiateTree(tree, canvas.rect);
  ASSERT_NE(go, nullptr);
  auto* s = go->GetComponent<Slider>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->direction(), Direction::RightToLeft);
  EXPECT_FLOAT_EQ(s->value(), 3);
  ASSERT_NE(s->fillRect(), nullptr);
  EXPECT_EQ(s->fillRect()->gameObject()->Name(), "Fill");
  EXPECT_FLOAT_EQ(s->fillRect()->anchorMin().x, 0.25f);
  EXPECT_FLOAT_EQ(s->handleRect()->anchorMin().x, 0.25f);
}

}  // namespace
