// The facade's share-image forward (with and without the capture component)
// and the exported line and puzzle graphics, driven by
// tests/facade/scripts/LuaHelperShareImage.lua.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "facade/LuaHelperFixture.h"
#include "ui/PuzzleImageEx.h"
#include "ui/ShareImageCreate.h"
#include "ui/UILine.h"

namespace {

using namespace Lumora::GameFramework;

// Runs the share-image capture from Lua with and without its component, then the exported line and
// puzzle graphics. SetUp gives the script a file path in the test's own directory, and the capture
// tests read the outcome from the recorded callback and from whether that file exists. The capture
// finishes at the end of a frame, so a test has to call Step before it looks for the file.
class LuaHelperShareImageTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("LuaHelperShareImage");
    path = (m_dir / "share.png").string();
    state->DoString("path = '" + path + "'");
  }
  std::string path;
};

TEST_F(LuaHelperShareImageTest, WithoutTheComponentTheCallbackHearsZeroAndNoFileIsMade) {
  Run("Capture");
  EXPECT_EQ(recorded, (std::vector<std::string>{"share 0"}));
  // A whole frame passes before the check, so a file written late would be noticed too.
  Step();
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LuaHelperShareImageTest, TheInstanceWritesThePictureAtTheFramesEnd) {
  engine::GameObject* go = engine::GameObject::Create("Share");
  auto* share = go->AddComponent<ShareImageCreate>();
  share->m_camera = go->AddComponent<engine::Camera>();
  Run("Capture");
  // Nothing may be reported yet: the callback belongs to the frame's end, which the Step below
  // reaches.
  EXPECT_TRUE(recorded.empty());
  Step();
  EXPECT_EQ(recorded, (std::vector<std::string>{"share 1"}));
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(LuaHelperShareImageTest, ScriptsDriveLinesAndPuzzlePieces) {
  auto* line = engine::GameObject::Create("Line", nullptr, std::make_unique<engine::RectTransform>(), true)
                   ->AddComponent<UILine>();
  line->m_lineList.resize(2);
  line->m_groupList.resize(1);
  // The script addresses lines by group, so one group named "a" is set up, holding the id 1, with
  // two lines in the list for ids to refer to.
  line->m_groupList[0].m_name = "a";
  line->m_groupList[0].m_ids = {1};
  Set("line", line);
  Run("Lines");
  EXPECT_EQ(line->m_groupList[0].m_state, UILine::ShowState::NotActive);
  EXPECT_EQ(line->m_lineWidth, 3.0f);

  auto* piece = engine::GameObject::Create("Piece", nullptr, std::make_unique<engine::RectTransform>(), true)
                    ->AddComponent<PuzzleImageEx>();
  Set("piece", piece);
  Run("Puzzle");
  EXPECT_EQ(recorded.back(), "index 5 cols 0");
  // Comparing as bytes avoids exact float equality on components such as 85 / 255.
  EXPECT_EQ(engine::Color32(piece->color()), engine::Color32(255, 85, 0, 255));
}

}  // namespace
