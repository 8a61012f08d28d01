// The sprite animation module and its two renderers, on the draw recorder:
// blocks per material of at most 1000, swap-removal, hidden sprites, the
// mirroring rotation, colours, sprites that outlive a mode switch, and
// callbacks that change or remove sprites during the update pass.
#include "fx/sprite/RenderAnimModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "boot/ModuleManager.h"
#include "core/ConstDefine.h"
#include "core/CoreFixture.h"
#include "engine/Graphics.h"
#include "engine/Matrix4x4.h"
#include "fx/sprite/SpriteBlock.h"
#include "fx/sprite/SpriteData.h"
#include "fx/sprite/SpriteTestSupport.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector3;
using engine::Vector4;

class RenderAnimModuleTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ModuleManager::Instance().Add<RenderAnimModule>(true);
    module = RenderAnimModule::Instance();
    mesh = new engine::Mesh("Quad");
    matA = engine::Material::Create("crowdA", nullptr);
    matB = engine::Material::Create("crowdB", nullptr);
    figureA = sprite_test::MakeFigure("soldier", 16, matA);
    sprite_test::AddAnim(*figureA, "walk", 1.0f, true, 2, 4, true);
    figureB = sprite_test::MakeFigure("horse", 16, matB);
    sprite_test::AddAnim(*figureB, "walk", 1.0f, true, 2, 4);
    auto config = std::make_shared<SpriteAnimConfig>();
    config->Add(figureA);
    config->Add(figureB);
    module->InitData(config, mesh, true);
  }
  void TearDown() override {
    module->Clean();
    engine::Object::DestroyImmediate(mesh);
    CoreTest::TearDown();
  }

  std::shared_ptr<AnimSprite> Add(const std::shared_ptr<SpriteAnimData>& figure, bool play = true) {
    auto anim = module->AddSprite(figure);
    if (play) anim->Play("walk", true);
    return anim;
  }
  const std::vector<engine::InstancedDraw>& Frame(float dt = 0.1f) {
    engine::Graphics::BeginFrame();
    module->Update(dt);
    return engine::Graphics::InstancedDraws();
  }
  SpriteData& Data(int block) {
    return static_cast<SpriteData&>(*module->spriteInstRender.blocks[static_cast<size_t>(block)]->data);
  }

  RenderAnimModule* module = nullptr;
  engine::Mesh* mesh = nullptr;
  engine::Material* matA = nullptr;
  engine::Material* matB = nullptr;
  std::shared_ptr<SpriteAnimData> figureA, figureB;
};

TEST_F(RenderAnimModuleTest, BlocksHoldAThousandSpritesOfOneMaterial) {
  module->Init();
  EXPECT_TRUE(module->IsInit()) << "ready once initialised";
  std::vector<std::shared_ptr<AnimSprite>> sprites;
  for (int i = 0; i < 1001; ++i) sprites.push_back(Add(figureA));
  auto horse = Add(figureB);
  auto& blocks = module->spriteInstRender.blocks;
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0]->data->Count, 1000);
  EXPECT_EQ(blocks[1]->data->Count, 1);
  EXPECT_EQ(blocks[2]->material.Get(), matB);
  EXPECT_EQ(sprites[1000]->RenderIndex(), 0);

  const auto& draws = Frame();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].count, 1000);
  EXPECT_EQ(draws[1].count, 1);
  EXPECT_EQ(draws[0].mesh.Get(), mesh);
  EXPECT_EQ(draws[0].castShadows, engine::ShadowCastingMode::Off);
  EXPECT_FALSE(draws[0].receiveShadows);
  // Whole arrays go to the property block.
  EXPECT_EQ(draws[1].properties.GetFloatArray("_Index").size(), 1000u);
  EXPECT_EQ(draws[1].properties.GetVectorArray("_Position").size(), 1000u);
  EXPECT_EQ(draws[1].properties.GetVectorArray("_Color").size(), 1000u);

  // A removal from the full block makes room there for the next sprite.
  module->RemoveSprite(sprites[10].get());
  auto next = Add(figureA);
  EXPECT_EQ(next->renderData(), blocks[0]->data.get());
  EXPECT_EQ(blocks[0]->data->Count, 1000);

  // The last sprite of a block leaves it empty and undrawn.
  module->RemoveSprite(sprites[1000].get());
  EXPECT_EQ(blocks[1]->data->Count, 0);
  EXPECT_EQ(Frame().size(), 2u);
  EXPECT_EQ(module->spriteList.size(), 1001u);
}

TEST_F(RenderAnimModuleTest, RemovingAMiddleSpriteMovesTheLastIntoItsSlot) {
  auto a = Add(figureA), b = Add(figureA), c = Add(figureA);
  c->SetPosition(7, 8, 9);
  Frame();
  module->RemoveSprite(b.get());
  EXPECT_EQ(c->RenderIndex(), 1);
  EXPECT_EQ(Data(0).anims[1], c.get());
  EXPECT_EQ(Data(0).mMatrixs[1].GetColumn(3), Vector4(7, 8, 9, 1)) << "the moved sprite's slot is rewritten";
  // The removed sprite forgets the block: turning it later leaves c alone.
  EXPECT_EQ(b->renderData(), nullptr);
  EXPECT_EQ(b->RenderIndex(), -1);
  b->SetPosition(100, 100, 100);
  b->Update(0.1f);
  b->SetAngle(180.0f);
  EXPECT_EQ(Data(0).mMatrixs[1].GetColumn(3), Vector4(7, 8, 9, 1));
}

TEST_F(RenderAnimModuleTest, HiddenSpritesKeepTheirSlotAndAreNotDrawn) {
  auto a = Add(figureA), b = Add(figureA), c = Add(figureA);
  a->SetPosition(1, 0, 0);
  b->SetPosition(2, 0, 0);
  c->SetPosition(3, 0, 0);
  b->SetVisible(false);
  const auto& draws = Frame();
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_EQ(draws[0].count, 2);
  EXPECT_EQ(draws[0].matrices[0].GetColumn(3).x, 1.0f);
  EXPECT_EQ(draws[0].matrices[1].GetColumn(3).x, 3.0f) << "visible sprites are packed to the front";
  EXPECT_EQ(b->RenderIndex(), 1);
  b->SetVisible(true);
  EXPECT_EQ(Frame()[0].count, 3);
}

TEST_F(RenderAnimModuleTest, MirroredClipsDrawUnrotatedAndColoursGoEveryFrame) {
  auto plain = Add(figureA);
  auto mirrored = Add(figureA);
  mirrored->SetAngle(180.0f);  // direction 1 of the soldier is mirrored
  ASSERT_TRUE(mirrored->isMirror);
  plain->SetScale(2.0f, 3.0f, 1.0f);
  plain->SetColor(engine::Color(1, 0, 0, 1));
  const auto& draws = Frame(0.3f);
  ASSERT_EQ(draws[0].count, 2);
  const engine::Matrix4x4 back =
      engine::Matrix4x4::TRS(plain->Position, ConstDefine::Back(), plain->Scale);
  const engine::Matrix4x4 forward =
      engine::Matrix4x4::TRS(mirrored->Position, ConstDefine::Forward(), mirrored->Scale);
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      EXPECT_NEAR(draws[0].matrices[0](r, c), back(r, c), 1e-5f);
      EXPECT_NEAR(draws[0].matrices[1](r, c), forward(r, c), 1e-5f);
    }
  }
  EXPECT_EQ(draws[0].properties.GetVectorArray("_Color")[0], Vector4(1, 0, 0, 1));
  // Frame 1 of the first clip: uv (1, 0, 1, 1), page 1.
  EXPECT_EQ(draws[0].properties.GetVectorArray("_Position")[0], Vector4(1, 0, 1, 1));
  EXPECT_EQ(draws[0].properties.GetFloatArray("_Index")[0], 1.0f);
  EXPECT_TRUE(plain->isColorDirty()) << "the instanced path ignores the flag";
  plain->SetColor(engine::Color(0, 1, 0, 1));
  EXPECT_EQ(Frame()[0].properties.GetVectorArray("_Color")[0], Vector4(0, 1, 0, 1));
}

TEST_F(RenderAnimModuleTest, TheFallbackRendererFollowsEachSprite) {
  module->enableInstance = false;
  auto anim = Add(figureA);
  ASSERT_EQ(module->spriteMeshRender.spriteList.size(), 1u);
  SpriteRend& rend = *module->spriteMeshRender.spriteList[0];
  engine::SpriteRenderer* renderer = rend.mRender.Get();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(rend.mGo->Name(), "soldier");
  anim->SetPosition(4, 5, 6);
  anim->SetColor(engine::Color(0, 0, 1, 1));
  Frame();
  EXPECT_TRUE(Frame().empty()) << "nothing is drawn instanced";
  EXPECT_EQ(rend.mTran->Position(), Vector3(4, 5, 6));
  EXPECT_EQ(renderer->color(), engine::Color(0, 0, 1, 1));
  EXPECT_FALSE(anim->isColorDirty());
  // Once: a colour set on the renderer is left alone until the sprite's changes.
  renderer->SetColor(engine::Color::White());
  Frame();
  EXPECT_EQ(renderer->color(), engine::Color::White());

  anim->SetAngle(180.0f);
  Frame();
  EXPECT_TRUE(renderer->flipX());
  anim->SetVisible(false);
  EXPECT_FALSE(renderer->enabled());
  anim->SetLayer(6);
  EXPECT_EQ(rend.mGo->layer(), 6);

  const engine::Ref<engine::GameObject> go = rend.mGo;
  module->RemoveSprite(anim.get());
  EXPECT_TRUE(module->spriteMeshRender.spriteList.empty());
  EXPECT_FALSE(go.Get()) << "its object is destroyed at once";
}

TEST_F(RenderAnimModuleTest, ASpriteIsRemovedFromTheRendererHoldingItAfterAModeSwitch) {
  auto inst = Add(figureA);
  module->enableInstance = false;
  auto fallback = Add(figureA);
  module->RemoveSprite(inst.get());
  EXPECT_EQ(Data(0).Count, 0);
  EXPECT_EQ(module->spriteMeshRender.spriteList.size(), 1u);
  module->enableInstance = true;
  module->RemoveSprite(fallback.get());
  EXPECT_TRUE(module->spriteMeshRender.spriteList.empty());
  EXPECT_TRUE(module->spriteList.empty());
  EXPECT_TRUE(Frame().empty());
}

TEST_F(RenderAnimModuleTest, CleanStartsOverFromEmptyLists) {
  auto kept = Add(figureA);
  module->enableInstance = false;
  Add(figureB);
  module->Clean();
  EXPECT_TRUE(module->spriteList.empty());
  EXPECT_TRUE(module->spriteInstRender.blocks.empty());
  EXPECT_TRUE(module->spriteMeshRender.spriteList.empty());
  EXPECT_EQ(kept->renderData(), nullptr) << "a kept sprite no longer points into a gone block";
  kept->SetAngle(90.0f);
  module->enableInstance = true;
  auto fresh = Add(figureA);
  EXPECT_EQ(fresh->RenderIndex(), 0);
  EXPECT_EQ(Frame().size(), 1u);
}

TEST_F(RenderAnimModuleTest, ChangesACallbackMakesToAnUpdatedSpriteAreDrawnThatFrame) {
  auto a = Add(figureA), b = Add(figureA), c = Add(figureA);
  // b runs after a was updated: what it changes on a and c reaches the draw.
  b->SetPlayUpdate([&](const std::string&, float) {
    a->SetColor(engine::Color(1, 0, 0, 1));
    a->SetScale(2.0f, 3.0f, 1.0f);
    c->SetVisible(false);
  });
  const auto& draws = Frame();
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_EQ(draws[0].count, 2) << "c was hidden during the pass";
  EXPECT_EQ(draws[0].properties.GetVectorArray("_Color")[0], Vector4(1, 0, 0, 1));
  const engine::Matrix4x4 scaled = engine::Matrix4x4::TRS(a->Position, ConstDefine::Back(), Vector3(2, 3, 1));
  for (int col = 0; col < 4; ++col) {
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(draws[0].matrices[0](r, col), scaled(r, col), 1e-5f);
  }
  // Without callbacks the slots written during the pass are what is drawn.
  b->SetPlayUpdate(nullptr);
  c->SetVisible(true);
  c->SetPosition(3, 0, 0);
  Frame();
  const auto& next = Frame();
  ASSERT_EQ(next[0].count, 3);
  EXPECT_EQ(next[0].matrices[2].GetColumn(3).x, 3.0f);
  EXPECT_EQ(next[0].properties.GetVectorArray("_Position")[2], Vector4(static_cast<float>(c->AnimIndex()), 0, 1, 1));
}

TEST_F(RenderAnimModuleTest, ACallbackMayRemoveTheSpriteItRunsForOrCleanTheModule) {
  auto anim = Add(figureA);
  auto other = Add(figureA);
  Frame();
  const std::weak_ptr<AnimSprite> weak = anim;
  bool aliveInCallback = false;
  anim->SetPlayUpdate([&, raw = anim.get()](const std::string&, float) {
    module->RemoveSprite(raw);
    aliveInCallback = !weak.expired();
  });
  anim.reset();  // the script let go: the module held the last reference
  const auto& draws = Frame();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].count, 1);
  EXPECT_TRUE(aliveInCallback) << "kept until the pass ends";
  EXPECT_TRUE(weak.expired()) << "released after it";
  EXPECT_EQ(module->spriteList.size(), 1u);

  const std::weak_ptr<AnimSprite> weakOther = other;
  other->SetPlayUpdate([&](const std::string&, float) { module->Clean(); });
  other.reset();
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(weakOther.expired());
  EXPECT_TRUE(module->spriteList.empty());
}

}  // namespace
