// Share images: one capture per frame at its end, the render target kept
// while the size stays, RGB or RGBA files, and failures reported as 0.
#include "ui/ShareImageCreate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Texture2D.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UiTestUtil.h"

namespace {

using namespace Lumora::GameFramework;

class ShareImageCreateTest : public testing_support::CoreTest {
 protected:
  ShareImageCreate* NewShare(bool withCamera = true) {
    engine::GameObject* go = engine::GameObject::Create("Share");
    auto* share = go->AddComponent<ShareImageCreate>();
    if (withCamera) {
      auto* camera = go->AddComponent<engine::Camera>();
      camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
      camera->SetBackgroundColor(engine::Color(1.0f, 0.0f, 0.0f, 0.4f));
      share->m_camera = camera;
    }
    return share;
  }
  static std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(ShareImageCreateTest, OneCaptureAFrameFiresOneCallbackAndKeepsTheTarget) {
  ShareImageCreate* share = NewShare();
  EXPECT_EQ(ShareImageCreate::Instance(), share);
  std::vector<std::pair<int, float>> calls;
  const auto first = m_dir / "first.png", second = m_dir / "second.png";
  share->Create(8, 4, first.string(), [&](float r) { calls.push_back({1, r}); }, false);
  engine::RenderTexture* target = share->renderTarget();
  share->Create(8, 4, second.string(), [&](float r) { calls.push_back({2, r}); }, false);
  EXPECT_EQ(share->renderTarget(), target);  // same size: the same target
  EXPECT_TRUE(calls.empty());                // the capture waits for the frame's end
  Step();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::make_pair(2, 1.0f));
  EXPECT_FALSE(std::filesystem::exists(first));
  ASSERT_TRUE(std::filesystem::exists(second));
  Step(2);
  EXPECT_EQ(calls.size(), 1u);

  // RGB without transparency, the background colour's red in every pixel.
  auto* decoded = engine::Texture2D::Create(1, 1);
  ASSERT_TRUE(decoded->LoadImage(ReadAll(second)));
  EXPECT_EQ(decoded->width(), 8);
  EXPECT_EQ(decoded->height(), 4);
  EXPECT_EQ(engine::Color32(decoded->GetPixel(3, 2)), engine::Color32(255, 0, 0, 255));
  const std::vector<uint8_t> bytes = ReadAll(second);
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes[25], 2);  // PNG colour type: RGB

  share->Create(8, 4, first.string(), [&](float r) { calls.push_back({3, r}); }, true);
  EXPECT_EQ(share->renderTarget(), target);
  Step();
  ASSERT_EQ(calls.size(), 2u);
  const std::vector<uint8_t> rgba = ReadAll(first);
  ASSERT_GT(rgba.size(), 26u);
  EXPECT_EQ(rgba[25], 6);  // RGBA
  ASSERT_TRUE(decoded->LoadImage(rgba));
  EXPECT_EQ(engine::Color32(decoded->GetPixel(0, 0)), engine::Color32(255, 0, 0, 102));

  // A new size takes a new target and gives the old one back.
  share->Create(16, 16, first.string(), nullptr, false);
  EXPECT_NE(share->renderTarget(), nullptr);
  EXPECT_EQ(share->renderTarget()->width(), 16);
  Step();
  engine::Object::DestroyImmediate(share->gameObject());
  EXPECT_EQ(ShareImageCreate::Instance(), nullptr);
  EXPECT_EQ(engine::RenderTexture::TemporaryLeakCount(), 0);
}

TEST_F(ShareImageCreateTest, NoCameraOrAnUnwritablePathCallsBackZero) {
  ShareImageCreate* bare = NewShare(false);
  float result = -1.0f;
  bare->Create(4, 4, (m_dir / "x.png").string(), [&](float r) { result = r; }, false);
  EXPECT_EQ(result, 0.0f);

  ShareImageCreate* share = NewShare();
  result = -1.0f;
  share->Create(4, 4, (m_dir / "missing" / "dir" / "x.png").string(), [&](float r) { result = r; }, false);
  Step();
  EXPECT_EQ(result, 0.0f);
  EXPECT_TRUE(m_log.Contains("could not write the picture"));
}

TEST_F(ShareImageCreateTest, ASideOfZeroOrLessFailsAtOnceAndWritesNothing) {
  ShareImageCreate* share = NewShare();
  const std::pair<int, int> sizes[] = {{0, 4}, {4, 0}, {-1, 4}, {4, -3}, {0, 0}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    const auto path = m_dir / "empty.png";
    std::vector<float> results;
    share->Create(w, h, path.string(), [&](float r) { results.push_back(r); }, false);
    EXPECT_EQ(results, std::vector<float>{0.0f});
    EXPECT_EQ(share->renderTarget(), nullptr);
    Step();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST_F(ShareImageCreateTest, ThePictureShowsTheCanvasInFrontOfTheCamera) {
  // One canvas unit is one pixel of the 40 x 30 picture.
  engine::Screen::SetResolution(40, 30);
  ShareImageCreate* share = NewShare();
  engine::Camera* camera = share->m_camera.Get();
  camera->SetBackgroundColor(engine::Color(0.0f, 0.0f, 1.0f, 0.0f));
  ui_test::CanvasParts parts = ui_test::NewCanvas("ShareCanvas");
  parts.canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  parts.canvas->SetWorldCamera(camera);
  parts.canvas->SetPlaneDistance(10.0f);
  // A red square over pixels 10..19 x 5..14, a half-transparent green one over 25..34 x 15..24.
  auto* red = ui_test::NewRect("Red", parts.rect, engine::Vector2(10, 10), engine::Vector2(-5, -5));
  red->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(1, 0, 0, 1));
  auto* green = ui_test::NewRect("Green", parts.rect, engine::Vector2(10, 10), engine::Vector2(10, 5));
  green->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 1, 0, 0.5f));

  const auto path = m_dir / "ui.png";
  float result = -1.0f;
  share->Create(40, 30, path.string(), [&](float r) { result = r; }, true);
  Step();
  ASSERT_EQ(result, 1.0f);
  auto* decoded = engine::Texture2D::Create(1, 1);
  ASSERT_TRUE(decoded->LoadImage(ReadAll(path)));
  ASSERT_EQ(decoded->width(), 40);
  const auto near = [&](int x, int y, engine::Color32 want) {
    const engine::Color32 got(decoded->GetPixel(x, y));
    EXPECT_TRUE(std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 && std::abs(got.b - want.b) <= 1 &&
                std::abs(got.a - want.a) <= 1)
        << x << "," << y << ": " << got.ToString() << " expected " << want.ToString();
  };
  near(12, 7, engine::Color32(255, 0, 0, 255));
  near(18, 13, engine::Color32(255, 0, 0, 255));
  near(30, 20, engine::Color32(0, 128, 127, 128));  // blended over the transparent clear colour
  near(5, 25, engine::Color32(0, 0, 255, 0));
  near(22, 10, engine::Color32(0, 0, 255, 0));
  near(30, 10, engine::Color32(0, 0, 255, 0));
  share->Create(40, 30, path.string(), nullptr, false);
  Step();
  ASSERT_TRUE(decoded->LoadImage(ReadAll(path)));
  near(30, 20, engine::Color32(0, 128, 127, 255));  // RGB: read back opaque
}

}  // namespace
