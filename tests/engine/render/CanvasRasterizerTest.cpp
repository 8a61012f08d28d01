// The UI a camera draws into its render texture's pixels: images inside
// and outside their rectangles, blending over the clear colour, draw order
// by hierarchy and sorting order, and the canvases a camera does not draw.
#include "engine/render/CanvasRasterizer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/EngineFixture.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/UiTestUtil.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;

// Renders small coloured squares through a camera into a 40 x 30 target and compares single pixels
// with the colour expected there. SetUp arranges the sizes so that a square's position can be
// given directly in target pixels, with y growing upwards. A test builds its canvases with
// CameraCanvas and Square, calls Step to draw the frame, and reads the result with At. The
// background is opaque blue, so a blue pixel means that nothing was painted there.
constexpr int kW = 40, kH = 30;

// Each channel may be off by one, because blending can land between two byte values: half of 255
// is 127.5, which may be stored as 127 or 128.
void ExpectNear(const Color32& got, const Color32& want, const std::string& where) {
  const bool near = std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 && std::abs(got.b - want.b) <= 1 &&
                    std::abs(got.a - want.a) <= 1;
  EXPECT_TRUE(near) << where << ": " << got.ToString() << " expected " << want.ToString();
}

// Owns the set-up of one camera and its target. The target is borrowed from the temporary pool, so
// it must be handed back.
class CanvasRasterizerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // One canvas unit is one pixel of the target.
    engine::Screen::SetResolution(kW, kH);
    auto* go = engine::GameObject::Create("Camera");
    m_camera = go->AddComponent<engine::Camera>();
    m_camera->SetOrthographic(true);
    // The orthographic size is half the visible height: 15 units up and 15 down cover the 30 pixel
    // rows, one unit a pixel.
    m_camera->SetOrthographicSize(kH / 2.0f);
    m_camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    m_camera->SetBackgroundColor(Color(0, 0, 1, 1));
    m_target = engine::RenderTexture::GetTemporary(kW, kH);
    m_camera->SetTargetRenderTexture(m_target);
  }
  void TearDown() override {
    // Returned while the engine is still up, before the base class tears it down.
    engine::RenderTexture::ReleaseTemporary(m_target);
    EngineTest::TearDown();
  }
  engine::Canvas* CameraCanvas(const std::string& name, int sortingOrder = 0) {
    ui_test::CanvasParts parts = ui_test::NewCanvas(name, sortingOrder);
    // The canvas is drawn by the camera only with both this mode and m_camera as its world camera;
    // the last test changes one or the other to keep canvases out.
    parts.canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    parts.canvas->SetWorldCamera(m_camera);
    parts.canvas->SetPlaneDistance(10.0f);
    return parts.canvas;
  }
  // A 10 x 10 image whose lower-left corner is the pixel (x, y).
  engine::Image* Square(engine::Canvas* canvas, int x, int y, const Color& color, const std::string& name = "Square") {
    // Positions are measured from the canvas centre to the square's centre. For x = 10, y = 10
    // that is 10 + 5 - 20 = -5 across and 10 + 5 - 15 = 0 up, which covers pixels 10 to 19 both
    // ways.
    auto* rt = ui_test::NewRect(name, canvas->transform(), Vector2(10, 10),
                                Vector2(static_cast<float>(x) + 5.0f - kW / 2.0f, static_cast<float>(y) + 5.0f - kH / 2.0f));
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
  }
  Color32 At(int x, int y) const { return m_target->GetPixel(x, y); }

  engine::Camera* m_camera = nullptr;
  engine::RenderTexture* m_target = nullptr;
};

TEST_F(CanvasRasterizerTest, ImagesPaintTheirRectanglesInHierarchyOrder) {
  engine::Canvas* canvas = CameraCanvas("Canvas");
  // Red covers columns 10 to 19 and green 18 to 27, so they share columns 18 and 19, where the
  // blend over red is checked.
  Square(canvas, 10, 10, Color(1, 0, 0, 1), "Red");
  Square(canvas, 18, 10, Color(0, 1, 0, 0.5f), "Green");  // later sibling: drawn above the red
  Step();
  const Color32 blue(0, 0, 255, 255), red(255, 0, 0, 255);
  ExpectNear(At(2, 2), blue, "outside");
  ExpectNear(At(9, 15), blue, "left of the red edge");
  ExpectNear(At(10, 15), red, "the red's first column");
  ExpectNear(At(17, 10), red, "the red's last column before the green");
  ExpectNear(At(12, 20), blue, "above the red");
  ExpectNear(At(19, 15), Color32(128, 127, 0, 255), "green over red");
  ExpectNear(At(26, 19), Color32(0, 127, 128, 255), "green over the clear colour");
  ExpectNear(At(28, 15), blue, "right of the green");
  // The result counts the two images drawn, not the one canvas holding them.
  EXPECT_EQ(engine::CanvasRasterizer::DrawCanvases(*m_camera, *m_target), 2);
}

TEST_F(CanvasRasterizerTest, AHigherSortingOrderDrawsOnTopWhateverTheEnablingOrder) {
  // The canvas with order 5 is made before the one with order 0, so drawing by creation would
  // wrongly leave red on top.
  engine::Canvas* top = CameraCanvas("Top", 5);
  Square(top, 10, 10, Color(1, 1, 1, 1));
  engine::Canvas* below = CameraCanvas("Below", 0);
  Square(below, 10, 10, Color(1, 0, 0, 1));
  // A nested canvas sorting on its own goes below the white one.
  auto* nestedRect = ui_test::NewRect("Nested", below->transform(), Vector2(kW, kH), Vector2(0, 0));
  auto* nested = nestedRect->gameObject()->AddComponent<engine::Canvas>();
  // With the override its own order 9 counts, above the white canvas's 5, although its parent
  // sorts at 0. The black square starts at 14, which leaves pixel (11, 11) to the other two.
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(9);
  Square(nested, 14, 14, Color(0, 0, 0, 1));
  Step();
  ExpectNear(At(11, 11), Color32(255, 255, 255, 255), "white above red");
  ExpectNear(At(16, 16), Color32(0, 0, 0, 255), "the nested canvas above both");
  // Now -1 is below the red canvas's 0, and the change takes effect at the next step.
  top->SetSortingOrder(-1);
  Step();
  ExpectNear(At(11, 11), Color32(255, 0, 0, 255), "red above white");
}

TEST_F(CanvasRasterizerTest, CanvasesTheCameraDoesNotDrawLeaveTheClearColour) {
  // Four squares stand side by side, ten pixels each, and each is kept out for a different reason:
  // an overlay canvas, another camera, a masked layer and a culled renderer.
  ui_test::CanvasParts overlay = ui_test::NewCanvas("Overlay");
  Square(overlay.canvas, 0, 0, Color(1, 1, 1, 1));
  engine::Canvas* other = CameraCanvas("Other");
  auto* otherCamera = engine::GameObject::Create("OtherCamera")->AddComponent<engine::Camera>();
  other->SetWorldCamera(otherCamera);
  Square(other, 10, 0, Color(1, 1, 1, 1));
  engine::Canvas* hiddenLayer = CameraCanvas("HiddenLayer");
  hiddenLayer->gameObject()->SetLayer(7);
  // Every layer bit stays set except bit 7, the one given to the canvas object.
  m_camera->SetCullingMask(~(1 << 7));
  Square(hiddenLayer, 20, 0, Color(1, 1, 1, 1));
  engine::Canvas* shown = CameraCanvas("Shown");
  engine::Image* culled = Square(shown, 30, 0, Color(1, 1, 1, 1));
  Step();
  culled->canvasRenderer()->SetCull(true);
  Step();
  for (int x : {5, 15, 25, 35}) ExpectNear(At(x, 5), Color32(0, 0, 255, 255), "x " + std::to_string(x));
  // Turning the cull flag off brings the square back, which proves that the blue at x = 35 came
  // from the flag and not from a misplaced square.
  culled->canvasRenderer()->SetCull(false);
  Step();
  ExpectNear(At(35, 5), Color32(255, 255, 255, 255), "shown again");
}

}  // namespace
