// The grid gizmo: its lines in the editor-draw pass.
#include "devtools/GizmosGrid.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "devtools/AreaVisual.h"
#include "devtools/AttributeTest.h"
#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/Transform.h"

namespace {

using Lumora::GameFramework::GizmosGrid;
using engine::Vector3;

class GizmosGridTest : public testing_support::CoreTest {
 protected:
  // Hands back the component on a fresh active object, so the next draw pass includes it without
  // further setup.
  GizmosGrid* NewGrid() { return engine::GameObject::Create("Grid")->AddComponent<GizmosGrid>(); }
};

// Both ends of the width are drawn: 100 / 1 gives 100 steps and 101 positions per direction, hence
// 2 * 101 = 202 lines.
TEST_F(GizmosGridTest, Width100AtPrecision1DrawsTwiceOneHundredAndOneLinesInWorldSpace) {
  GizmosGrid* grid = NewGrid();
  grid->transform()->SetPosition(Vector3(10, 0, 0));
  engine::Gizmos::RunDrawPass();
  const auto& lines = engine::Gizmos::Lines();
  ASSERT_EQ(lines.size(), 202u);
  // The grid is centred on the object: x starts at 10 - 50 = -40 and ends at 60, while z runs from
  // -50 to 50. Indices 0 to 100 step along x and index 101 begins the second direction, so the
  // drawing order is part of what is checked.
  EXPECT_EQ(lines[0].from, Vector3(-40, 0, -50));
  EXPECT_EQ(lines[0].to, Vector3(-40, 0, 50));
  EXPECT_EQ(lines[100].from, Vector3(60, 0, -50));
  EXPECT_EQ(lines[101].from, Vector3(-40, 0, -50));
  EXPECT_EQ(lines[101].to, Vector3(60, 0, -50));
  EXPECT_EQ(lines[201].from, Vector3(-40, 0, 50));
  EXPECT_EQ(lines[0].color, engine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
}

TEST_F(GizmosGridTest, APrecisionOfZeroBecomesTheSmallestAndANegativeWidthDrawsNothing) {
  GizmosGrid* grid = NewGrid();
  grid->precision = 0.0f;
  grid->width = 1.0f;
  engine::Gizmos::RunDrawPass();
  EXPECT_EQ(grid->precision, 0.001f);
  // With the precision raised to 0.001, a width of 1 gives 1000 steps and so 1001 positions per
  // direction.
  EXPECT_EQ(engine::Gizmos::Lines().size(), 2u * 1001u);
  engine::Gizmos::RunDrawPass();
  EXPECT_EQ(grid->precision, 0.001f) << "it stays corrected";
  grid->width = -1.0f;
  engine::Gizmos::RunDrawPass();
  // The pass before left 2002 lines, so an empty list also shows that each pass starts its lines
  // afresh.
  EXPECT_TRUE(engine::Gizmos::Lines().empty());
  grid->gameObject()->SetActive(false);
  // Back to a width that draws, so that the inactive object is the one reason left for an empty
  // pass.
  grid->width = 1.0f;
  engine::Gizmos::RunDrawPass();
  EXPECT_TRUE(engine::Gizmos::Lines().empty()) << "a disabled grid is not drawn";
}

TEST_F(GizmosGridTest, TheEditorAidsCarryTheirDefaults) {
  auto* go = engine::GameObject::Create("Aids");
  auto* area = go->AddComponent<Lumora::GameFramework::AreaVisual>();
  EXPECT_EQ(area->LineColor, engine::Color(0, 1, 0, 1));
  EXPECT_EQ(area->AreaColor, engine::Color(0, 1, 0, 1));
  auto* attr = go->AddComponent<Lumora::GameFramework::AttributeTest>();
  EXPECT_EQ(attr->ReadOnlyField, "Readonly Field");
  EXPECT_EQ(attr->Fps, 30);
  EXPECT_EQ(attr->FloatValue, 1.23f);
  EXPECT_EQ(attr->ChangedCallbackField, 100);
  EXPECT_EQ(attr->ColorChannel, engine::Vector4(1, 0, 0, 0));
  EXPECT_FALSE(attr->GetNameList().empty());
}

}  // namespace
