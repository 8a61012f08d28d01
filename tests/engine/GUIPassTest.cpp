// The immediate-mode GUI pass: one pass per frame over the registered drawing
// functions, its records, button presses, and gizmo lines.
#include "engine/GUI.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/EngineFixture.h"
#include "engine/Gizmos.h"
#include "engine/Quaternion.h"

namespace {

using engine::GUIPass;
using engine::GUIRecord;

class GUIPassTest : public testing_support::EngineTest {};

TEST_F(GUIPassTest, EachFrameRunsOnePassWhoseRecordsReplaceTheLastOnes) {
  int clicks = 0;
  const int id = GUIPass::Add([&] {
    engine::GUILayout::BeginHorizontal();
    if (engine::GUILayout::Button("OK", engine::GUI::skin().button, {engine::GUILayout::Width(40)})) ++clicks;
    engine::GUILayout::EndHorizontal();
  });
  const int passes = GUIPass::PassCount();
  Step(2);
  EXPECT_EQ(GUIPass::PassCount(), passes + 2);
  ASSERT_EQ(GUIPass::Records().size(), 3u);
  const GUIRecord& button = GUIPass::Records()[1];
  EXPECT_EQ(button.kind, GUIRecord::Kind::Button);
  EXPECT_EQ(button.width, 40.0f);
  EXPECT_EQ(button.height, -1.0f);
  EXPECT_FALSE(button.pressed);
  GUIPass::PressButton("OK");
  GUIPass::PressButton("Absent");
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(GUIPass::Records()[1].pressed);
  Step();
  EXPECT_EQ(clicks, 1) << "a press is taken once";
  GUIPass::Remove(id);
  Step();
  EXPECT_TRUE(GUIPass::Records().empty());
}

TEST_F(GUIPassTest, AThrowingDrawerIsLoggedAndTheOthersStillDraw) {
  GUIPass::Add([] { throw std::runtime_error("bad layout"); });
  GUIPass::Add([] { engine::GUI::Label(engine::Rect(1, 2, 3, 4), "after", engine::GUI::skin().label); });
  Step();
  ASSERT_EQ(GUIPass::Records().size(), 1u);
  EXPECT_EQ(GUIPass::Records()[0].text, "after");
  EXPECT_TRUE(m_log.Contains("OnGUI: bad layout"));
}

TEST_F(GUIPassTest, GizmoLinesAreInWorldSpaceAndTheMatrixIsResetForEachDrawer) {
  engine::Gizmos::AddDrawer([] {
    engine::Gizmos::matrix = engine::Matrix4x4::TRS(engine::Vector3(1, 2, 3), engine::Quaternion::Identity(),
                                                    engine::Vector3(2, 2, 2));
    engine::Gizmos::color = engine::Color(1, 0, 0, 1);
    engine::Gizmos::DrawLine(engine::Vector3(0, 0, 0), engine::Vector3(1, 0, 0));
  });
  engine::Gizmos::AddDrawer([] { engine::Gizmos::DrawLine(engine::Vector3(0, 0, 0), engine::Vector3(0, 1, 0)); });
  engine::Gizmos::RunDrawPass();
  const auto& lines = engine::Gizmos::Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].from, engine::Vector3(1, 2, 3));
  EXPECT_EQ(lines[0].to, engine::Vector3(3, 2, 3));
  EXPECT_EQ(lines[0].color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(lines[1].to, engine::Vector3(0, 1, 0));
  EXPECT_EQ(lines[1].color, engine::Color(1, 1, 1, 1));
}

}  // namespace
