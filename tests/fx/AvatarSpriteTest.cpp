// Sprite avatars: the facing rule, the strip and timing vectors written to
// the quad's property block with and without GPU simulation, the sprite
// double of the garden figures and its name resolution.
#include "fx/avatar/AvatarSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Shader.h"
#include "engine/render/MeshFilter.h"
#include "fx/avatar/AvatarAnimSprite.h"
#include "fx/avatar/AvatarRigUpdater.h"
#include "fx/sprite/SpriteTestSupport.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector4;

class AvatarSpriteTest : public testing_support::CoreTest {
 protected:
  // 8 directions; "walk" 2 s looping, "die" 1 s; odd directions mirrored.
  AvatarSpriteConfig* MakeConfig(int directions = 8) {
    AvatarSpriteConfig* config = AvatarSpriteConfig::Create("strips");
    config->Direction = directions;
    for (auto [name, duration, loop] : {std::tuple{"walk", 2.0f, true}, std::tuple{"die", 1.0f, false}}) {
      AvatarSpriteConfig::ClipConfig clip;
      clip.name = name;
      clip.loop = loop;
      for (int d = 0; d < directions; ++d) {
        clip.configs.push_back({duration, static_cast<float>(d) * 0.125f, 0.125f, d % 2 == 1});
      }
      config->clips.push_back(clip);
    }
    return config;
  }

  AvatarSprite* MakeAvatar(AvatarSpriteConfig* config, bool gpu, std::string defaultAnim = {}) {
    engine::GameObject* go = engine::GameObject::Create("Quad");
    go->SetActive(false);
    renderer = go->AddComponent<engine::MeshRenderer>();
    auto* avatar = go->AddComponent<AvatarSprite>();
    avatar->Config = config;
    avatar->Target = renderer;
    avatar->GpuSimulation = gpu;
    avatar->DefaultAnimName = std::move(defaultAnim);
    go->SetActive(true);
    return avatar;
  }

  Vector4 Block(const char* name) {
    engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    return block.GetVector(name);
  }

  engine::MeshRenderer* renderer = nullptr;
};

TEST_F(AvatarSpriteTest, AnglesPickDirections) {
  AvatarSpriteConfig* config = MakeConfig();
  for (auto [angle, direction] : {std::pair{0.0f, 4}, std::pair{90.0f, 6}, std::pair{180.0f, 0},
                                  std::pair{359.0f, 4}, std::pair{-90.0f, 2}, std::pair{720.0f, 4}}) {
    EXPECT_EQ(config->DirectionOf(angle), direction) << angle;
  }
  config->Direction = 0;
  EXPECT_EQ(config->DirectionOf(90.0f), 0) << "no directions: no division";
}

TEST_F(AvatarSpriteTest, TheDirectionsStripGoesToOffset) {
  AvatarSprite* avatar = MakeAvatar(MakeConfig(), false);
  avatar->Play("walk", 0.0f);
  avatar->SetAngle(180);  // direction 0
  EXPECT_EQ(Block("_Offset"), Vector4(0, 0, 0, 0));
  avatar->SetAngle(-90);  // direction 2
  EXPECT_EQ(avatar->Direction(), 2);
  EXPECT_EQ(Block("_Offset").x, 0.25f);
  avatar->SetDirection(3);
  EXPECT_EQ(Block("_Offset").z, -1.0f) << "mirrored";
  avatar->SetDirection(12);  // beyond the clip: the previous entry stays
  EXPECT_EQ(Block("_Offset").x, 0.375f);
  EXPECT_FLOAT_EQ(avatar->GetAnimationTime("walk"), 2.0f);
  EXPECT_FLOAT_EQ(avatar->GetAnimationTime("none"), 0.0f);
}

TEST_F(AvatarSpriteTest, GpuSimulationWritesTheStartOnTheShaderClock) {
  AvatarSprite* avatar = MakeAvatar(MakeConfig(), true);
  Step();
  engine::Shader::SetGlobalVector("_Time", Vector4(0.5f, 10.0f, 20.0f, 30.0f));
  avatar->SetSpeed(1.5f);
  avatar->Play("walk", 0.25f);
  EXPECT_EQ(Block("_Frame"), Vector4(9.5f, 2.0f, 1.5f, 1.0f));
  EXPECT_EQ(Block("_Offset"), Vector4(0.0f, 0.125f, 0.0f, 0.0f));
  EXPECT_EQ(AvatarRigUpdater::Instance().TargetCount(), 0) << "the shader runs the clock";
  avatar->SetSpeed(3.0f);
  EXPECT_EQ(Block("_Frame").z, 3.0f);
}

TEST_F(AvatarSpriteTest, TheUpdaterAdvancesTheProgressAndAOneShotHandsOver) {
  AvatarSprite* avatar = MakeAvatar(MakeConfig(), false, "walk");
  Step();
  EXPECT_EQ(avatar->clip()->name, "walk") << "the default plays at the first frame";
  ASSERT_EQ(AvatarRigUpdater::Instance().TargetCount(), 1);
  AvatarRigUpdater::Instance().RemoveTarget(avatar);  // ticked by hand from here
  avatar->Play("die", 0.0f);
  avatar->Play("walk", 0.0f);
  avatar->OnUpdate(0.5f);
  EXPECT_FLOAT_EQ(Block("_Offset").y, 0.5f / 2.0f * 0.125f);
  EXPECT_EQ(Block("_Frame").w, 0.0f);
  avatar->OnUpdate(2.0f);  // wraps
  EXPECT_FLOAT_EQ(avatar->currentTime(), 0.5f);
  avatar->Play("die", 0.0f);
  avatar->OnUpdate(1.5f);
  EXPECT_EQ(avatar->clip()->name, "walk");
  // Without a default that plays, the one-shot holds its end.
  avatar->DefaultAnimName = "missing";
  avatar->Play("die", 0.0f);
  avatar->OnUpdate(1.5f);
  avatar->OnUpdate(1.5f);
  EXPECT_FALSE(avatar->playing());
  EXPECT_FLOAT_EQ(avatar->currentTime(), 1.0f);
  EXPECT_FLOAT_EQ(Block("_Offset").y, 0.125f);
  avatar->SetRatio(0.5f);
  EXPECT_FLOAT_EQ(Block("_Offset").y, 0.0625f);
}

class AvatarAnimSpriteTest : public testing_support::CoreTest {
 protected:
  AvatarAnimSprite* MakeFigure(std::string defaultAnim) {
    data = sprite_test::MakeFigure("gardener", 16, nullptr);
    sprite_test::AddAnim(*data, "idle", 1.0f, true, 8, 2, true);
    sprite_test::AddAnim(*data, "walk", 1.0f, true, 8, 2, true);
    engine::GameObject* root = engine::GameObject::Create("Root");
    engine::GameObject* go = engine::GameObject::Create("Far", root->transform());
    go->SetActive(false);
    go->AddComponent<engine::SpriteRenderer>();
    auto* figure = go->AddComponent<AvatarAnimSprite>();
    figure->config = data;
    figure->defaultAnim = std::move(defaultAnim);
    figure->animMap.push_back({"run", "walk"});
    figure->animMap.push_back({"dance", "tango"});
    go->SetActive(true);
    return figure;
  }
  std::shared_ptr<SpriteAnimData> data;
};

TEST_F(AvatarAnimSpriteTest, NamesResolveThroughTheMapTheDefaultOrTheFirst) {
  AvatarAnimSprite* figure = MakeFigure("walk");
  ASSERT_TRUE(figure->IsAnimReady());
  figure->Play("run", 0.3f);
  EXPECT_EQ(figure->anim()->AnimName(), "walk");
  figure->Play("idle", 0.0f);
  EXPECT_EQ(figure->anim()->AnimName(), "idle");
  figure->Play("jump", 0.0f);
  EXPECT_EQ(figure->anim()->AnimName(), "walk") << "unknown: the default";
  figure->Play("dance", 0.0f);  // mapped to a name the data lacks
  EXPECT_EQ(figure->anim()->AnimName(), "walk");
  figure->defaultAnim.clear();
  figure->Play("idle", 0.0f);
  figure->Play("jump", 0.0f);
  EXPECT_EQ(figure->ResolveName("jump"), "idle") << "no default: the first animation";
  EXPECT_TRUE(figure->anim()->isLoop);
  EXPECT_EQ(figure->GetAnimList(), (std::vector<std::string>{"idle", "walk"}));
}

TEST_F(AvatarAnimSpriteTest, TheRootsYawTurnsTheFigureAndPicksItsFacing) {
  AvatarAnimSprite* figure = MakeFigure("idle");
  figure->Play("idle", 0.0f);
  Step();
  figure->root->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
  Step();
  EXPECT_NEAR(figure->angle, 225.0f, 1e-3f);
  EXPECT_EQ(figure->direct, 5);
  EXPECT_TRUE(figure->render->flipX()) << "odd directions are mirrored";
  EXPECT_NEAR(figure->transform()->LocalEulerAngles().y, 270.0f, 1e-2f);
}

TEST_F(AvatarAnimSpriteTest, AFigureThatIsNotReadyIgnoresEverything) {
  engine::GameObject* go = engine::GameObject::Create("Empty");
  go->AddComponent<engine::SpriteRenderer>();
  auto* figure = go->AddComponent<AvatarAnimSprite>();
  figure->Play("idle", 0.0f);
  figure->SetSpeed(2.0f);
  EXPECT_FALSE(figure->IsAnimReady());
  EXPECT_EQ(figure->anim(), nullptr);
  EXPECT_TRUE(figure->GetAnimList().empty());
  EXPECT_EQ(figure->GetDuration("idle"), 0.0f);
  Step();
  figure->LogAnimIssue("Play", "idle");
  EXPECT_TRUE(m_log.Contains("[GardenAnim] AvatarAnimSprite.Play go=Empty, root=Empty, anim=idle, default=, "
                             "config=null, configKey=null, hasSkin=false, dataCount=-1, renderNull=false"));
}

}  // namespace
