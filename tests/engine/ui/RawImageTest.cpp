// The raw image (a whole texture through its UV rectangle, the texture only
// referred to) and the texture pieces it came with: the single-channel
// formats and the mip chain.
#include <gtest/gtest.h>

#include <vector>

#include "common/EngineFixture.h"
#include "engine/Texture2D.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/VertexHelper.h"
#include "UiTestUtil.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Rect;
using engine::Texture2D;
using engine::TextureFormat;
using engine::Vector2;
using engine::Vector3;

class RawImageTest : public testing_support::EngineTest {
 protected:
  engine::RawImage* NewRawImage(ui_test::CanvasParts& parts) {
    engine::RectTransform* rt = ui_test::NewRect("Raw", parts.rect, {200, 100}, {});
    return rt->gameObject()->AddComponent<engine::RawImage>();
  }
};

TEST_F(RawImageTest, OneQuadOverTheRectangleWithTheUVRectangle) {
  ui_test::CanvasParts parts = ui_test::NewCanvas("Canvas");
  engine::RawImage* image = NewRawImage(parts);
  image->SetUVRect(Rect(0.25f, 0.5f, 3.0f, 0.5f));
  engine::VertexHelper vh;
  image->PopulateMesh(vh);
  ASSERT_EQ(vh.currentVertCount(), 4);
  EXPECT_EQ(vh.vertices()[0].position, Vector3(-100, -50, 0));
  EXPECT_EQ(vh.vertices()[0].uv0, Vector2(0.25f, 0.5f));
  EXPECT_EQ(vh.vertices()[2].position, Vector3(100, 50, 0));
  EXPECT_EQ(vh.vertices()[2].uv0, Vector2(3.25f, 1.0f)) << "a width above 1 repeats the texture";
}

TEST_F(RawImageTest, TheTextureIsReferredToAndDrawnWhiteWithoutOne) {
  ui_test::CanvasParts parts = ui_test::NewCanvas("Canvas");
  engine::RawImage* image = NewRawImage(parts);
  EXPECT_EQ(image->mainTexture(), Texture2D::whiteTexture());
  Texture2D* first = Texture2D::Create(8, 4);
  image->SetTexture(first);
  Step();
  EXPECT_EQ(image->canvasRenderer()->GetTexture(), first);
  Texture2D* second = Texture2D::Create(2, 2);
  image->SetTexture(second);
  EXPECT_TRUE(image->IsMaterialDirty());
  Step();
  EXPECT_EQ(image->canvasRenderer()->GetTexture(), second);
  EXPECT_EQ(first->width(), 8) << "a replaced texture stays alive";
  image->SetTexture(first);
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->sizeDelta(), Vector2(8, 4));
  engine::Object::DestroyImmediate(image->gameObject());
  EXPECT_EQ(second->width(), 2) << "nor does the image destroy its texture";
  engine::Object::DestroyImmediate(first);
  engine::Object::DestroyImmediate(second);
}

TEST_F(RawImageTest, SingleChannelFormatsKeepRedOnly) {
  Texture2D* r8 = Texture2D::Create(2, 1, TextureFormat::R8);
  Texture2D* rf = Texture2D::Create(2, 1, TextureFormat::RFloat);
  EXPECT_EQ(r8->GetRawTextureData().size(), 2u);
  EXPECT_EQ(rf->GetRawTextureData().size(), 8u);
  r8->SetPixel(1, 0, Color32(200, 100, 50, 10));
  rf->SetPixel(1, 0, Color(2.5f, 0.5f, 0.25f, 0.0f));
  EXPECT_EQ(Color32(r8->GetPixel(1, 0)), Color32(200, 0, 0, 255));
  EXPECT_EQ(rf->GetPixel(1, 0).r, 2.5f) << "a float channel is not clamped";
  EXPECT_EQ(rf->GetPixel(1, 0).g, 0.0f);
  EXPECT_EQ(rf->GetPixel(1, 0).a, 1.0f);
}

TEST_F(RawImageTest, MipChainLevelsDownToOnePixel) {
  struct Row {
    int width, height;
    bool chain;
    int levels;
  };
  const Row rows[] = {{1, 1, true, 1}, {4, 4, true, 3}, {100, 100, true, 7}, {256, 8, true, 9}, {256, 8, false, 1}};
  for (const Row& row : rows) {
    Texture2D* t = Texture2D::Create(row.width, row.height);
    t->SetMipChain(row.chain);
    EXPECT_EQ(t->mipmapCount(), row.levels) << row.width << " x " << row.height;
    engine::Object::DestroyImmediate(t);
  }
}

}  // namespace
