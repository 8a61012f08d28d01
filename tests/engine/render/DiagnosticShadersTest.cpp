// The built-in diagnostics: the overdraw replacement shader counts draw
// rectangles per pixel, kept or for one render; the reduction kernel sums
// tiles into its buffer; mipmap levels hold their own pixels; types are
// found and made by their full name.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/ComputeBuffer.h"
#include "engine/GameObject.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/TypeDomain.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/DiagnosticShaders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ReplacementDraws.h"

namespace {

using engine::DiagnosticShaders;

// Checks pixel and buffer results of the built-in shaders, which run here as ordinary functions on
// textures in memory. The fixture's camera maps 2 x 1 world units to a 16 x 8 target, 8 pixels a
// unit, and the overdraw count of a pixel is read from its red channel. Other tests skip the
// camera and hand rectangles or textures straight to ReplacementDraws and the compute shader,
// comparing the outcome with a plain loop written in the test. Functions and types registered by
// name are unregistered again by the test that added them.
class DiagnosticShadersTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(16, 8);
    auto* go = engine::GameObject::Create("Cam");
    go->transform()->SetPosition(engine::Vector3(0.0f, 0.0f, -10.0f));
    camera = go->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(0.5f);  // 2 x 1 world units
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    target = engine::RenderTexture::New(16, 8, 24, engine::RenderTextureFormat::ARGB32);
    camera->SetTargetRenderTexture(target);
    overdraw = engine::Shader::Create(DiagnosticShaders::kOverdrawShader);
  }
  // A quad of w x h world units centred at (x, y).
  static void Quad(float x, float y, float w, float h) {
    // The scale is the quad's size in world units. No material is assigned, as the overdraw count
    // needs just the object's rectangle.
    auto* go = engine::GameObject::Create("Quad");
    go->transform()->SetPosition(engine::Vector3(x, y, 0.0f));
    go->transform()->SetLocalScale(engine::Vector3(w, h, 1.0f));
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::BuiltinMeshes::Get("Quad.fbx"));
    go->AddComponent<engine::MeshRenderer>();
  }
  int Red(int x, int y) const { return target->GetPixel(x, y).r; }
  engine::Camera* camera = nullptr;
  engine::RenderTexture* target = nullptr;
  engine::Shader* overdraw = nullptr;
};

TEST_F(DiagnosticShadersTest, TheOverdrawShaderCountsEveryDrawRectanglePerPixel) {
  Quad(0.0f, 0.0f, 2.0f, 1.0f);  // the whole view
  Quad(-0.5f, 0.0f, 1.0f, 1.0f);  // its left half
  camera->RenderWithShader(overdraw, "RenderType");
  // The half-width quad spans x from -1 to 0, which is pixels 0 to 7. These are covered twice,
  // while columns 8 to 15 have the full-view quad alone.
  EXPECT_EQ(Red(0, 0), 2);
  EXPECT_EQ(Red(7, 7), 2);
  EXPECT_EQ(Red(8, 0), 1);
  EXPECT_EQ(Red(15, 7), 1);
  // Counting touches red and leaves the clear colour's alpha as it was.
  EXPECT_EQ(target->GetPixel(8, 0).a, 255);
  // Without the replacement the objects draw their own way: nothing counted.
  camera->Render();
  EXPECT_EQ(Red(0, 0), 0);
}

TEST_F(DiagnosticShadersTest, AKeptReplacementShaderDrawsEveryFrameUntilReset) {
  Quad(0.0f, 0.0f, 2.0f, 1.0f);
  // Unlike RenderWithShader, this setting outlives the render, so an ordinary Step uses it until
  // it is reset.
  camera->SetReplacementShader(overdraw, "RenderType");
  Step();
  EXPECT_EQ(Red(3, 3), 1);
  EXPECT_EQ(camera->activeReplacementShader(), overdraw);
  camera->ResetReplacementShader();
  Step();
  EXPECT_EQ(Red(3, 3), 0);
  EXPECT_EQ(camera->keptReplacementShader(), nullptr);
}

TEST_F(DiagnosticShadersTest, ScreenRectanglesAreClampedToTheView) {
  struct Case {
    engine::Vector3 center, size;
    engine::PixelRect expected;
  };
  // Pixels are (x + 1) * 8 and (y + 0.5) * 8, with the maximum exclusive. The third box spans x 0
  // to 1 and y 0 to 0.5, giving 8 to 16 and 4 to 8. The last lies wholly outside, so both its
  // corners clamp to (16, 8) and the rectangle is empty.
  for (const Case& c : {Case{{0, 0, 0}, {2, 1, 0}, {0, 0, 16, 8}}, Case{{5, 0, 0}, {20, 1, 0}, {0, 0, 16, 8}},
                        Case{{0.5f, 0.25f, 0}, {1, 0.5f, 0}, {8, 4, 16, 8}}, Case{{9, 9, 0}, {1, 1, 0}, {16, 8, 16, 8}}}) {
    const engine::PixelRect r = engine::ReplacementDraws::ScreenRect(*camera, engine::Bounds(c.center, c.size), 16, 8);
    EXPECT_EQ(r.xMin, c.expected.xMin);
    EXPECT_EQ(r.yMin, c.expected.yMin);
    EXPECT_EQ(r.xMax, c.expected.xMax);
    EXPECT_EQ(r.yMax, c.expected.yMax);
  }
}

TEST_F(DiagnosticShadersTest, TheReductionKernelWritesEachTilesSumRowByRow) {
  auto* texture = engine::RenderTexture::New(20, 9, 0, engine::RenderTextureFormat::ARGB32);
  for (int y = 0; y < 9; ++y) {
    // Red is 1 up to column 15 and 2 from column 16. The narrow last tile thus sums 4 x 8 x 2 =
    // 64, like a full tile's 8 x 8 x 1, and in the one-pixel-high last row 4 x 2 = 8 equals 8 x 1.
    for (int x = 0; x < 20; ++x) texture->SetPixel(x, y, engine::Color32(static_cast<uint8_t>(1 + (x >= 16)), 0, 0, 255));
  }
  auto* shader = engine::ComputeShader::Create(DiagnosticShaders::kReductionShader, {"CSMain"});
  auto* output = engine::ComputeBuffer::Create(6, 4);
  // Old values of 99 would show up in the sums if the kernel added to the buffer instead of
  // overwriting it.
  const std::vector<float> stale(6, 99.0f);
  output->SetData(std::span<const float>(stale));
  const int kernel = shader->FindKernel("CSMain");
  // This is the row length of the output: tile (tx, ty) goes to ty * 3 + tx, so 3 x 2 groups fill
  // the six elements.
  shader->SetInt("BufferSizeX", 3);
  shader->SetTexture(kernel, "Overdraw", texture);
  shader->SetBuffer(kernel, "Output", output);
  ASSERT_TRUE(shader->Dispatch(kernel, 3, 2, 1));
  std::vector<float> sums(6);
  output->GetData(std::span<float>(sums));
  EXPECT_EQ(output->getCount(), 1);
  // Tiles of 8 x 8; the last column is 4 wide and counts 2, the last row 1 high.
  EXPECT_EQ(sums, (std::vector<float>{64, 64, 64, 8, 8, 8}));
}

// What the overdraw draws leave when run one at a time over a target.
std::vector<engine::Color32> OneByOne(std::vector<engine::Color32> pixels, int width, int height,
                                      const std::vector<engine::PixelRect>& draws) {
  // The image is passed by value, so the caller's pixels survive for a second run. Clamping drops
  // the parts outside, and a rectangle whose minimum is not below its maximum paints nothing.
  for (const engine::PixelRect& r : draws) {
    for (int y = std::max(0, r.yMin); y < std::min(height, r.yMax); ++y) {
      for (int x = std::max(0, r.xMin); x < std::min(width, r.xMax); ++x) {
        auto& red = pixels[static_cast<size_t>(y * width + x)].r;
        // The count stops at 255; a plain increment of the byte would wrap to 0.
        if (red < 255) ++red;
      }
    }
  }
  return pixels;
}

TEST_F(DiagnosticShadersTest, OverdrawDrawsTogetherLeaveWhatTheyLeaveOneByOne) {
  constexpr int W = 37, H = 23;
  // The fixed seed gives the same rectangles in each run, so a failure can be repeated.
  std::mt19937 random(7);
  // Coordinates reach 4 beyond either side, -4 to 41 for the width of 37. As the corners are drawn
  // independently, some rectangles stick out and some are inverted.
  const auto coordinate = [&](int size) { return std::uniform_int_distribution<int>(-4, size + 4)(random); };
  struct Case {
    int draws;
    uint8_t backgroundRed;
    bool clear;
  };
  // Few and many draws (past saturation), near-full red, with and without the clear.
  for (const Case& c : {Case{0, 0, true}, Case{3, 0, true}, Case{40, 0, false}, Case{300, 0, true},
                        Case{12, 250, true}, Case{12, 250, false}}) {
    std::vector<engine::PixelRect> draws;
    for (int i = 0; i < c.draws; ++i) draws.push_back({coordinate(W), coordinate(H), coordinate(W), coordinate(H)});
    // Many whole-target draws saturate every pixel those reach.
    if (c.draws == 300) draws.insert(draws.end(), 260, engine::PixelRect{0, 0, W, H});
    auto* texture = engine::RenderTexture::New(W, H, 0, engine::RenderTextureFormat::ARGB32);
    std::vector<engine::Color32> before(static_cast<size_t>(W * H));
    for (size_t i = 0; i < before.size(); ++i) before[i] = engine::Color32(static_cast<uint8_t>(i % 7), 9, 8, 7);
    const engine::Color32 background(c.backgroundRed, 1, 2, 3);
    // The texture gets the pixels from before the clear, while the expected image starts from the
    // background. RunAll must therefore do the clear itself; a null background means none.
    std::copy(before.begin(), before.end(), texture->PixelBuffer().begin());
    if (c.clear) std::fill(before.begin(), before.end(), background);
    const std::vector<engine::Color32> expected = OneByOne(before, W, H, draws);
    ASSERT_TRUE(engine::ReplacementDraws::RunAll(DiagnosticShaders::kOverdrawShader, *texture, draws,
                                                 c.clear ? &background : nullptr));
    const std::span<engine::Color32> got = texture->PixelBuffer();
    EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.begin())) << c.draws << " draws, red " << +c.backgroundRed;
    // One draw at a time gives the same.
    std::copy(before.begin(), before.end(), texture->PixelBuffer().begin());
    // The buffer was refilled from the image that already includes any clear, so single runs start
    // where the batch did after clearing.
    for (const engine::PixelRect& r : draws) engine::ReplacementDraws::Run(DiagnosticShaders::kOverdrawShader, *texture, r);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.begin())) << c.draws << " draws one by one";
  }
}

TEST_F(DiagnosticShadersTest, AShaderDrawingOneDrawAtATimeIsClearedFirstAndDrawsInOrder) {
  std::vector<int> order;
  // The function marks each rectangle's first pixel with its turn number, so the red values reveal
  // the order of the calls.
  engine::ReplacementDraws::Register("Test/Marks", [&](engine::RenderTexture& t, const engine::PixelRect& r) {
    order.push_back(r.xMin);
    t.SetPixel(r.xMin, 0, engine::Color32(static_cast<uint8_t>(order.size()), 0, 0, 255));
  });
  auto* texture = engine::RenderTexture::New(4, 1, 0, engine::RenderTextureFormat::ARGB32);
  const engine::Color32 grey(7, 7, 7, 255);
  const std::vector<engine::PixelRect> draws = {{2, 0, 3, 1}, {0, 0, 1, 1}};
  EXPECT_TRUE(engine::ReplacementDraws::RunAll("Test/Marks", *texture, draws, &grey));
  EXPECT_EQ(order, (std::vector<int>{2, 0}));
  // The second rectangle marks pixel 0 with 2 and the first marks pixel 2 with 1. Pixel 1 keeps
  // the grey, and a clear after either draw would have wiped its mark.
  EXPECT_EQ(texture->GetPixel(0, 0).r, 2);
  EXPECT_EQ(texture->GetPixel(1, 0), grey);
  EXPECT_EQ(texture->GetPixel(2, 0).r, 1);
  // The registered function holds a reference to the local order vector, so it must not stay
  // registered past this test.
  engine::ReplacementDraws::Unregister("Test/Marks");
  // Without a function nothing is drawn and nothing cleared.
  EXPECT_FALSE(engine::ReplacementDraws::RunAll("Test/Marks", *texture, draws, &grey));
  // Still 2 and not the grey's 7, so the refused call left the texture alone.
  EXPECT_EQ(texture->GetPixel(0, 0).r, 2);
}

TEST_F(DiagnosticShadersTest, TheReductionSumsOddSizesAndExtraGroupsAsSingleThreadsWould) {
  // 29 x 19 pixels make 4 x 3 tiles, the last column 5 wide and the last row 3 high.
  constexpr int W = 29, H = 19;
  std::mt19937 random(3);
  auto* texture = engine::RenderTexture::New(W, H, 0, engine::RenderTextureFormat::ARGB32);
  for (engine::Color32& c : texture->PixelBuffer()) {
    // The other channels are full, so reading any of them by mistake would change the sums.
    c = engine::Color32(static_cast<uint8_t>(random() % 256), 255, 255, 255);
  }
  auto* shader = engine::ComputeShader::Create(DiagnosticShaders::kReductionShader, {"CSMain"});
  const int kernel = shader->FindKernel("CSMain");
  shader->SetTexture(kernel, "Overdraw", texture);
  // The reference: thread (x, y) writes its tile's sum at y * columns + x, in thread order.
  const auto reference = [&](int groupsX, int groupsY, int columns, size_t elements) {
    // Elements that no tile reaches keep -1, the same value the real buffer is filled with before
    // the dispatch, so unwanted writes are caught. A tile wholly past the texture still writes,
    // with sum 0.
    std::vector<float> out(elements, -1.0f);
    for (int ty = 0; ty < groupsY; ++ty) {
      for (int tx = 0; tx < groupsX; ++tx) {
        unsigned sum = 0;
        for (int y = ty * 8; y < std::min(H, ty * 8 + 8); ++y) {
          for (int x = tx * 8; x < std::min(W, tx * 8 + 8); ++x) sum += texture->GetPixel(x, y).r;
        }
        // With 2 columns and 4 groups a row, tile (2, 0) and tile (0, 1) both land on element 2,
        // and the later one wins. An index past the buffer's end is dropped.
        const size_t at = static_cast<size_t>(ty * columns + tx);
        if (at < elements) out[at] = static_cast<float>(sum);
      }
    }
    return out;
  };
  struct Case {
    int groupsX, groupsY, groupsZ, columns;
    size_t elements;
  };
  // Exact groups; groups past the texture; rows narrower than the groups
  // (later tiles overwrite); a buffer too short; several z layers.
  for (const Case& c : {Case{4, 3, 1, 4, 12}, Case{6, 4, 1, 6, 24}, Case{4, 3, 1, 2, 12}, Case{4, 3, 1, 4, 7},
                        Case{4, 3, 2, 4, 12}}) {
    auto* output = engine::ComputeBuffer::Create(static_cast<int>(c.elements), 4);
    const std::vector<float> stale(c.elements, -1.0f);
    output->SetData(std::span<const float>(stale));
    shader->SetInt("BufferSizeX", c.columns);
    shader->SetBuffer(kernel, "Output", output);
    // The reference ignores the z count: a second layer writes the same sums over the first and
    // must not double them.
    ASSERT_TRUE(shader->Dispatch(kernel, c.groupsX, c.groupsY, c.groupsZ));
    std::vector<float> sums(c.elements);
    output->GetData(std::span<float>(sums));
    EXPECT_EQ(sums, reference(c.groupsX, c.groupsY, c.columns, c.elements))
        << c.groupsX << " x " << c.groupsY << " groups, rows of " << c.columns;
  }
}

TEST_F(DiagnosticShadersTest, MipmapLevelsHoldTheirOwnPixels) {
  auto* texture = engine::Texture2D::Create(8, 4, engine::TextureFormat::RGB24);
  texture->SetMipChain(true);
  // Each level halves the size down to one pixel: 8 x 4, 4 x 2, 2 x 1, 1 x 1. Valid levels are
  // therefore 0 to 3.
  ASSERT_EQ(texture->mipmapCount(), 4);
  EXPECT_TRUE(texture->FillMipLevel(0, engine::Color(1, 0, 0, 1)));
  EXPECT_TRUE(texture->FillMipLevel(2, engine::Color(0, 0, 1, 1)));
  EXPECT_EQ(texture->GetPixel(7, 3), engine::Color(1, 0, 0, 1));
  // Level 2 is 2 x 1, so (1, 0) is its last pixel.
  EXPECT_EQ(texture->GetMipPixel(1, 0, 2), engine::Color(0, 0, 1, 1));
  // Filling level 0 does not pass its red down: level 1 reads as opaque black.
  EXPECT_EQ(texture->GetMipPixel(0, 0, 1), engine::Color(0, 0, 0, 1));  // never filled
  testing_support::LogCapture log;
  // Level 4 is one past the end, which returns false and logs one error; the capture has to exist
  // before the call.
  EXPECT_FALSE(texture->FillMipLevel(4, engine::Color(0, 1, 0, 1)));
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

// The virtual destructor allows an object to be destroyed through a pointer to this interface.
struct Proxy {
  virtual ~Proxy() = default;
  virtual int Answer() const = 0;
};
struct Made : Proxy {
  int Answer() const override { return 42; }
};
// Registered without an interface, so asking for it as a Proxy gives null, although the type
// itself is found.
struct Plain {};

TEST(TypeDomainTest, TypesAreMadeByFullNameAsTheInterfacesTheyImplement) {
  // The interfaces a type can be created as are listed here at registration, next to the concrete
  // type.
  engine::TypeDomain::Register<Made, Proxy>("Game.Made");
  engine::TypeDomain::Register<Plain>("Game.Plain");
  const engine::TypeInfo* made = engine::TypeDomain::Find("Game.Made");
  ASSERT_NE(made, nullptr);
  auto proxy = made->CreateAs<Proxy>();
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->Answer(), 42);
  EXPECT_EQ(engine::TypeDomain::Find("Game.Plain")->CreateAs<Proxy>(), nullptr);
  EXPECT_EQ(engine::TypeDomain::Find("Game.Missing"), nullptr);
  // The registry is static and would carry these names over into later tests.
  engine::TypeDomain::Unregister("Game.Made");
  engine::TypeDomain::Unregister("Game.Plain");
  EXPECT_EQ(engine::TypeDomain::Find("Game.Made"), nullptr);
}

}  // namespace
