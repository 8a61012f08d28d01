// Fog rendering: the two processors give the same mask (widths that are and
// are not multiples of the compute groups), the processor choice, the
// effects and the delayed restore, and the armies that clear the Army layer
// and share their chunks.
#include "worldmap/fog/WorldFog.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <vector>

#include "engine/SystemInfo.h"
#include "engine/TweenPackage.h"
#include "worldmap/fog/FogProcessor.h"
#include "worldmap/fog/WorldFogArmy.h"
#include "worldmap/world/WorldMapFixture.h"

namespace {

using namespace map_testing;

// Replaces the shader loader with one that creates a shader for any path. Its single kernel,
// CSMain, gets index 0, the index the kernel test below binds and dispatches.
engine::ComputeShader* FogShader(const std::string& path) {
  return engine::ComputeShader::Create(path, {"CSMain"});
}

class WorldFogTest : public MapFilesTest {
 protected:
  void SetUp() override {
    MapFilesTest::SetUp();
    // The hook is static, so it is set before a test can make a processor and cleared again in
    // TearDown.
    FogComputeShaderProcessor::loadShader = FogShader;
  }
  void TearDown() override {
    FogComputeShaderProcessor::loadShader = nullptr;
    // Resetting here undoes a changed SystemInfo even when a failed assertion ends the test early.
    engine::SystemInfo::Reset();
    MapFilesTest::TearDown();
  }
  // A 64-cell world in view around (32, 32), chunks of 4 cells, all fogged.
  void Build() {
    WriteAll(WorldMap(64));
    scene = MakeWorldScene();
    scene.SetCamera(32, 32, 5.0f);
    Step();
    // With 4 cells to a chunk the 64-cell world has 16 chunks a side. SetFog takes chunk
    // coordinates: chunk (8, 8) covers cells 32 to 35 on both axes.
    WorldDataHelper::InitData(4, 2);
    // Counts every fog update whatever its arguments, so a test can show that a frame caused none.
    WorldDataDefine::onFogUpdate.AddListener([this](int32_t, int32_t, bool, FogUpdateFlag, bool) { ++events; });
  }
  WorldFog* MakeFog(bool compute = false) {
    auto* go = engine::GameObject::Create("Fog");
    // The object stays inactive until the processor choice, effect paths and material are set, so
    // that activation finds them all in place.
    go->SetActive(false);
    fog = go->AddComponent<WorldFog>();
    fog->UseComputeShader = compute;
    fog->DissolveEffect = "fx/dissolve.prefab";
    fog->RestoreEffect = "fx/restore.prefab";
    fogMaterial = engine::Material::Create("fog", nullptr);
    fog->FogMaterial = engine::Ref<engine::Material>(fogMaterial);
    go->SetActive(true);
    WorldDataDefine::onFogInit.Invoke();
    return fog;
  }
  // What the screen shows of cell (x, z).
  uint8_t Shown(int32_t x, int32_t z) const {
    // Valid only with the texture processor, since the compute one keeps its mask in
    // renderTexture. The bytes run row by row along x: in a 64-wide mask, cell (5, 2) is byte 2 *
    // 64 + 5 = 133.
    const engine::Texture2D* t = fog->Mask().texture;
    return t->uploadedData()[static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(t->width())];
  }
  size_t EffectsOf(const std::string& path) const {
    size_t n = 0;
    for (const ResourceObject* r : fog->LiveEffects()) n += r->Path() == path ? 1 : 0;
    return n;
  }
  WorldScene scene;
  WorldFog* fog = nullptr;
  engine::Material* fogMaterial = nullptr;
  int events = 0;
};

TEST_F(WorldFogTest, BothProcessorsGiveTheSameMaskForRandomFog) {
  std::mt19937 random(7);
  // A compute group covers 8 pixels a side. 1200 is exactly 150 groups, while 1204 is 150.5, so
  // its last row and column of groups are only partly used.
  for (const int32_t width : {1200, 1204}) {
    const int32_t g = 4, n = width / g;
    // A chunk takes 4 bits, so a word holds eight, and the count is rounded up. For 1204 that is
    // 301 * 301 = 90601 chunks in 11326 words.
    std::vector<uint32_t> words(static_cast<size_t>((n * n + 7) / 8));
    for (uint32_t& w : words) w = random() | random();  // mostly 15s, with holes
    FogTextureProcessor texture;
    FogComputeShaderProcessor compute;
    texture.Init(width, g, words);
    compute.Init(width, g, words);
    for (int32_t cz = 0; cz < n; ++cz) {
      for (int32_t cx = 0; cx < n; ++cx) {
        const size_t k = static_cast<size_t>(cx + cz * n);
        // The texture processor is told of each chunk by hand, while the compute one works from
        // the words alone. Chunk k sits in word k / 8 at bit 4 * (k % 8), so chunk 10 is bits 8 to
        // 11 of word 1. Only a full nibble, 15, counts as fogged; the flag passed is true for
        // clear.
        texture.SetChunkMask(cx, cz, ((words[k / 8] >> (4 * (k % 8))) & 15u) != 15u);
      }
    }
    texture.Apply();
    compute.Apply();
    const engine::Texture2D* t = texture.MaskTexture().texture;
    const engine::RenderTexture* r = compute.MaskTexture().renderTexture;
    ASSERT_EQ(r->width(), width);
    EXPECT_EQ(r->format(), engine::RenderTextureFormat::R8);
    EXPECT_TRUE(r->enableRandomWrite());
    EXPECT_EQ(r->Name(), "fog_mask");
    int fogged = 0;
    for (int32_t z = 0; z < width; ++z) {
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t want = t->uploadedData()[static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(width)];
        ASSERT_EQ(r->GetPixel(x, z).r, want) << width << ": " << x << "," << z;
        fogged += want == 255;
      }
    }
    // The two bounds make sure the mask holds both values, since two uniform masks would agree
    // without proving much.
    EXPECT_GT(fogged, 0);
    EXPECT_LT(fogged, width * width);
    EXPECT_EQ(compute.Shader()->GetInt("FogGridLine"), 4);
    EXPECT_EQ(compute.Shader()->GetInt("BufferSizeX"), n);
  }
}

// The fog kernel against what each of its threads would write, for
// bindings the processor never makes: chunks beyond the words, a grid line
// shorter or longer than the mask, partial groups, a missing buffer, no grid.
TEST_F(WorldFogTest, TheFogKernelWritesWhatEachThreadWould) {
  // No processor is made in this test, so the kernel is registered by hand before the dispatch
  // needs it.
  FogComputeShaderProcessor::RegisterKernel();
  // The grid is the cells per chunk, the line the chunks per row, and the words the buffer length.
  // They are independent here so that they can contradict each other.
  struct Case {
    const char* what;
    int width, height, grid, line, words, groupsX, groupsY;
    bool buffer;
  };
  // In the first case 40 / 2 gives 20 * 20 = 400 chunks, which need 50 words, but only 30 exist:
  // chunks from 240 on, rows y >= 24, have no data. In the second, 7 chunks of 3 cells end at x =
  // 21 of 37. In the fourth, 3 by 2 groups reach only 24 by 16 pixels.
  const Case cases[] = {
      {"words end early", 40, 40, 2, 20, 30, 5, 5, true},
      {"line shorter than the mask", 37, 21, 3, 7, 40, 5, 3, true},
      {"line longer than the mask", 16, 16, 1, 30, 120, 2, 2, true},
      {"groups short of the mask", 50, 50, 4, 13, 30, 3, 2, true},
      {"no buffer", 9, 9, 1, 9, 11, 2, 2, false},
      {"no grid", 9, 9, 0, 9, 11, 2, 2, true},
  };
  std::mt19937 random(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> words(static_cast<size_t>(c.words));
    // OR of two draws sets a bit with chance 3/4, so a nibble is 15 with chance 81/256 and both
    // outcomes occur.
    for (uint32_t& w : words) w = random() | random();
    engine::ComputeShader* shader = engine::ComputeShader::Create(FogComputeShaderProcessor::kShaderPath, {"CSMain"});
    auto* buffer = engine::ComputeBuffer::Create(c.words, 4);
    buffer->SetData(std::span<const uint32_t>(words));
    auto* out = engine::RenderTexture::New(c.width, c.height, 0, engine::RenderTextureFormat::R8,
                                           engine::RenderTextureReadWrite::Linear);
    out->Fill(engine::Color32(7, 7, 7, 7));  // what no thread reaches keeps this
    shader->SetInt("FogGridLine", c.grid);
    shader->SetInt("BufferSizeX", c.line);
    if (c.buffer) shader->SetBuffer(0, "InData", buffer);
    shader->SetTexture(0, "OutMask", out);
    ASSERT_TRUE(shader->Dispatch(0, c.groupsX, c.groupsY, 1));
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        uint8_t want = 7;
        // Three results are possible: 7 where no group reaches, 0 where a thread runs but finds no
        // full nibble, and 255 for fog.
        if (x < c.groupsX * 8 && y < c.groupsY * 8) {
          want = 0;
          // The test for a positive grid has to precede the divisions, as one case has a grid of
          // 0.
          if (c.buffer && c.grid > 0 && x / c.grid < c.line && y / c.grid < c.line) {
            const auto k = static_cast<size_t>(x / c.grid + (y / c.grid) * c.line);
            // Chunks past the buffer read as 0 and so as clear. In the first case pixel (10, 30)
            // is chunk (5, 15), k = 305, word 38 of 30.
            const uint32_t word = k / 8 < words.size() ? words[k / 8] : 0;
            want = ((word >> (4 * (k % 8))) & 15u) == 15u ? 255 : 0;
          }
        }
        ASSERT_EQ(out->GetPixel(x, y).r, want) << x << "," << y;
      }
    }
  }
}

TEST_F(WorldFogTest, ComputeIsUsedOnlyWhenAskedAndSupported) {
  Build();
  engine::SystemInfoValues v = engine::SystemInfo::Current();
  // Only this one value of the current set is changed, so the fallback to the texture processor
  // has a single cause.
  v.supportsComputeShaders = false;
  engine::SystemInfo::Set(v);
  MakeFog(true);
  EXPECT_NE(dynamic_cast<FogTextureProcessor*>(fog->Processor()), nullptr);
  EXPECT_EQ(fog->MaskMaterial()->GetTexture("_MaskTex"), fog->Mask().texture);
  engine::Object::Destroy(fog->gameObject());
  engine::SystemInfo::Reset();
  MakeFog(true);
  auto* compute = dynamic_cast<FogComputeShaderProcessor*>(fog->Processor());
  ASSERT_NE(compute, nullptr);
  EXPECT_EQ(fog->MaskMaterial()->GetRenderTexture("_MaskTex"), fog->Mask().renderTexture);
  // Activation and the init event together lead to a single dispatch, not one each.
  EXPECT_EQ(compute->Shader()->dispatchCount(), 1);
  EXPECT_EQ(fog->Mask().renderTexture->GetPixel(5, 5).r, 255);
}

TEST_F(WorldFogTest, WithoutFogTheMaterialsGetTheFogMaterialsOwnMask) {
  WriteAll(WorldMap(64));
  scene = MakeWorldScene();
  Step();
  auto* own = engine::Texture2D::Create(2, 2, engine::TextureFormat::R8, "own");
  MakeFog();
  fogMaterial->SetTexture("_MaskTex", own);
  // MakeFog has already sent the init event, before the material had its own mask. Init is run
  // again to pick that mask up. Build was not called, so no fog data exists and no processor is
  // made.
  fog->Init();
  EXPECT_EQ(fog->Processor(), nullptr);
  EXPECT_EQ(fog->MaskMaterial()->GetTexture("_MaskTex"), own);
}

TEST_F(WorldFogTest, FogLeavingAndReturningInOneFrameShowsNothingAndEndsFogged) {
  Build();
  MakeFog();
  Step();
  WorldDataHelper::SetFog(8, 8, false, FogLayer::Army, false);
  // Both changes fall between two steps, so the fog sees only their net result, which is none.
  WorldDataHelper::SetFog(8, 8, true, FogLayer::Army, false);
  Step();
  EXPECT_TRUE(fog->LiveEffects().empty());
  Step(40);  // past the restore delay
  EXPECT_EQ(Shown(32, 32), 255);
  EXPECT_EQ(Shown(35, 35), 255);
}

TEST_F(WorldFogTest, ARestoreShowsItsEffectFirstAndTheFogHalfASecondLater) {
  Build();
  // The chunk is cleared before the fog exists, so the first mask already has the hole and no
  // dissolve effect mixes with the counts below.
  WorldDataHelper::SetFog(8, 8, false, FogLayer::Army, true);
  MakeFog();
  Step();
  ASSERT_EQ(Shown(32, 32), 0);
  // Cell 36 belongs to the neighbouring chunk (9, 8), which shows that the hole ends at the
  // chunk's edge.
  ASSERT_EQ(Shown(36, 32), 255);

  WorldDataHelper::SetFog(8, 8, true, FogLayer::Army, false);
  Step();
  EXPECT_EQ(EffectsOf("fx/restore.prefab"), 1u);
  EXPECT_EQ(Shown(32, 32), 0);
  Step(27);  // 28 frames: 0.467 s
  EXPECT_EQ(Shown(32, 32), 0);
  // Now 32 frames have passed, 0.533 s, just beyond the half second.
  Step(4);
  EXPECT_EQ(Shown(32, 32), 255);
  Step(2);
  EXPECT_TRUE(fog->LiveEffects().empty());  // released after its lifetime

  // A dissolve: the mask and the effect in the same late frame.
  WorldDataHelper::SetFog(8, 8, false, FogLayer::Clear, false);
  Step();
  EXPECT_EQ(Shown(32, 32), 0);
  EXPECT_EQ(EffectsOf("fx/dissolve.prefab"), 1u);

  // Out of view: the mask changes, no effect.
  WorldDataHelper::SetFog(0, 0, false, FogLayer::Clear, false);
  Step();
  EXPECT_EQ(Shown(0, 0), 0);
  // The one effect counted is still that of chunk (8, 8).
  EXPECT_EQ(EffectsOf("fx/dissolve.prefab"), 1u);
}

TEST_F(WorldFogTest, ADestroyedFogCancelsItsDelayedCalls) {
  Build();
  MakeFog();
  Step();
  WorldDataHelper::SetFog(8, 8, false, FogLayer::Army, false);
  Step();
  WorldDataHelper::SetFog(8, 8, true, FogLayer::Army, false);
  Step();
  // Makes sure a delayed call is pending; otherwise the zero after the destruction would prove
  // nothing.
  ASSERT_GT(engine::TweenPackage::RunningCount(), 0);
  engine::Object::Destroy(fog->gameObject());
  Step();
  EXPECT_EQ(engine::TweenPackage::RunningCount(), 0);
  // Runs on past the restore delay, when a call that had survived would reach the destroyed fog.
  Step(40);
}

TEST_F(WorldFogTest, TheChunkRangeOfAnArmy) {
  // Half the width goes to each side: 90 to 110 is 22.5 to 27.5 chunks, rounded outwards to 22 and
  // 28.
  const auto r = WorldFogArmy::RangeOf(100.0f, 100.0f, 20.0f, 4);
  EXPECT_EQ(r, (WorldFogArmy::ChunkRange{22, 22, 28, 28}));
  // The span -1 to 3 is -0.25 to 0.75 chunks. The lower end rounds down to -1, not towards zero,
  // and the range is not cut at the map's edge.
  EXPECT_EQ(WorldFogArmy::RangeOf(1.0f, 1.0f, 4.0f, 4), (WorldFogArmy::ChunkRange{-1, -1, 1, 1}));
}

TEST_F(WorldFogTest, ArmiesShareTheirChunksAndWorkOnlyWhenTheirRangeChanges) {
  Build();
  auto army = [this](const char* name) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(scene.mapRoot->transform(), false);
    go->transform()->SetLocalPosition(engine::Vector3(33.0f, 0.0f, 33.0f));
    auto* a = go->AddComponent<WorldFogArmy>();
    a->SetWidth(4.0f);
    return a;
  };
  WorldFogArmy* a = army("A");
  WorldFogArmy* b = army("B");
  Step();
  // At 33 with width 4 the army spans 31 to 35, or 7.75 to 8.75 chunks. That gives the range 7 to
  // 9 with the upper end excluded, so chunks 7 and 8 on each axis, stored as x + z * 16.
  EXPECT_EQ(a->Held(), (std::set<int32_t>{7 + 7 * 16, 8 + 7 * 16, 7 + 8 * 16, 8 + 8 * 16}));
  EXPECT_FALSE(WorldDataHelper::HasFog(32, 32));
  const int before = events;
  Step(3);
  // The span is now 31.5 to 35.5, or 7.875 to 8.875 chunks, which rounds to 7 and 9 as before.
  a->transform()->SetLocalPosition(engine::Vector3(33.5f, 0.0f, 33.0f));  // the same range
  Step();
  EXPECT_EQ(events, before);

  // The first to leave keeps the chunks clear; the second brings the fog back.
  a->transform()->SetLocalPosition(engine::Vector3(10.0f, 0.0f, 10.0f));
  Step();
  EXPECT_FALSE(WorldDataHelper::HasFog(32, 32));
  // Deactivating gives up the held chunks at once: the fog is back below without a step in
  // between.
  b->gameObject()->SetActive(false);
  EXPECT_TRUE(WorldDataHelper::HasFog(32, 32));
  EXPECT_TRUE(b->Held().empty());

  // Enabled again where it stood: it clears its range at once.
  b->gameObject()->SetActive(true);
  Step();
  EXPECT_FALSE(WorldDataHelper::HasFog(32, 32));
}

}  // namespace
