// Sprite setters on their own: without the atlas module's hooks every call
// does nothing; the target kinds and their order; the one atlas reference a
// setter holds, handed back when it shows another sprite or is destroyed
// (seen through hooks that record their calls).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/SpriteSetter.h"
#include "assets/SpriteSetterHelper.h"
#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ImageEx.h"

namespace {

using namespace Lumora::GameFramework;

class SpriteSetterTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    texture = engine::Texture2D::Create(4, 4, engine::TextureFormat::RGBA32, "tex");
    spriteA = engine::Sprite::Create(texture, engine::Rect(0, 0, 2, 2), engine::Vector2(0.5f, 0.5f));
    spriteB = engine::Sprite::Create(texture, engine::Rect(2, 2, 2, 2), engine::Vector2(0.5f, 0.5f));
  }
  // Hooks that record: discarded atlases (empty names left out, as the
  // module ignores them), cancelled waits and requested names.
  void RecordingHooks() {
    SpriteSetterHelper::onDiscardAtlas = [this](const std::string& atlas) {
      if (!atlas.empty()) discarded.push_back(atlas);
    };
    SpriteSetterHelper::onCancelWaitDownload = [this](ISpriteSetter* target) { cancelled.push_back(target); };
    SpriteSetterHelper::onSetSpriteName = [this](ISpriteSetter* target, const std::string& name) {
      requested.push_back(name);
      requesters.push_back(target);
    };
  }

  engine::Texture2D* texture = nullptr;
  engine::Sprite* spriteA = nullptr;
  engine::Sprite* spriteB = nullptr;
  std::vector<std::string> discarded;
  std::vector<ISpriteSetter*> cancelled;
  std::vector<std::string> requested;
  std::vector<ISpriteSetter*> requesters;
};

TEST_F(SpriteSetterTest, WithoutTheAtlasModuleEveryCallDoesNothing) {
  auto* go = engine::GameObject::Create("s");
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  auto* setter = go->AddComponent<SpriteSetter>();
  setter->SetSpriteName("icon");
  EXPECT_EQ(renderer->sprite(), nullptr);
  SpriteSetterHelper::DiscardAtlas("atlas");
  SpriteSetterHelper::CancelWaitDownload(setter);
  EXPECT_EQ(SpriteSetterHelper::GetDefaultTexture(nullptr), nullptr);
  // A pending name is still taken and re-issued to the setter itself.
  setter->SetSpriteNameForDownload("later");
  EXPECT_TRUE(SpriteSetterHelper::CheckDownloadInAwake(setter));
  EXPECT_EQ(setter->SpriteNameForDownload(), "");
  EXPECT_FALSE(SpriteSetterHelper::CheckDownloadInAwake(setter));
  EXPECT_FALSE(SpriteSetterHelper::CheckDownloadInAwake(nullptr));
  engine::Object::DestroyImmediate(go);

  auto* imageGo = engine::GameObject::Create("img", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* image = imageGo->AddComponent<ImageEx>();
  image->SetSpriteName("icon");
  EXPECT_EQ(image->sprite(), nullptr);
  EXPECT_NE(image->mainTexture(), nullptr) << "the engine's white texture";
}

TEST_F(SpriteSetterTest, TheSpriteRendererComesBeforeTheImageAndNoTargetMeansNoRequest) {
  RecordingHooks();
  auto* both = engine::GameObject::Create("both", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* image = both->AddComponent<engine::Image>();
  auto* renderer = both->AddComponent<engine::SpriteRenderer>();
  auto* onBoth = both->AddComponent<SpriteSetter>();
  ASSERT_TRUE(onBoth->FindTarget());
  EXPECT_EQ(onBoth->Target.Get(), renderer);
  onBoth->SetSprite(spriteA, "a");
  EXPECT_EQ(renderer->sprite(), spriteA);
  EXPECT_EQ(image->sprite(), nullptr);

  auto* imageOnly = engine::GameObject::Create("image", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* onlyImage = imageOnly->AddComponent<engine::Image>();
  auto* onImage = imageOnly->AddComponent<SpriteSetter>();
  onImage->SetSpriteName("x");
  EXPECT_EQ(onImage->Target.Get(), onlyImage);
  onImage->SetSprite(spriteB, "b");
  EXPECT_EQ(onlyImage->sprite(), spriteB);

  auto* bare = engine::GameObject::Create("bare")->AddComponent<SpriteSetter>();
  bare->SetSpriteName("y");
  EXPECT_FALSE(bare->FindTarget());
  EXPECT_EQ(requested, std::vector<std::string>{"x"}) << "no target, no request";
  // Without a target the atlas is still held and given back.
  bare->SetSprite(spriteA, "c");
  EXPECT_EQ(bare->AtlasName(), "c");
}

TEST_F(SpriteSetterTest, ASetterGivesBackTheAtlasItHeldOnceWhenItShowsAnotherOrGoes) {
  RecordingHooks();
  auto* go = engine::GameObject::Create("s");
  go->AddComponent<engine::SpriteRenderer>();
  auto* setter = go->AddComponent<SpriteSetter>();
  setter->SetSprite(spriteA, "A");
  EXPECT_TRUE(discarded.empty());
  setter->SetSprite(spriteB, "B");
  EXPECT_EQ(discarded, std::vector<std::string>{"A"});
  engine::Object::DestroyImmediate(go);
  EXPECT_EQ(discarded, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(cancelled, std::vector<ISpriteSetter*>{setter});

  // The image control follows the same rules; the same sprite again is not set anew.
  discarded.clear();
  cancelled.clear();
  auto* imageGo = engine::GameObject::Create("img", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* image = imageGo->AddComponent<ImageEx>();
  image->SetSprite(spriteA, "A");
  image->SetSprite(spriteA, "A2");
  EXPECT_EQ(image->sprite(), spriteA);
  EXPECT_EQ(discarded, std::vector<std::string>{"A"});
  image->SetSprite(static_cast<engine::Sprite*>(nullptr));  // a plain sprite change drops the atlas too
  EXPECT_EQ(discarded, (std::vector<std::string>{"A", "A2"}));
  image->SetSprite(spriteB, "B");
  std::string self, parent;
  image->GetName(self, parent);
  EXPECT_EQ(self, "img");
  EXPECT_EQ(parent, "");
  engine::Object::DestroyImmediate(imageGo);
  EXPECT_EQ(discarded, (std::vector<std::string>{"A", "A2", "B"}));
  EXPECT_EQ(cancelled.size(), 1u);
}

}  // namespace
