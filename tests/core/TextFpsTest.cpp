#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/TextFps.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

using Lumora::GameFramework::TextFps;

namespace {

class TextFpsTest : public testing_support::CoreTest {
 protected:
  TextFps* MakeCounter(engine::Text** text) {
    engine::GameObject* go = engine::GameObject::Create("fps");
    *text = go->AddComponent<engine::Text>();
    return go->AddComponent<TextFps>();
  }
};

TEST_F(TextFpsTest, ShowsTheRateOfEachIntervalInDecimal) {
  engine::Text* text = nullptr;
  TextFps* fps = MakeCounter(&text);
  Step(40, 1.0f / 40.0f);  // one second at 40 frames per second
  EXPECT_GE(fps->Fps(), 38);
  EXPECT_LE(fps->Fps(), 40);
  EXPECT_EQ(text->text(), std::to_string(fps->Fps()));

  Step(30, 1.0f / 20.0f);  // slower frames: the next figures follow
  EXPECT_GE(fps->Fps(), 18);
  EXPECT_LE(fps->Fps(), 20);
  EXPECT_EQ(text->text(), std::to_string(fps->Fps()));
}

TEST_F(TextFpsTest, TheFirstIntervalOfALateStartIsMeasuredFromProcessStart) {
  Clock().Advance(10.0);
  engine::Text* text = nullptr;
  TextFps* fps = MakeCounter(&text);
  Step(2, 1.0f / 60.0f);
  // Two frames over about ten seconds.
  EXPECT_EQ(fps->Fps(), 0);
  EXPECT_EQ(text->text(), "0");
  Step(60, 1.0f / 60.0f);
  EXPECT_GE(fps->Fps(), 58);
}

TEST_F(TextFpsTest, NothingIsWrittenBeforeTheIntervalHasPassed) {
  engine::Text* text = nullptr;
  MakeCounter(&text);
  text->SetText("idle");
  Step(10, 1.0f / 60.0f);
  EXPECT_EQ(text->text(), "idle");
}

}  // namespace
