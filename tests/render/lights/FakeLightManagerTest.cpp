// Fake lights: the list order, the region and texture fit, the tiles, the
// change hash (moves rebuild, colours only re-publish), the camera reset and
// the build pass's texels.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/render/CameraRendering.h"
#include "engine/render/CommandBuffer.h"
#include "render/lights/FakeLight.h"
#include "render/lights/FakeLightListManager.h"
#include "render/lights/FakeLightManager.h"

namespace {

using Lumora::FakeLight::FakeLight;
using Lumora::FakeLight::FakeLightListManager;
using Lumora::FakeLight::FakeLightManager;
using Lumora::FakeLight::MaxTextureResolution;

// Lights join a shared list when they are enabled. One Step then lets the manager fit a region
// around them, sort them into tiles, draw the index texture and publish the shader globals. The
// tests read the manager's fields, the globals and the draw records after that Step, so a change
// to a light shows only once another frame has run.
class FakeLightTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The manager draws its index texture with this shader, so it has to exist before a manager is
    // made.
    engine::Shader::Create(FakeLightManager::kBuildShader);
  }
  // Range and priority are set before activation, because activation registers the light and the
  // list is ordered by priority.
  FakeLight* Light(engine::Vector3 at, float range = 10.0f, int priority = 100) {
    auto* go = engine::GameObject::Create("light");
    go->SetActive(false);
    go->transform()->SetPosition(at);
    auto* l = go->AddComponent<FakeLight>();
    l->range = range;
    l->priority = priority;
    go->SetActive(true);
    return l;
  }
  // The camera goes on first so that the manager finds it on its own object. Without one the
  // manager has no camera after whose rendering it resets the globals.
  FakeLightManager* Manager(bool withCamera = false) {
    auto* go = engine::GameObject::Create("manager");
    if (withCamera) go->AddComponent<engine::Camera>();
    return go->AddComponent<FakeLightManager>();
  }
  // The records cover the latest frame only, so 0 means that the last Step did not draw the index
  // texture again.
  static int Draws() { return static_cast<int>(engine::CommandBuffer::DrawRecords().size()); }
};

TEST_F(FakeLightTest, TwoLightsFitAWholeNumberRegionAndTextureOfThatSize) {
  Light({0, 0, 0});
  Light({100, 0, 40});
  FakeLightManager* m = Manager();
  Step();
  // Each light reaches 10 units and one more is kept as a margin: 0 - 10 - 1 = -11 on both axes.
  EXPECT_EQ(m->fakeLightRegionStartPos, engine::Vector3(-11, 0, -11));
  // The far corner is 100 + 11 = 111 in x and 40 + 11 = 51 in z. From -11 that makes 122 by 62,
  // and the height plays no part.
  EXPECT_EQ(m->fakeLightRegion, engine::Vector3(122, 0, 62));
  ASSERT_NE(m->fakeLightRT.Get(), nullptr);
  EXPECT_EQ(m->fakeLightRT->width(), 122);
  EXPECT_EQ(m->fakeLightRT->height(), 62);
  EXPECT_EQ(m->fakeLightRT->Name(), "Fake Light Index Texture");
  EXPECT_FLOAT_EQ(m->pixelRate, 1.0f);
  // The region is cut into 10 by 10 tiles: 122 / 10 = 12.2 and 62 / 10 = 6.2.
  EXPECT_FLOAT_EQ(m->tileSizeX, 12.2f);
  EXPECT_FLOAT_EQ(m->tileSizeY, 6.2f);
  EXPECT_TRUE(engine::Shader::IsKeywordEnabled(FakeLightManager::kKeyword));
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_FakeLightTexture"), m->fakeLightRT.Get());
}

TEST_F(FakeLightTest, LargeRegionsScaleToTheLongestSide) {
  struct Case {
    engine::Vector3 size;
    int width, height;
    float rate;
  };
  // The longer side is brought down to 512, and the other follows at the same rate: 512 / 1024 =
  // 0.5, so 256 becomes 128. A region already below the limit keeps one pixel per unit and is not
  // enlarged.
  for (const Case& c : {Case{{1024, 0, 256}, 512, 128, 0.5f}, Case{{256, 0, 1024}, 128, 512, 0.5f},
                        Case{{122, 0, 62}, 122, 62, 1.0f}}) {
    const auto t = FakeLightManager::ComputeTextureSize(c.size, 512);
    EXPECT_EQ(t.width, c.width);
    EXPECT_EQ(t.height, c.height);
    EXPECT_FLOAT_EQ(t.pixelRate, c.rate);
  }
}

TEST_F(FakeLightTest, AMoveRebuildsAColourChangeOnlyRepublishes) {
  FakeLight* a = Light({0, 0, 0});
  FakeLightManager* m = Manager();
  Step();
  EXPECT_EQ(Draws(), 1);
  // Colour does not enter the hash, so no draw follows, but the colour array still has to carry
  // the new value: its green part reads 0.
  a->color = engine::Color(1, 0, 0, 1);
  Step();
  EXPECT_EQ(Draws(), 0);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalVectorArray("_FakeLightColors")[0].y, 0.0f);
  // Even a move of a hundredth of a unit changes the hash and draws the texture again.
  a->transform()->SetPosition({0.01f, 0, 0});
  Step();
  EXPECT_EQ(Draws(), 1);
  EXPECT_FALSE(m->Dirty());
}

TEST_F(FakeLightTest, AnEighthLightLeavesAFullTileUnchanged) {
  // The priorities 0 to 7 give a known list order, lowest first, so the light with priority 7 is
  // the one left over.
  for (int i = 0; i < 8; ++i) Light({0, 0, 0}, 10.0f, i);
  FakeLightManager* m = Manager();
  Step();
  const int tile = 55;  // the middle: every light reaches it
  // Slot 0 holds the number of lights in the tile and slots 1 to 7 their list indices, here 0 to
  // 6. The light at index 7 finds no room, and neither the count nor the slots may change for it.
  EXPECT_FLOAT_EQ(m->TileValue(tile, 0), 7.0f);
  for (int s = 1; s <= 7; ++s) EXPECT_FLOAT_EQ(m->TileValue(tile, s), static_cast<float>(s - 1));
}

TEST_F(FakeLightTest, ListedOnceAndEqualPrioritiesPutTheLastFirst) {
  FakeLight* a = Light({0, 0, 0});
  FakeLight* b = Light({1, 0, 0});
  auto& list = FakeLightListManager::Instance();
  // Activation has already registered this light, so the second call must not add it again.
  list.Register(a);
  ASSERT_EQ(list.activeLights.size(), 2u);
  EXPECT_EQ(list.activeLights[0], b);
  EXPECT_EQ(list.activeLights[1], a);
  a->priority = 1;
  // The list is sorted again here: priority 1 now comes before the other light's 100, which
  // reverses the order that equal priorities gave.
  list.OrderUpdate();
  EXPECT_EQ(list.activeLights[0], a);
}

TEST_F(FakeLightTest, AfterItsCameraRendersTheKeywordIsOffAndTheTextureBlack) {
  Light({0, 0, 0});
  FakeLightManager* m = Manager(true);
  ASSERT_NE(m->Camera(), nullptr);
  bool seenDuring = false;
  // The callback samples the keyword while the camera renders, since after the frame it is already
  // off. It holds a reference to a local variable, so it is removed before the test ends.
  const int id = engine::CameraRendering::AddGlobalCallback(false, [&](engine::Camera&) {
    seenDuring = engine::Shader::IsKeywordEnabled(FakeLightManager::kKeyword);
  });
  Step();
  engine::CameraRendering::RemoveGlobalCallback(id);
  EXPECT_TRUE(seenDuring);
  EXPECT_FALSE(engine::Shader::IsKeywordEnabled(FakeLightManager::kKeyword));
  EXPECT_EQ(engine::Shader::GetGlobalTexture2D("_FakeLightTexture"), engine::Texture2D::blackTexture());
}

TEST_F(FakeLightTest, NoVisibleLightReleasesTheTextureAndPublishesBlack) {
  FakeLight* a = Light({0, 0, 0});
  FakeLightManager* m = Manager();
  Step();
  ASSERT_NE(m->fakeLightRT.Get(), nullptr);
  // This was the only light, so the next frame has nothing to fit. The manager then drops its
  // texture and binds black, so shaders do not keep reading old codes.
  a->SetEnabled(false);
  Step();
  EXPECT_EQ(m->fakeLightRT.Get(), nullptr);
  EXPECT_FALSE(engine::Shader::IsKeywordEnabled(FakeLightManager::kKeyword));
  EXPECT_EQ(engine::Shader::GetGlobalTexture2D("_FakeLightTexture"), engine::Texture2D::blackTexture());
}

TEST_F(FakeLightTest, TheIndexTextureHoldsTheCodesOfTheLightsReachingEachTexel) {
  // Codes are the list index plus one, which leaves 0 free to mean that no light reaches the
  // texel.
  Light({0, 0, 0}, 10.0f, 1);   // code 1
  Light({15, 0, 0}, 10.0f, 2);  // code 2
  FakeLightManager* m = Manager();
  Step();
  engine::RenderTexture* rt = m->fakeLightRT.Get();
  ASSERT_NE(rt, nullptr);
  // Region start (-11, 0, -11): texel (u, v) centres at world (u - 10.5, v - 10.5).
  auto at = [&](float x, float z) { return rt->GetPixel(static_cast<int>(x + 11), static_cast<int>(z + 11)); };
  // The samples take one place per outcome. At x = 7 the texel centre is 7.5, which is 7.5 from
  // both lights and within their range of 10. At x = 22 the centre lies 7.5 from the second light
  // but 22.5 from the first. The corner at (-10.5, 9.5) is about 14.2 from the first light, so it
  // stays 0.
  const engine::Color32 left = at(-5, 0), both = at(7, 0), right = at(22, 0), none = at(-10.5f, 9.5f);
  EXPECT_EQ(left.r, 1);
  EXPECT_EQ(left.g, 0);
  EXPECT_EQ(both.r, 1);
  EXPECT_EQ(both.g, 2);
  EXPECT_EQ(right.r, 2);
  EXPECT_EQ(right.g, 0);
  EXPECT_EQ(none.r, 0);
}

}  // namespace
