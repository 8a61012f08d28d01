// Sprite-frame animations shown through an extended image: Init takes the
// key's data from the render-animation module; frames, offsets, mirroring
// and visibility follow the animation.
#include "fx/sprite/ImageSprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "boot/ModuleManager.h"
#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ui/RectTransform.h"
#include "fx/sprite/RenderAnimModule.h"
#include "ui/ImageEx.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

class ImageSpriteTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ModuleManager::Instance().Add<RenderAnimModule>(true);
    auto data = std::make_shared<SpriteAnimData>();
    data->key = "hero";
    data->material = engine::Material::Create("skin", nullptr);
    data->skin.key = "hero";
    for (int i = 0; i < 4; ++i) {
      SpriteAnimData::SpriteInfo info;
      info.index = i;
      info.uv = Vector4(static_cast<float>(i), 0, 1, 1);
      info.pos = Vector2(0.5f, -0.25f);
      data->skin.sprites.push_back(info);
    }
    data->AddItem("walk", 1.0f, true)->clips.push_back({false, 0, 3, 4});
    data->AddItem("mirror", 1.0f, true)->clips.push_back({true, 0, 3, 4});
    auto config = std::make_shared<SpriteAnimConfig>();
    config->Add(data);
    RenderAnimModule::Instance()->InitData(config, nullptr, false);
  }

  ImageSprite* NewSprite(float width) {
    engine::GameObject* go =
        engine::GameObject::Create("Sprite", nullptr, std::make_unique<engine::RectTransform>(), true);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetSizeDelta(Vector2(width, 100));
    rt->SetAnchoredPosition(Vector2(10, 20));
    go->AddComponent<ImageEx>();
    return go->AddComponent<ImageSprite>();
  }
};

TEST_F(ImageSpriteTest, NothingHappensBeforeInitAndForwardsRefuse) {
  ImageSprite* sprite = NewSprite(100);
  Step(3);
  EXPECT_FALSE(sprite->mIsInit);
  EXPECT_EQ(sprite->mImage->sprite(), nullptr);
  EXPECT_EQ(static_cast<engine::RectTransform*>(sprite->transform())->anchoredPosition(), Vector2(10, 20));
  EXPECT_THROW(sprite->Play("walk", true), std::runtime_error);
  EXPECT_THROW(sprite->UpdateColor(), std::runtime_error);
  EXPECT_THROW(sprite->Init(nullptr, "nobody", ""), std::runtime_error);
  EXPECT_TRUE(RenderAnimModule::Instance()->ExistSprite("hero"));
  EXPECT_FALSE(RenderAnimModule::Instance()->ExistSprite("nobody"));
}

TEST_F(ImageSpriteTest, FramesOffsetsAndMirroringFollowTheAnimation) {
  for (float width : {100.0f, 200.0f}) {
    ImageSprite* sprite = NewSprite(width);
    Step();
    auto* mat = engine::Material::Create("mine", nullptr);
    sprite->Init(mat, "hero", "unused");
    ASSERT_TRUE(sprite->mIsInit);
    EXPECT_NE(sprite->mMat.Get(), mat);  // a copy
    EXPECT_EQ(sprite->mImage->material(), sprite->mMat.Get());
    sprite->Play("walk", true);
    Step();
    auto* rt = static_cast<engine::RectTransform*>(sprite->transform());
    const float k = width / 100.0f;
    EXPECT_NEAR(rt->anchoredPosition().x, 10 + 50 * k, 1e-4f) << width;
    EXPECT_NEAR(rt->anchoredPosition().y, 20 - 25 * k, 1e-4f) << width;
    EXPECT_EQ(sprite->mMat->GetVector("_Position"), Vector4(0, 0, 1, 1));

    // The same frame leaves "_Position" alone.
    sprite->mMat->SetVector("_Position", Vector4(9, 9, 9, 9));
    Step();
    EXPECT_EQ(sprite->animIndex, 0);
    EXPECT_EQ(sprite->mMat->GetVector("_Position"), Vector4(9, 9, 9, 9));
    Step(15);  // a quarter of a second on: the next frame
    EXPECT_EQ(sprite->animIndex, 1);
    EXPECT_EQ(sprite->mMat->GetVector("_Position"), Vector4(1, 0, 1, 1));

    // Position applies from the next frame.
    sprite->SetPosition(Vector3(-5, -5, 0));
    EXPECT_NEAR(rt->anchoredPosition().x, 10 + 50 * k, 1e-4f);
    Step();
    EXPECT_NEAR(rt->anchoredPosition().x, -5 + 50 * k, 1e-4f);

    sprite->Play("mirror", true);
    Step();
    EXPECT_TRUE(sprite->isMirror);
    EXPECT_NEAR(rt->anchoredPosition().x, -5 - 50 * k, 1e-4f);
  }
}

TEST_F(ImageSpriteTest, VisibilityAndLayerChangesReachTheObject) {
  ImageSprite* sprite = NewSprite(100);
  Step();
  sprite->Init(nullptr, "hero", "");
  sprite->mAnim->SetVisible(false);
  EXPECT_FALSE(sprite->mImage->enabled());
  sprite->mImage->SetEnabled(true);
  sprite->mAnim->SetVisible(false);  // no change: no call
  EXPECT_TRUE(sprite->mImage->enabled());
  sprite->mAnim->SetLayer(5);
  EXPECT_EQ(sprite->gameObject()->layer(), 5);
  EXPECT_EQ(sprite->AnimName(), "");
}

// A play callback may destroy the image sprite's object at once, its
// animation with it, from inside the frame's update or a play forwarded to
// the animation: what runs on stops quietly.
TEST_F(ImageSpriteTest, APlayCallbackMayDestroyTheSpritesObject) {
  enum class Callback { Play, End, Update };
  const std::string tag = "a tag too long to be kept inside the string itself";
  for (Callback callback : {Callback::Play, Callback::End, Callback::Update}) {
    SCOPED_TRACE(static_cast<int>(callback));
    ImageSprite* sprite = NewSprite(100);
    Step();
    sprite->Init(nullptr, "hero", "");
    const engine::Ref<engine::GameObject> ref(sprite->gameObject());
    std::vector<std::string> heard;
    PlayEvent destroying = [&heard, ref, tag](const std::string& name, float) {
      engine::Object::DestroyImmediate(ref.Get());
      heard.push_back(name + " " + tag);
    };
    if (callback == Callback::Play) sprite->mAnim->SetOnPlay(destroying);
    if (callback == Callback::End) sprite->mAnim->SetPlayEnd(destroying);
    if (callback == Callback::Update) sprite->mAnim->SetPlayUpdate(destroying);
    sprite->Play("walk", true);
    if (ref) Step(1, 1.25f);
    EXPECT_EQ(heard, std::vector<std::string>{"walk " + tag});
    EXPECT_EQ(ref.Get(), nullptr);
    Step();
  }
}

}  // namespace
