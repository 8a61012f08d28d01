// The built-in diagnostics: the overdraw replacement shader counts draw
// rectangles per pixel, kept or for one render; the reduction kernel sums
// tiles into its buffer; mipmap levels hold their own pixels; types are
// found and made by their full name.
#include <gtest/gtest.h>

#include <memory>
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
  EXPECT_EQ(Red(0, 0), 2);
  EXPECT_EQ(Red(7, 7), 2);
  EXPECT_EQ(Red(8, 0), 1);
  EXPECT_EQ(Red(15, 7), 1);
  EXPECT_EQ(target->GetPixel(8, 0).a, 255);
  // Without the replacement the objects draw their own way: nothing counted.
  camera->Render();
  EXPECT_EQ(Red(0, 0), 0);
}

TEST_F(DiagnosticShadersTest, AKeptReplacementShaderDrawsEveryFrameUntilReset) {
  Quad(0.0f, 0.0f, 2.0f, 1.0f);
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
    for (int x = 0; x < 20; ++x) texture->SetPixel(x, y, engine::Color32(static_cast<uint8_t>(1 + (x >= 16)), 0, 0, 255));
  }
  auto* shader = engine::ComputeShader::Create(DiagnosticShaders::kReductionShader, {"CSMain"});
  auto* output = engine::ComputeBuffer::Create(6, 4);
  const std::vector<float> stale(6, 99.0f);
  output->SetData(std::span<const float>(stale));
  const int kernel = shader->FindKernel("CSMain");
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

TEST_F(DiagnosticShadersTest, MipmapLevelsHoldTheirOwnPixels) {
  auto* texture = engine::Texture2D::Create(8, 4, engine::TextureFormat::RGB24);
  texture->SetMipChain(true);
  ASSERT_EQ(texture->mipmapCount(), 4);
  EXPECT_TRUE(texture->FillMipLevel(0, engine::Color(1, 0, 0, 1)));
  EXPECT_TRUE(texture->FillMipLevel(2, engine::Color(0, 0, 1, 1)));
  EXPECT_EQ(texture->GetPixel(7, 3), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(texture->GetMipPixel(1, 0, 2), engine::Color(0, 0, 1, 1));
  EXPECT_EQ(texture->GetMipPixel(0, 0, 1), engine::Color(0, 0, 0, 1));  // never filled
  testing_support::LogCapture log;
  EXPECT_FALSE(texture->FillMipLevel(4, engine::Color(0, 1, 0, 1)));
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

struct Proxy {
  virtual ~Proxy() = default;
  virtual int Answer() const = 0;
};
struct Made : Proxy {
  int Answer() const override { return 42; }
};
struct Plain {};

TEST(TypeDomainTest, TypesAreMadeByFullNameAsTheInterfacesTheyImplement) {
  engine::TypeDomain::Register<Made, Proxy>("Game.Made");
  engine::TypeDomain::Register<Plain>("Game.Plain");
  const engine::TypeInfo* made = engine::TypeDomain::Find("Game.Made");
  ASSERT_NE(made, nullptr);
  auto proxy = made->CreateAs<Proxy>();
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->Answer(), 42);
  EXPECT_EQ(engine::TypeDomain::Find("Game.Plain")->CreateAs<Proxy>(), nullptr);
  EXPECT_EQ(engine::TypeDomain::Find("Game.Missing"), nullptr);
  engine::TypeDomain::Unregister("Game.Made");
  engine::TypeDomain::Unregister("Game.Plain");
  EXPECT_EQ(engine::TypeDomain::Find("Game.Made"), nullptr);
}

}  // namespace
