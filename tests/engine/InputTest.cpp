#include "engine/Input.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"

namespace {

using engine::Input;
using engine::KeyCode;

TEST(KeyCodeTest, NumbersTheScriptsPass) {
  struct Row {
    KeyCode key;
    int value;
    const char* name;
  };
  const Row rows[] = {
      {KeyCode::Escape, 27, "Escape"},      {KeyCode::A, 97, "A"},
      {KeyCode::Alpha1, 49, "Alpha1"},      {KeyCode::Keypad0, 256, "Keypad0"},
      {KeyCode::KeypadEquals, 272, "KeypadEquals"}, {KeyCode::UpArrow, 273, "UpArrow"},
      {KeyCode::LeftArrow, 276, "LeftArrow"}, {KeyCode::F1, 282, "F1"},
      {KeyCode::F15, 296, "F15"},           {KeyCode::RightShift, 303, "RightShift"},
      {KeyCode::LeftAlt, 308, "LeftAlt"},   {KeyCode::Mouse0, 323, "Mouse0"},
      {KeyCode::Mouse6, 329, "Mouse6"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(static_cast<int>(row.key), row.value) << row.name;
    EXPECT_EQ(engine::KeyCodeName(row.key), row.name);
    EXPECT_EQ(engine::KeyCodeFromName(row.name), row.key);
  }
  EXPECT_EQ(engine::KeyCodeName(static_cast<KeyCode>(1000)), "");
  EXPECT_FALSE(engine::IsKnownKeyCode(200));
}

class InputTest : public testing_support::EngineTest {};

TEST_F(InputTest, DownHeldUpAcrossFrames) {
  Input::InjectKeyDown(KeyCode::Escape);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));  // takes effect next frame
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Input::InjectKeyUp(KeyCode::Escape);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  Step();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, PressIsDownThenUpNextFrame) {
  Input::InjectKeyPress(KeyCode::Space);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::AnyKeyDown());
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::AnyKey());
}

}  // namespace
