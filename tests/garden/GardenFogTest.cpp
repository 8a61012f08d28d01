// The garden fog on its own: texel squares and HasFog, the layout fill, the
// area preview and its restore, one smoothing a frame, dirty marks whatever
// the smoothing wrote into blue, the two smoothing passes, a plane wider
// than deep, and the temporary textures.
#include <gtest/gtest.h>

#include <memory>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "garden/GardenConfig.h"
#include "garden/GardenFog.h"
#include "garden/GardenMaskItemType.h"

namespace {

using namespace Lumora::GameFramework;

// Cells are numbered x + z * 20, so the map has 400 cells and each layout mask needs 400 / 8 = 50
// bytes, one bit a cell.
constexpr int32_t kW = 20;

// There is no range check: Cell(2, 30) is 602, past the 400 cells, and an x of 20 or more would
// name a cell of the next row.
uint16_t Cell(int32_t x, int32_t z) { return static_cast<uint16_t>(x + z * kW); }

class GardenFogTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Done before any fog is built, since the smoothing blits run through the material's shader
    // passes.
    GardenFog::RegisterSmoothPasses();
    config.MapWidth = kW;
    config.TreeFogSize = 3;
    // A set bit means fogged. With every cell fogged and no tree, a clear texel in a test comes
    // from the call under test.
    config.GridFogMask.assign(kW * kW / 8, 0xFF);
    config.GridTreeMask.assign(kW * kW / 8, 0);
    // The second (10, 10) makes a preview meet a texel it has already cleared. Storing that 0 as
    // the old value would lose the 255 the restore test expects.
    config.AreasFogs[0] = {Cell(10, 10), Cell(11, 10), Cell(10, 10)};
    // 602 lies in row 30 and 65535 in row 3276 (3276 * 20 + 15), so a clear must check each cell
    // before it writes.
    config.AreasFogs[1] = {Cell(2, 2), Cell(2, 30), 65535};  // two cells past the texture
    // The fog group of the tree cell (5, 5): felling that tree also clears (15, 15), far outside
    // its own square.
    config.Fogs[Cell(5, 5)] = {Cell(15, 15)};
  }
  // A plane of the given scale at (-2, 0, -2): the map 2 texels in from the corner.
  GardenFog* MakeFog(float sx = 24, float sz = 24) {
    // Each call builds new objects and repoints the fixture's fields, so pointers taken from an
    // earlier fog no longer match them. Changes to config belong before the call.
    auto* go = engine::GameObject::Create("Fog");
    fog = go->AddComponent<GardenFog>();
    plane = engine::GameObject::Create("InSide");
    plane->transform()->SetLocalScale({sx, 1, sz});
    plane->transform()->SetLocalPosition({-2, 0, -2});
    renderer = plane->AddComponent<engine::MeshRenderer>();
    unlock = engine::GameObject::Create("InSideUnlock");
    fog->InSide = plane;
    fog->InSideUnlock = unlock;
    fog->SmoothMaterial = engine::Material::Create(engine::Shader::Create(GardenFog::kSmoothShader));
    fog->Init(config, nullptr);
    return fog;
  }
  // Gives the working pixel, not the uploaded one, with the const cast away so that a test can
  // write to it. CellTexel returns null outside the texture, so only index the result for a cell
  // inside it.
  uint8_t* Texel(int32_t x, int32_t z) { return const_cast<uint8_t*>(fog->CellTexel(x, z)); }
  uint8_t Uploaded(int32_t x, int32_t z, int channel) {
    const engine::Texture2D* t = fog->FogTexture();
    // With the plane's corner at -2, cell (10, 10) is texel (12, 12): 12 + 12 * 24 = 300, so its
    // bytes start at 1200 and its alpha is byte 1203.
    const auto i = static_cast<size_t>((x + fog->FogArea().x) + (z + fog->FogArea().y) * t->width()) * 4;
    return t->uploadedData()[i + static_cast<size_t>(channel)];
  }

  GardenConfig config;
  GardenFog* fog = nullptr;
  engine::GameObject* plane = nullptr;
  engine::GameObject* unlock = nullptr;
  engine::MeshRenderer* renderer = nullptr;
};

// Set-up geometry first, then the difference between a cleared texel and a cell without fog:
// HasFog looks at the whole 3 by 3 square and answers false as soon as one texel in it is clear.
TEST_F(GardenFogTest, SquaresAreCutAtTheMapAndOneClearTexelLiftsTheFog) {
  MakeFog();
  EXPECT_EQ(fog->FogTexture()->width(), 24);
  const engine::RectInt area = fog->FogArea();
  EXPECT_EQ(std::vector<int>({area.x, area.y, area.width, area.height}), std::vector<int>({2, 2, 24, 24}));
  EXPECT_EQ(renderer->propertyBlock().GetTexture("_MainTex"), fog->FogTexture());
  EXPECT_FALSE(plane->activeSelf()) << "hidden after set-up";
  EXPECT_TRUE(unlock->activeSelf());
  int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  fog->GetSize(9, 9, 3, 3, x0, z0, x1, z1);
  EXPECT_EQ(std::vector<int32_t>({x0, z0, x1, z1}), std::vector<int32_t>({11, 11, 14, 14})) << "cells 9 to 11";
  // Cells -1 to 1 are cut to 0 and 1, giving texels 2 to 4 with the end excluded; cells 18 to 20
  // are cut to 18 and 19, giving 20 to 22.
  fog->GetSize(-1, 18, 3, 3, x0, z0, x1, z1);
  EXPECT_EQ(std::vector<int32_t>({x0, z0, x1, z1}), std::vector<int32_t>({2, 20, 4, 22})) << "cut at the edges";

  EXPECT_TRUE(fog->HasFog(10, 10));
  fog->ClearAreaFog(0);
  EXPECT_FALSE(fog->HasFog(9, 9)) << "(10, 10) is in its square";
  // The square of (12, 11) starts at x 11 and takes in the cleared (11, 10). The square of (13,
  // 10) starts at x 12 and misses it.
  EXPECT_FALSE(fog->HasFog(12, 11));
  EXPECT_TRUE(fog->HasFog(13, 10));
  Step();
  EXPECT_FALSE(fog->HasFog(9, 9)) << "also after a smoothing";
  EXPECT_EQ(Texel(10, 10)[3], 0);
  // Alpha is not spread by the smoothing, so the answer for (9, 9) comes from its square and not
  // from its own texel.
  EXPECT_EQ(Texel(9, 9)[3], 255);
  EXPECT_EQ(engine::RenderTexture::TemporaryLeakCount(), 0);
  fog->ClearAreaFog(7);  // no group: nothing
  // The Step above used up the mark left by area 0, so a mark here could only come from the
  // unknown area.
  EXPECT_FALSE(fog->IsDirty());
}

TEST_F(GardenFogTest, TheFillClearsLayoutGapsAndFelledTreesAndAppliesAtOnce) {
  config.GridFogMask[0] = 0xFE;  // cell (0, 0) clear in the layout
  // Cell (5, 5) is number 105, which is bit 1 of byte 13.
  config.GridTreeMask[(5 + 5 * kW) / 8] = static_cast<uint8_t>(1 << ((5 + 5 * kW) % 8));
  auto* mask = engine::Texture2D::Create(kW, kW, engine::TextureFormat::RGB24);  // no tree left standing
  auto* go = engine::GameObject::Create("Fog");
  fog = go->AddComponent<GardenFog>();
  fog->SmoothMaterial = engine::Material::Create(engine::Shader::Create(GardenFog::kSmoothShader));
  plane = engine::GameObject::Create("InSide");
  // At scale 20 and without an offset, texels and cells coincide. The plane is built by hand
  // because MakeFog passes no mask texture.
  plane->transform()->SetLocalScale({20, 1, 20});
  renderer = plane->AddComponent<engine::MeshRenderer>();
  fog->InSide = plane;
  fog->Init(config, mask);
  // Taken after Init, so that only the fill's own upload is counted.
  const int32_t applied = fog->ApplyCount();
  Step(3, 0.5f);
  fog->InitData();
  EXPECT_TRUE(plane->activeSelf());
  // InitData uploads within the call and leaves no mark behind; no Step is needed before the
  // uploaded pixels are read.
  EXPECT_EQ(fog->ApplyCount(), applied + 1);
  EXPECT_FALSE(fog->IsDirty());
  EXPECT_FLOAT_EQ(renderer->propertyBlock().GetFloat("_ExploreStartTime"),
                  engine::Shader::GetGlobalVector("_Time").y);
  EXPECT_EQ(Uploaded(0, 0, 3), 0);
  EXPECT_EQ(Uploaded(1, 0, 3), 255);
  // The felled tree clears its square of TreeFogSize 3, cells 4 to 6 both ways, so (7, 5) is the
  // first one still fogged.
  for (int32_t z = 4; z <= 6; ++z) {
    for (int32_t x = 4; x <= 6; ++x) EXPECT_EQ(Uploaded(x, z, 3), 0) << x << "," << z;
  }
  EXPECT_EQ(Uploaded(15, 15, 3), 0) << "with the felled tree's group";
  EXPECT_EQ(Uploaded(7, 5, 3), 255);

  // A standing tree keeps its fog.
  mask->GetPixelData()[static_cast<size_t>(5 + 5 * kW) * 3 + 1] = static_cast<uint8_t>(GardenMaskItemType::Tree);
  // The first fill left (5, 5) at 0. The 255 expected below is fog that came back, so the second
  // fill must start from a reset texture.
  fog->Reset();
  fog->InitData();
  EXPECT_EQ(Uploaded(5, 5, 3), 255);
}

// False previews an area by clearing it, true ends the preview. The restore has to tell texels
// cleared by the preview from those a felled tree cleared meanwhile.
TEST_F(GardenFogTest, APreviewStoresAnAreaOnceAndItsEndRedrawsKeepingRealChanges) {
  MakeFog();
  fog->ShowOrHideAreaFog(5, true);
  EXPECT_FALSE(fog->IsPreviewMode());
  fog->ShowOrHideAreaFog(0, false);
  EXPECT_TRUE(fog->IsPreviewMode());
  EXPECT_EQ(Texel(10, 10)[3], 0);
  EXPECT_TRUE(fog->IsDirty());
  // Uses up the mark, so the check after the repeated call sees only what that call did.
  Step();
  fog->ShowOrHideAreaFog(0, false);  // again: nothing stored
  EXPECT_EQ(fog->PreviewedAreaCount(), 1u);
  EXPECT_FALSE(fog->IsDirty());
  // Felled during the preview: (11, 10) is in the cleared square.
  fog->ClearTreeFog(12, 10, false);
  fog->ShowOrHideAreaFog(5, true);  // not previewed: nothing, the mode stays
  EXPECT_TRUE(fog->IsPreviewMode());
  Step();
  const int32_t applied = fog->ApplyCount();
  fog->ShowOrHideAreaFog(0, true);
  EXPECT_FALSE(fog->IsPreviewMode());
  EXPECT_EQ(Texel(10, 10)[3], 255) << "restored";
  // The tree at (12, 10) cleared x 11 to 13. This texel is therefore in both the preview and the
  // felled square, while (10, 10) is in the preview alone.
  EXPECT_EQ(Texel(11, 10)[3], 0) << "the felled tree's clear stays";
  EXPECT_TRUE(fog->IsDirty()) << "the restore reaches the screen";
  Step();
  EXPECT_EQ(fog->ApplyCount(), applied + 1);
  EXPECT_EQ(Uploaded(10, 10, 3), 255);
}

TEST_F(GardenFogTest, ThreeChangesInAFrameSmoothOnceOnTheNext) {
  MakeFog();
  // Lets any smoothing left from set-up run before the count is taken.
  Step();
  const int32_t applied = fog->ApplyCount();
  fog->ClearAreaFog(0);
  fog->ClearTreeFog(5, 5, false);
  fog->ShowOrHideAreaFog(1, false);
  // The three calls only change pixels and set the mark; the upload waits for the frame.
  EXPECT_EQ(fog->ApplyCount(), applied);
  Step();
  EXPECT_EQ(fog->ApplyCount(), applied + 1);
  size_t blits = 0;
  for (const engine::BlitRecord& b : engine::Blits::Records()) {
    blits += b.material.shaderName == GardenFog::kSmoothShader ? 1 : 0;
  }
  EXPECT_EQ(blits, 2u) << "pass 0, then SmoothCount (1) times pass 1";
  // A frame without a change must not smooth or upload again.
  Step();
  EXPECT_EQ(fog->ApplyCount(), applied + 1);
  EXPECT_EQ(engine::RenderTexture::TemporaryLeakCount(), 0);
}

// A clear that read blue 0 as already cleared and set no mark would leave the uploaded alpha at
// 255. Each way of clearing is run against both extremes of blue.
TEST_F(GardenFogTest, EveryClearReachesTheSmoothedTextureWhateverBlueHeld) {
  enum class Op { Area, Tree, Preview };
  for (Op op : {Op::Area, Op::Tree, Op::Preview}) {
    for (uint8_t blue : {uint8_t{0}, uint8_t{255}}) {
      MakeFog();
      Step();
      for (int32_t z = 0; z < kW; ++z) {
        // Only blue is overwritten; alpha, which holds the real fog, stays at 255 until the clear.
        for (int32_t x = 0; x < kW; ++x) Texel(x, z)[2] = blue;
      }
      if (op == Op::Area) fog->ClearAreaFog(0);
      if (op == Op::Tree) fog->ClearTreeFog(10, 10, false);
      if (op == Op::Preview) fog->ShowOrHideAreaFog(0, false);
      Step();
      EXPECT_EQ(Uploaded(10, 10, 3), 0) << static_cast<int>(op) << " blue " << int(blue);
    }
  }
}

TEST_F(GardenFogTest, TheSmoothingPassesWriteAlphaThenTheMeanBlueAndKeepAlpha) {
  MakeFog();
  fog->SmoothRadius = 1.4f;  // rounds to 1
  fog->ClearAreaFog(0);  // (10, 10) and (11, 10)
  Step();
  EXPECT_EQ(Texel(10, 10)[3], 0);
  // Radius 1 samples 3 by 3 texels, and both cleared ones lie around (10, 10). The + 4 rounds to
  // nearest: 1789 / 9 gives 198.
  EXPECT_EQ(Texel(10, 10)[2], (7 * 255 + 4) / 9) << "two clear of nine";
  EXPECT_EQ(Texel(10, 10)[0], Texel(10, 10)[2]);
  // Only (10, 10) lies in this window. The mean is 226.67 and comes out as 227, where plain
  // truncation would give 226.
  EXPECT_EQ(Texel(9, 9)[2], (8 * 255 + 4) / 9);
  // Alpha has to survive, as HasFog and the next smoothing start from it; a blurred alpha would
  // spread further with every pass.
  EXPECT_EQ(Texel(9, 9)[3], 255);
  EXPECT_EQ(Texel(5, 5)[2], 255);
  // Clamped at the texture's corner: every sample fogged.
  EXPECT_EQ(fog->FogTexture()->GetRawTextureData()[2], 255);
}

TEST_F(GardenFogTest, APlaneWiderThanDeepStaysInsideTheTexture) {
  // With the offset of 2, only map rows 0 to 7 fall on the 10 texel rows.
  MakeFog(30, 10);
  EXPECT_EQ(fog->FogTexture()->width(), 30);
  EXPECT_EQ(fog->FogTexture()->height(), 10);
  EXPECT_EQ(fog->FogArea().height, 10) << "the smaller side";
  int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  fog->GetSize(0, 0, kW, kW, x0, z0, x1, z1);
  // The whole map would end at texel 22; the end is cut to the texture's depth.
  EXPECT_EQ(z1, 10);
  EXPECT_EQ(fog->CellTexel(2, 30), nullptr);
  fog->ClearTreeFog(15, 15, false);
  fog->ClearAreaFog(1);
  fog->ShowOrHideAreaFog(1, false);
  // (2, 2) was already cleared for good before this preview, so ending the preview must leave it
  // at 0.
  fog->ShowOrHideAreaFog(1, true);
  // HasFog looks for a clear texel, and an empty square has none, so the cell counts as fogged.
  EXPECT_TRUE(fog->HasFog(15, 15)) << "its square lies outside: empty";
  EXPECT_EQ(Texel(2, 2)[3], 0);
  Step();
  EXPECT_EQ(fog->FogTexture()->GetRawTextureData().size(), 30u * 10u * 4u);
  EXPECT_EQ(Texel(2, 2)[3], 0);
  EXPECT_EQ(engine::RenderTexture::TemporaryLeakCount(), 0);
}

}  // namespace
