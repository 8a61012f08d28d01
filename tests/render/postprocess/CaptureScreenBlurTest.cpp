// The screen-capture blur: its level sizes, the chain of passes in one
// command buffer run at the end of the frame, the clamped level count, and
// captures replaced or released before they ran.
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "render/postprocess/CaptureScreenDualKawaseBlurImage.h"

namespace {

using engine::CommandBuffer;
using engine::RenderTexture;

// Fixture with one capture control on a UI object. The tests mostly read the commands stored in
// its command buffer, which can be inspected as soon as CaptureBlur returns, and call Step to
// reach the end of the frame, where the buffer runs and the result is shown.
class CaptureScreenBlurTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Screen::SetResolution(1080, 2340);
    auto* object =
        engine::GameObject::Create("Backdrop", nullptr, std::make_unique<engine::RectTransform>(), true);
    capture = object->AddComponent<CaptureScreenDualKawaseBlurImage>();
    capture->blurMaterial = engine::Material::Create(engine::Shader::Create("UI/DualKawase"));
  }
  // The sizes of the pyramid levels the buffer allocates, in order.
  std::vector<std::pair<int, int>> Levels() const {
    std::vector<std::pair<int, int>> out;
    for (const auto& c : capture->buffer()->commands()) {
      if (const auto* t = std::get_if<CommandBuffer::GetTemporaryCommand>(&c)) {
        // The name filter keeps the pyramid levels and leaves out other temporaries the buffer may
        // allocate. The id is turned back into its property name for this.
        if (engine::Shader::IDToProperty(t->propertyId).starts_with("_BlurMip")) out.emplace_back(t->width, t->height);
      }
    }
    return out;
  }
  // The shader passes of the buffer's blits, in order. Blits without a material are plain copies
  // and are skipped.
  std::vector<int> Passes() const {
    std::vector<int> out;
    for (const auto& c : capture->buffer()->commands()) {
      if (const auto* b = std::get_if<CommandBuffer::BlitCommand>(&c); b && b->material) out.push_back(b->pass);
    }
    return out;
  }

  // The texture the control shows.
  RenderTexture* Shown() const { return static_cast<engine::RawImage*>(capture)->renderTexture(); }

  CaptureScreenDualKawaseBlurImage* capture = nullptr;
};

// Follows one capture from its recorded commands to the shown texture and its release.
TEST_F(CaptureScreenBlurTest, LevelsHalveFromTheResultSize) {
  capture->CaptureBlur();
  EXPECT_EQ(capture->width, 540);
  EXPECT_EQ(capture->height, 1170);
  // Each side is halved as an integer, so odd sizes round down: 585 / 2 = 292 and 135 / 2 = 67.
  EXPECT_EQ(Levels(), (std::vector<std::pair<int, int>>{{540, 1170}, {270, 585}, {135, 292}, {67, 146}}));
  // For n levels there is one pass 0, then n - 1 of pass 1 going down and n of pass 2. Here n is
  // 4, giving 1 + 3 + 4 = 8 blits.
  EXPECT_EQ(Passes(), (std::vector<int>{0, 1, 1, 1, 2, 2, 2, 2}));
  ASSERT_NE(capture->result(), nullptr);
  EXPECT_EQ(capture->result()->width(), 540);
  EXPECT_EQ(Shown(), nullptr);  // shown from the end of the frame on
  Step();
  EXPECT_EQ(Shown(), capture->result());
  // The offset is read as a global shader value, not from the blur material.
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_BlurOffset"), 5.0f);
  // The buffer's levels went back within it; only the result stays borrowed.
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 1);
  // Release gives the borrowed result back and also clears it from the control, which would
  // otherwise go on showing a returned texture.
  capture->Release();
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 0);
  EXPECT_EQ(Shown(), nullptr);
}

TEST_F(CaptureScreenBlurTest, LevelCountIsKeptWithinTheIdTable) {
  struct Case {
    int iteration;
    size_t levels;
  };
  // Counts outside 1 to 16 are clamped: 0 becomes 1 and 40 becomes 16.
  for (const Case c : {Case{1, 1}, Case{0, 1}, Case{40, 16}, Case{16, 16}}) {
    SCOPED_TRACE(c.iteration);
    capture->iteration = c.iteration;
    capture->CaptureBlur();
    const auto levels = Levels();
    ASSERT_EQ(levels.size(), c.levels);
    // Plain halving would reach zero here: 540 needs ten halvings to become 0, and 16 levels make
    // fifteen. Each side must therefore stop at 1.
    EXPECT_EQ(levels.back().first >= 1 && levels.back().second >= 1, true);
    if (c.levels == 1) {
      // With a single level there is nothing to go down to, so pass 1 is absent.
      EXPECT_EQ(Passes(), (std::vector<int>{0, 2}));
    }
    // Lets the recorded capture run before the next case records another.
    Step();
  }
  capture->Release();
}

TEST_F(CaptureScreenBlurTest, SecondCaptureInAFrameIsTheOneShown) {
  capture->CaptureBlur();
  RenderTexture* first = capture->result();
  capture->CaptureBlur();
  RenderTexture* second = capture->result();
  // The second capture gives back the first one's result at once, before any frame has ended, so
  // just one texture is borrowed.
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 1);
  Step();
  EXPECT_EQ(Shown(), second);
  (void)first;
  capture->Release();
}

// A capture can be dropped between its recording and the end of the frame. The pending state must
// go with it, or the frame's end would show a texture that was already returned.
TEST_F(CaptureScreenBlurTest, ReleaseBeforeTheEndOfTheFrameDropsTheCapture) {
  capture->CaptureBlur();
  capture->Release();
  EXPECT_FALSE(capture->capturePending());
  engine::Blits::BeginFrame();
  Step();
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 0);
}

// Exposes the mesh building of the control.
struct MeshProbe : CaptureScreenDualKawaseBlurImage {
  using CaptureScreenDualKawaseBlurImage::OnPopulateMesh;
};

// Without a texture the control adds no vertices, so it does not appear as a blank rectangle
// before the first capture is shown.
TEST_F(CaptureScreenBlurTest, DrawsNothingWithoutATexture) {
  auto* object = engine::GameObject::Create("Probe", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* probe = object->AddComponent<MeshProbe>();
  // The rectangle has a real size, so the empty mesh below can come just from the missing texture.
  static_cast<engine::RectTransform*>(object->transform())->SetSizeDelta({100.0f, 100.0f});
  engine::VertexHelper vh;
  probe->OnPopulateMesh(vh);
  EXPECT_EQ(vh.currentVertCount(), 0);
  probe->SetRenderTexture(RenderTexture::New(4, 4, 0));
  probe->OnPopulateMesh(vh);
  // Four vertices make the one quad.
  EXPECT_EQ(vh.currentVertCount(), 4);
}

}  // namespace
