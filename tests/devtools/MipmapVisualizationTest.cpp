// The mipmap view: its coloured mipmap chain, the debug material, and the
// renderers' own materials given back.
#include "devtools/MipmapVisualization.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Shader.h"
#include "engine/render/MeshFilter.h"

namespace {

using Lumora::GameFramework::MipmapVisualization;

class MipmapVisualizationTest : public testing_support::CoreTest {
 protected:
  static engine::MeshRenderer* MakeRenderer(const char* name, engine::Material* material) {
    auto* renderer = engine::GameObject::Create(name)->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(material);
    return renderer;
  }
};

TEST_F(MipmapVisualizationTest, EveryLevelHasItsColourAndTheUploadKeepsThem) {
  engine::Shader* shader = engine::Shader::Create("Parrow/Debug/Mipmap", {"_MainTex"});
  auto* view = engine::GameObject::Create("View")->AddComponent<MipmapVisualization>();
  engine::Texture2D* texture = view->texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 4096);
  EXPECT_EQ(texture->format(), engine::TextureFormat::RGB24);
  EXPECT_EQ(texture->mipmapCount(), 13);
  EXPECT_EQ(texture->uploadCount(), 1);
  EXPECT_EQ(texture->mipmapUpdateCount(), 0);
  struct Case {
    int level;
    engine::Color32 color;
  };
  for (const Case& c : {Case{0, {255, 0, 255, 255}}, Case{1, {255, 235, 4, 255}}, Case{2, {0, 0, 255, 255}},
                        Case{3, {0, 255, 0, 255}}, Case{4, {255, 0, 0, 255}}, Case{5, {0, 0, 0, 255}},
                        Case{12, {0, 0, 0, 255}}}) {
    const engine::Color32 got = texture->GetMipPixel(3, 1, c.level);
    EXPECT_EQ(got.r, c.color.r) << "level " << c.level;
    EXPECT_EQ(got.g, c.color.g) << "level " << c.level;
    EXPECT_EQ(got.b, c.color.b) << "level " << c.level;
  }
  ASSERT_NE(view->material(), nullptr);
  EXPECT_EQ(view->material()->shader(), shader);
  EXPECT_EQ(view->material()->mainTexture(), texture);
}

TEST_F(MipmapVisualizationTest, DisablingGivesEveryRendererItsMaterialBackAndSkipsDestroyedOnes) {
  auto* stone = engine::Material::Create(nullptr);
  auto* grass = engine::Material::Create(nullptr);
  engine::MeshRenderer* a = MakeRenderer("A", stone);
  engine::MeshRenderer* b = MakeRenderer("B", grass);
  engine::MeshRenderer* gone = MakeRenderer("Gone", stone);
  auto* view = engine::GameObject::Create("View")->AddComponent<MipmapVisualization>();
  EXPECT_EQ(view->recordCount(), 3u);
  EXPECT_EQ(a->sharedMaterial(), view->material());
  EXPECT_EQ(b->sharedMaterial(), view->material());
  engine::Object::DestroyImmediate(gone->gameObject());
  engine::MeshRenderer* late = MakeRenderer("Late", grass);
  view->SetEnabled(false);
  EXPECT_EQ(a->sharedMaterial(), stone);
  EXPECT_EQ(b->sharedMaterial(), grass);
  EXPECT_EQ(late->sharedMaterial(), grass);
  EXPECT_EQ(view->recordCount(), 0u);
  // Enabling again reuses the texture and records afresh.
  engine::Texture2D* texture = view->texture();
  view->SetEnabled(true);
  EXPECT_EQ(view->texture(), texture);
  EXPECT_EQ(late->sharedMaterial(), view->material());
  view->SetEnabled(false);
  EXPECT_EQ(late->sharedMaterial(), grass);
}

}  // namespace
