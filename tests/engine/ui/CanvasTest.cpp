#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/EngineFixture.h"
#include "engine/Application.h"
#include "engine/ui/CanvasScaler.h"
#include "UiTestUtil.h"

namespace {

using engine::CanvasScaler;
using engine::Screen;
using engine::Vector2;
using engine::Vector3;

class CanvasTest : public testing_support::EngineTest {};

struct ScalerCase {
  int width, height;
  float match;
  float expected;
};

TEST_F(CanvasTest, MatchWidthOrHeightBlendsTheRatiosLogarithmically) {
  CanvasScaler* scaler = ui_test::NewCanvas("Canvas").scaler;
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution(Vector2(640, 1136));
  const float tall = std::sqrt((1242.0f / 640.0f) * (2688.0f / 1136.0f));
  const ScalerCase cases[] = {
      {1080, 1920, 0.0f, 1080.0f / 640.0f},
      {1080, 1920, 1.0f, 1920.0f / 1136.0f},
      {1080, 1920, 0.5f, std::sqrt((1080.0f / 640.0f) * (1920.0f / 1136.0f))},
      {1242, 2688, 0.0f, 1242.0f / 640.0f},
      {1242, 2688, 1.0f, 2688.0f / 1136.0f},
      {1242, 2688, 0.5f, tall},
      // Half the width and twice the height cancel out at 0.5.
      {320, 2272, 0.5f, 1.0f},
      {640, 1136, 0.25f, 1.0f},
  };
  for (const ScalerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    scaler->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(scaler->ComputeScaleFactor(Vector2(c.width, c.height)), c.expected, 1e-4f);
  }
  // Expand fits the reference inside the screen, shrink covers the screen with it.
  scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
  EXPECT_NEAR(scaler->ComputeScaleFactor(Vector2(1080, 1920)), 1080.0f / 640.0f, 1e-4f);
  scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
  EXPECT_NEAR(scaler->ComputeScaleFactor(Vector2(1080, 1920)), 1920.0f / 1136.0f, 1e-4f);
}

TEST_F(CanvasTest, RootCanvasCoversTheScreenAtItsScale) {
  Screen::SetResolution(1080, 1920);
  auto parts = ui_test::NewCanvas("Canvas");
  parts.scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  parts.scaler->SetReferenceResolution(Vector2(640, 1136));
  parts.scaler->SetMatchWidthOrHeight(1.0f);
  Step();
  const float scale = 1920.0f / 1136.0f;
  EXPECT_NEAR(parts.canvas->scaleFactor(), scale, 1e-5f);
  EXPECT_NEAR(parts.rect->rect().width, 1080.0f / scale, 1e-3f);
  EXPECT_NEAR(parts.rect->rect().height, 1136.0f, 1e-3f);
  const auto corners = parts.rect->GetWorldCorners();
  EXPECT_NEAR(corners[0].x, 0.0f, 1e-2f);
  EXPECT_NEAR(corners[0].y, 0.0f, 1e-2f);
  EXPECT_NEAR(corners[2].x, 1080.0f, 1e-2f);
  EXPECT_NEAR(corners[2].y, 1920.0f, 1e-2f);

  // A 100 x 100 child 50 units right of the centre is 50 * scale pixels right of the screen's centre.
  engine::RectTransform* child = ui_test::NewRect("Child", parts.rect, Vector2(100, 100), Vector2(50, 0));
  const auto c = child->GetWorldCorners();
  EXPECT_NEAR(c[0].x, 540.0f + 0.0f * scale, 1e-2f);
  EXPECT_NEAR(c[2].x, 540.0f + 100.0f * scale, 1e-2f);
  EXPECT_NEAR(c[0].y, 960.0f - 50.0f * scale, 1e-2f);
  EXPECT_NEAR(c[2].y, 960.0f + 50.0f * scale, 1e-2f);

  // A full-screen child stretches over the whole screen.
  engine::RectTransform* full = ui_test::NewRect("Full", parts.rect);
  full->SetAnchorMin(Vector2(0, 0));
  full->SetAnchorMax(Vector2(1, 1));
  full->SetSizeDelta(Vector2::Zero());
  EXPECT_NEAR(full->GetWorldCorners()[2].x, 1080.0f, 1e-2f);
  EXPECT_NEAR(full->GetWorldCorners()[2].y, 1920.0f, 1e-2f);
}

TEST_F(CanvasTest, AScreenChangeIsFollowedOnTheNextFrame) {
  Screen::SetResolution(1080, 1920);
  auto parts = ui_test::NewCanvas("Canvas");
  parts.scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  parts.scaler->SetReferenceResolution(Vector2(640, 1136));
  engine::RectTransform* full = ui_test::NewRect("Full", parts.rect);
  full->SetAnchorMin(Vector2(0, 0));
  full->SetAnchorMax(Vector2(1, 1));
  full->SetSizeDelta(Vector2::Zero());
  Step();
  Screen::SetResolution(1242, 2688);
  Step();
  EXPECT_NEAR(parts.canvas->scaleFactor(), 1242.0f / 640.0f, 1e-5f);
  EXPECT_NEAR(full->rect().width, 640.0f, 1e-3f);
  EXPECT_NEAR(full->GetWorldCorners()[2].y, 2688.0f, 1e-2f);
}

TEST_F(CanvasTest, NestedCanvasesFollowTheirRoot) {
  Screen::SetResolution(1000, 500);
  auto root = ui_test::NewCanvas("Root", 3);
  root.canvas->SetScaleFactor(2.0f);
  engine::RectTransform* nestedRect = ui_test::NewRect("Nested", root.rect, Vector2(100, 100), Vector2::Zero());
  auto* nested = nestedRect->gameObject()->AddComponent<engine::Canvas>();
  EXPECT_TRUE(root.canvas->isRootCanvas());
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(nested->rootCanvas(), root.canvas);
  EXPECT_FLOAT_EQ(nested->scaleFactor(), 2.0f);
  EXPECT_EQ(nested->EffectiveSortingOrder(), 3);
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(9);
  EXPECT_EQ(nested->EffectiveSortingOrder(), 9);
  // A nested canvas is a plain rectangle: the root drives only itself.
  EXPECT_NEAR(nestedRect->rect().width, 100.0f, 1e-4f);
  EXPECT_NEAR(root.rect->rect().width, 500.0f, 1e-4f);
}

TEST_F(CanvasTest, DisablingTheScalerRestoresTheUnitScale) {
  Screen::SetResolution(1280, 720);
  auto parts = ui_test::NewCanvas("Canvas");
  parts.scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
  parts.scaler->SetScaleFactor(1.5f);
  Step();
  EXPECT_FLOAT_EQ(parts.canvas->scaleFactor(), 1.5f);
  parts.scaler->SetEnabled(false);
  EXPECT_FLOAT_EQ(parts.canvas->scaleFactor(), 1.0f);
  EXPECT_NEAR(parts.rect->rect().width, 1280.0f, 1e-3f);
}

}  // namespace
