// Level-of-detail avatars switched by the camera's zoom, and the world's
// castle and march figures.
#include "fx/avatar/LodAvatar.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "fx/avatar/AvatarWorldCastlePlayer.h"
#include "fx/avatar/AvatarWorldMarchPlayer.h"
#include "fx/avatar/LodAvatarManager.h"
#include "fx/sprite/SpriteTestSupport.h"

namespace {

using namespace Lumora::GameFramework;
using engine::GameObject;
using engine::Vector3;

class LodAvatarTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    manager = GameObject::Create("Lod")->AddComponent<LodAvatarManager>();
    manager->targetCamera = camera;
    manager->SwitchSize = 12.0f;
    data = sprite_test::MakeFigure("farmer", 8, nullptr);
    sprite_test::AddAnim(*data, "idle", 1.0f, true, 1, 2);
  }

  LodAvatar* MakeAvatar(LodAvatar::SwitchType type, bool withModel = true) {
    GameObject* go = GameObject::Create("Figure");
    go->SetActive(false);
    auto* lod = go->AddComponent<LodAvatar>();
    if (withModel) lod->model = GameObject::Create("Model", go->transform())->AddComponent<AvatarRig>();
    GameObject* far = GameObject::Create("Far", go->transform());
    // Authored showing the model.
    far->SetActive(false);
    auto* sprite = far->AddComponent<AvatarAnimSprite>();
    sprite->render = far->AddComponent<engine::SpriteRenderer>();
    sprite->config = data;
    lod->sprite = sprite;
    lod->switchType = type;
    lod->defaultAnimName = "idle";
    go->SetActive(true);
    return lod;
  }
  bool ModelShown(LodAvatar* a) { return a->model->gameObject()->activeSelf(); }
  bool SpriteShown(LodAvatar* a) { return a->sprite->gameObject()->activeSelf(); }
  void Zoom(float size) {
    camera->SetOrthographicSize(size);
    Step();
  }

  engine::Camera* camera = nullptr;
  LodAvatarManager* manager = nullptr;
  std::shared_ptr<SpriteAnimData> data;
};

TEST_F(LodAvatarTest, TheZoomSwitchesModelsAndSprites) {
  LodAvatar* normal = MakeAvatar(LodAvatar::SwitchType::Auto);
  LodAvatar* hideFar = MakeAvatar(LodAvatar::SwitchType::HideFar);
  LodAvatar* flat = MakeAvatar(LodAvatar::SwitchType::Always2D);
  Step();
  EXPECT_EQ(manager->itemCount(), 3u);
  EXPECT_TRUE(m_log.Contains("[GardenAnim] LodAvatar.Start go=Figure, root=Figure, source=default, anim=idle"));
  EXPECT_EQ(normal->currentAnimName, "idle");
  EXPECT_EQ(normal->sprite->anim()->AnimName(), "idle") << "plays reach both";

  Zoom(10.0f);
  EXPECT_TRUE(normal->Show3D());
  EXPECT_TRUE(ModelShown(normal));
  EXPECT_FALSE(SpriteShown(normal));
  EXPECT_FALSE(flat->Show3D()) << "Always2D keeps the sprite";
  EXPECT_TRUE(SpriteShown(flat));
  EXPECT_FALSE(ModelShown(flat));

  Zoom(12.5f);
  EXPECT_FALSE(ModelShown(normal));
  EXPECT_TRUE(SpriteShown(normal));
  EXPECT_FALSE(ModelShown(hideFar));
  EXPECT_FALSE(SpriteShown(hideFar)) << "HideFar shows nothing far away";

  Zoom(11.995f);
  EXPECT_TRUE(ModelShown(normal));
  Zoom(12.004f);
  EXPECT_TRUE(ModelShown(normal)) << "a change under 0.01 is ignored";
}

TEST_F(LodAvatarTest, AnAvatarWithOneRepresentationSwitchesOnlyWithHideIfNull) {
  LodAvatar* lone = MakeAvatar(LodAvatar::SwitchType::Auto, false);
  Step();
  EXPECT_EQ(lone->modelType(), LodAvatar::ModelType::Sprite);
  manager->Set3D(false);
  manager->Set3D(true);
  EXPECT_EQ(lone->modelType(), LodAvatar::ModelType::Sprite) << "never switches";
  lone->HideIfNull = true;
  lone->SetShow3D(true);
  EXPECT_EQ(lone->modelType(), LodAvatar::ModelType::Model);
  EXPECT_FALSE(SpriteShown(lone));
  engine::Object::DestroyImmediate(lone->gameObject());
  EXPECT_EQ(manager->itemCount(), 0u);
}

TEST_F(LodAvatarTest, AMarchFigureWalksAttacksAndWalksBack) {
  GameObject* go = GameObject::Create("March");
  go->transform()->SetPosition(Vector3(1, 0, 3));
  auto* march = go->AddComponent<AvatarWorldMarchPlayer>();
  Step();
  ASSERT_NE(march->animatorProxy.Get(), nullptr) << "the proxy is added when missing";
  march->Play();
  EXPECT_EQ(march->targetPoint, Vector3(1, 0, 5));
  const float dt = 0.1f;
  auto runUntil = [&](auto done, int limit) {
    int frames = 0;
    while (!done() && frames < limit) {
      Step(1, dt);
      ++frames;
    }
    return frames;
  };
  for (int lap = 0; lap < 2; ++lap) {
    const float goal = lap == 0 ? 5.0f : 3.0f;
    const int walk = runUntil([&] { return march->isAttack; }, 100);
    EXPECT_NEAR(go->transform()->Position().z, goal, 1e-4f) << lap;
    EXPECT_NEAR(walk * dt, 1.1f, 0.11f) << "2 units at 2 per second, then the attack starts";
    const int attack = runUntil([&] { return !march->isAttack; }, 100);
    EXPECT_NEAR(attack * dt, 5.0f, 0.11f);
    EXPECT_EQ(march->movingTowardsTarget, lap == 1);
  }
  march->ResetPosition();
  EXPECT_EQ(go->transform()->Position(), Vector3(1, 0, 3));
  Step(5, dt);
  EXPECT_EQ(go->transform()->Position(), Vector3(1, 0, 3)) << "stopped";
}

TEST_F(LodAvatarTest, CastleFiguresShareOnePhase) {
  auto* controller = engine::RuntimeAnimatorController::Create("castle");
  engine::AnimationClip idle("idle", 1.0f);
  idle.SetLoop(true);
  controller->AddClip(idle);
  std::vector<AnimatorProxy*> proxies;
  for (int i = 0; i < 3; ++i) {
    GameObject* go = GameObject::Create("Castle");
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    auto* proxy = go->AddComponent<AnimatorProxy>();
    proxy->animator = animator;
    go->AddComponent<AvatarWorldCastlePlayer>();
    proxies.push_back(proxy);
  }
  Step();
  AvatarWorldCastlePlayer::RandomPlayAll();
  const float phase = proxies[0]->NormalizeTime();
  for (AnimatorProxy* p : proxies) {
    EXPECT_EQ(p->animator->plays().back(), "idle");
    EXPECT_FLOAT_EQ(p->NormalizeTime(), phase);
  }
  AvatarWorldCastlePlayer::ResetIdleAll();
  EXPECT_FLOAT_EQ(proxies[2]->NormalizeTime(), 0.0f);
}

}  // namespace
