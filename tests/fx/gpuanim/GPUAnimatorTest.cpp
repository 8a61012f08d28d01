// The vertex-texture animator on its renderers' property blocks: creation,
// the values of each play and update, fades, clip ends, the controller's
// pauses and speeds, effect joints, rig mode and the errors.
#include "fx/gpuanim/GPUAnimator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Input.h"
#include "fx/gpuanim/GPUAnimPlayer.h"
#include "fx/gpuanim/GPUAnimTestSupport.h"

namespace {

using namespace gpuanim_test;
using engine::Matrix4x4;
using engine::Shader;
using engine::Vector3;
using engine::Vector4;

using GPUAnimatorTest = GPUAnimTest;

TEST_F(GPUAnimatorTest, AnimatorsOfOneAssetShareOneModelEntry) {
  Model a = Make("A");
  Model b = Make("B");
  GPUAnimatorMgr* mgr = GPUAnimatorMgr::instance();
  ASSERT_NE(mgr, nullptr);
  EXPECT_EQ(engine::GameObject::Find("GPUAnimatorMgr"), mgr->gameObject());
  EXPECT_EQ(mgr->animatorCount(), 2u);
  EXPECT_EQ(mgr->animConfigs().hash2PrefabConfig.size(), 1u);
  EXPECT_EQ(a.animator->prefabAnimConfig(), b.animator->prefabAnimConfig());
  EXPECT_EQ(a.animator->configHash(), asset->InstanceId());
  engine::Object::DestroyImmediate(a.root);
  EXPECT_EQ(mgr->animatorCount(), 1u);
  EXPECT_EQ(mgr->animConfigs().hash2PrefabConfig.size(), 1u) << "the model entry stays";
}

TEST_F(GPUAnimatorTest, CreationShowsTheFirstClipAndPlaysWriteTheirValues) {
  Shader::DisableKeyword("ANIM_IS_PLAYING");
  Model m = Make();
  EXPECT_EQ(m.animator->CurAnimName, "idle");
  EXPECT_FALSE(m.animator->updater()->IsPlaying()) << "PlayOnce stops at the first frame";
  EXPECT_TRUE(Shader::IsKeywordEnabled("ANIM_IS_PLAYING"));
  EXPECT_EQ(m.body->sharedMaterial(), vert);
  EXPECT_EQ(BlockFloat(m.body, "_OffsetX"), 0.25f);
  EXPECT_EQ(BlockFloat(m.body, "_PreOffsetX"), 0.25f) << "the first play has no previous region";
  EXPECT_EQ(BlockFloat(m.body, "_TexArrayIdx"), 1.0f);
  EXPECT_EQ(m.body->propertyBlock().GetVector("_PosRange"), Vector4(-1, 2, 0, 0));
  EXPECT_EQ(BlockFloat(m.body, "_AnimY"), 0.0f);

  m.animator->Play("run", 0, FadeTimeType::Time);
  EXPECT_EQ(BlockFloat(m.body, "_OffsetX"), 0.5f);
  EXPECT_EQ(BlockFloat(m.body, "_PreOffsetX"), 0.25f);
  EXPECT_EQ(BlockFloat(m.body, "_TexArrayIdx"), 2.0f);
  EXPECT_EQ(BlockFloat(m.body, "_AnimY"), 0.5f) << "row = t * length + offset";
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(BlockFloat(m.body, "_AnimY"), 0.5f + 0.5f * 0.25f);
  EXPECT_FALSE(m.body->propertyBlock().GetFloat("_BlendWeight") > 0) << "written only while fading";
  m.animator->Play("fire", 0, FadeTimeType::Time);
  EXPECT_EQ(BlockFloat(m.body, "_PreOffsetX"), 0.5f);
}

TEST_F(GPUAnimatorTest, AFadeWhileStoppedNeitherBlendsNorScales) {
  Model m = Make();
  m.animator->Play("run", 0.2f, FadeTimeType::NormalizedTime);
  EXPECT_FALSE(vert->IsKeywordEnabled("ANIM_BLENDING"));
  const GPUAnimUpdater* u = m.animator->updater();
  EXPECT_TRUE(u->IsFading()) << "the previous clip had a length";
  EXPECT_EQ(u->GetFadeWeight(), 0.0f);
  Step(1, 0.1f);
  EXPECT_FLOAT_EQ(u->GetFadeWeight(), 0.5f) << "0.2 s, not 0.2 of the clip";
  EXPECT_FLOAT_EQ(BlockFloat(m.body, "_BlendWeight"), 0.5f);
  EXPECT_FLOAT_EQ(BlockFloat(m.body, "_PreAnimY"), 0.1f / 2 * 0.5f) << "the previous clip moved on";
  m.animator->Pause();
  m.animator->Play("idle", 0.2f, FadeTimeType::NormalizedTime);
  EXPECT_FALSE(vert->IsKeywordEnabled("ANIM_BLENDING")) << "paused is not playing";
}

TEST_F(GPUAnimatorTest, ANormalisedFadeTakesItsShareOfTheNewClipAtTheGlobalSpeed) {
  for (float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    Model m = Make(speed == 1.0f ? "One" : "Two");
    m.animator->GlobalSpeed = speed;
    m.animator->Play("run", 0, FadeTimeType::Time);
    m.animator->Play("idle", 0.2f, FadeTimeType::NormalizedTime);  // 0.4 s of a 2 s clip
    EXPECT_TRUE(vert->IsKeywordEnabled("ANIM_BLENDING"));
    const int steps = speed == 1.0f ? 8 : 4;  // of 0.05 s
    Step(steps - 1, 0.05f);
    EXPECT_TRUE(m.animator->updater()->IsFading());
    EXPECT_TRUE(vert->IsKeywordEnabled("ANIM_BLENDING"));
    Step(2, 0.05f);
    EXPECT_FALSE(m.animator->updater()->IsFading());
    EXPECT_EQ(m.animator->updater()->GetFadeWeight(), 1.0f);
    EXPECT_FALSE(vert->IsKeywordEnabled("ANIM_BLENDING"));
    engine::Object::DestroyImmediate(m.root);
  }
}

TEST_F(GPUAnimatorTest, OnlyANonLoopingClipEndsOnceAtItsLength) {
  Model m = Make();
  std::vector<std::string> ends;
  m.animator->SetClipPlayEndCallback([&](const std::string& clip) { ends.push_back(clip); });
  m.animator->Play("run", 0, FadeTimeType::Time);
  Step(30, 0.1f);
  EXPECT_TRUE(ends.empty()) << "a loop never ends";
  m.animator->Play("fire", 0, FadeTimeType::Time);
  Step(4, 0.1f);
  EXPECT_TRUE(ends.empty());
  Step(1, 0.2f);
  EXPECT_EQ(ends, std::vector<std::string>{"fire"});
  EXPECT_FALSE(m.animator->updater()->IsPlaying());
  EXPECT_EQ(m.animator->updater()->GetNormalizedCurTime(), 1.0f);
  EXPECT_FLOAT_EQ(BlockFloat(m.body, "_AnimY"), 1.0f);
  Step(5, 0.1f);
  EXPECT_EQ(ends.size(), 1u);
  m.animator->Resume();
  Step(1, 0.1f);
  EXPECT_EQ(ends.size(), 2u) << "resumed past its end, it ends again";
}

TEST_F(GPUAnimatorTest, ControllerSpeedAndPause) {
  Model m = Make("Soldier", false, true);
  m.controller->SetSpeed(2);
  EXPECT_EQ(m.animator->GlobalSpeed, 2.0f);
  m.controller->Pause();
  EXPECT_EQ(m.animator->GlobalSpeed, 0.0f);
  m.controller->SetSpeed(3);
  m.animator->Resume();
  EXPECT_EQ(m.animator->GlobalSpeed, 2.0f) << "the speed saved at the pause";
  std::vector<std::string> ends;
  m.controller->onClipPlayEnd = [&](std::string clip) { ends.push_back(std::move(clip)); };
  m.controller->Play("fire", 0, false);
  Step(1, 0.3f);
  EXPECT_EQ(ends, std::vector<std::string>{"fire"}) << "0.6 s of clip time at speed 2";
}

TEST_F(GPUAnimatorTest, GlobalPauseAndSpeedReachControllersOnTheirNextFrame) {
  Model paused = Make("Paused", false, true);
  Model free = Make("Free", false, true);
  free.controller->SetIsIgnoreGlobalPause(true);
  paused.controller->Play("run", 0, false);
  free.controller->Play("run", 0, false);
  GPUAnimatorController::SetIsGlobalPause(true);
  EXPECT_TRUE(paused.animator->updater()->IsPlaying()) << "not before the next frame";
  Step();
  EXPECT_TRUE(paused.controller->isInPause());
  EXPECT_FALSE(paused.animator->updater()->IsPlaying());
  EXPECT_TRUE(free.animator->updater()->IsPlaying());
  GPUAnimatorController::SetGlobalSpeed(2);
  Step();
  EXPECT_EQ(paused.animator->GlobalSpeed, 0.0f) << "waits for the pause to end";
  EXPECT_EQ(free.animator->GlobalSpeed, 2.0f);
  GPUAnimatorController::SetIsGlobalPause(false);
  Step();
  EXPECT_TRUE(paused.animator->updater()->IsPlaying());
  EXPECT_EQ(paused.animator->GlobalSpeed, 2.0f);
}

TEST_F(GPUAnimatorTest, EffectJointsFollowTheRoot) {
  Model m = Make("Soldier", false, true);
  m.root->transform()->SetPosition(Vector3(10, 0, 5));
  EXPECT_EQ(m.animator->GetVfxMatrix("idle", "v_fire", 0.5f).GetPosition(), Vector3(12, 0, 5));
  m.animator->Play("idle", 0, FadeTimeType::Time);
  Step(1, 1.5f);  // t = 0.75: frame 3
  float x = 0, y = 0, z = 0;
  m.controller->GetNodePosition("v_fire", x, y, z);
  EXPECT_FLOAT_EQ(x, 13.0f);
  EXPECT_EQ(z, 5.0f);
  m.controller->GetNodePosition("v_missing", x, y, z);
  EXPECT_EQ(Vector3(x, y, z), Vector3(10, 0, 5)) << "the root's position";
}

TEST_F(GPUAnimatorTest, RigModeDrivesTheJointRenderers) {
  Model m = Build();
  auto* hand = engine::GameObject::Create("sword", m.root->transform());
  hand->transform()->SetLocalPosition(Vector3(0, 1, 0));
  auto* handRenderer = hand->AddComponent<engine::MeshRenderer>();
  auto* swordMat = engine::Material::Create("sword", nullptr);
  handRenderer->SetSharedMaterial(swordMat);
  auto* rigTex = engine::Texture2D::Create(4, 4, engine::TextureFormat::RGBAHalf);
  rig->SetTexture("_RigTex", rigTex);
  m.animator->RigMode = true;
  m.animator->objMesh2JointNameList = {{"hand", handRenderer}, {"", handRenderer}};
  m.root->SetActive(true);
  EXPECT_EQ(m.body->sharedMaterial(), rig);
  EXPECT_EQ(BlockFloat(m.body, "_OffsetX"), 0.125f) << "the rig's region";
  EXPECT_EQ(swordMat->GetTexture("_RigTex"), rigTex);
  EXPECT_EQ(handRenderer->propertyBlock().GetFloat("_JointBoneId"), 1.0f);
  EXPECT_EQ(handRenderer->propertyBlock().GetMatrix("_LocalScaleMatrix"), Matrix4x4::Translate({0, 1, 0}));
  m.root->transform()->SetPosition(Vector3(3, 0, 0));
  Step();
  EXPECT_EQ(handRenderer->propertyBlock().GetMatrix("_RootLocalToWorld"), Matrix4x4::Translate({3, 0, 0}))
      << "written every update while stopped";
  m.animator->Play("run", 0, FadeTimeType::Time);
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(handRenderer->propertyBlock().GetFloat("_AnimY"), 0.625f);

  m.animator->ToggleRigMode();
  EXPECT_FALSE(m.animator->RigMode);
  EXPECT_EQ(m.body->sharedMaterial(), vert);
  m.animator->rigAnimMat = nullptr;
  m.animator->ToggleRigMode();
  EXPECT_FALSE(m.animator->RigMode) << "the material of the mode it switches to is tested";
  EXPECT_TRUE(m_log.Contains("no rig material to switch to"));
}

TEST_F(GPUAnimatorTest, ErrorsCarryTheirTexts) {
  Model m = Make();
  try {
    m.animator->Play("walk", 0, FadeTimeType::Time);
    FAIL() << "walk has no region";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "anim config for anim walk is missing");
  }
  EXPECT_TRUE(m_log.Contains("动作不存在:walk"));
  EXPECT_EQ(m.animator->CurAnimName, "idle") << "the clip data stay";

  engine::Json data = ModelJson();
  data["clipConfigs"][1]["duration"] = 0;
  asset = engine::Asset::Create<engine::DataAsset>("broken", data);
  Model zero = Make("Zero");
  try {
    zero.animator->Play("run", 0, FadeTimeType::Time);
    FAIL() << "run has no length";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "something is wrong, because anim length is 0.");
  }

  Model bare = Build("Bare", false, false, "cape");
  bare.animator->vertAnimMat = nullptr;
  bare.animator->rigAnimMat = nullptr;
  bare.root->SetActive(true);
  EXPECT_TRUE(m_log.Contains("没有材质，检查一下导出是否成功，再导出一次"));
  EXPECT_TRUE(m_log.Contains("mesh anim config for mesh cape is missing")) << "the creation's PlayOnce";

  Model none = Build("None");
  none.animator->mConfigFromAsset = nullptr;
  none.root->SetActive(true);
  EXPECT_TRUE(m_log.Contains("prefab anim config for prefab 0 is missing"));
  Step();  // the manager's walk goes on past the broken ones
}

TEST_F(GPUAnimatorTest, AnimatorsLeavingOrJoiningInACallbackWaitForTheWalk) {
  Model a = Make("A");
  Model b = Make("B");
  engine::GameObject* made = nullptr;
  a.animator->SetClipPlayEndCallback([&](const std::string&) {
    engine::Object::DestroyImmediate(b.root);
    made = Make("C").root;
  });
  b.animator->SetClipPlayEndCallback([&](const std::string&) { ADD_FAILURE() << "destroyed before its turn"; });
  a.animator->Play("fire", 0, FadeTimeType::Time);
  b.animator->Play("fire", 0, FadeTimeType::Time);
  Step(1, 1.0f);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(GPUAnimatorMgr::instance()->animatorCount(), 2u);
  Step();

  // An end that destroys its own animator, and one that plays the next clip.
  Model self = Make("Self");
  self.animator->SetClipPlayEndCallback([&](const std::string&) { engine::Object::DestroyImmediate(self.root); });
  self.animator->Play("fire", 0, FadeTimeType::Time);
  a.animator->SetClipPlayEndCallback([&](const std::string&) { a.animator->Play("run", 0, FadeTimeType::Time); });
  a.animator->Play("fire", 0, FadeTimeType::Time);
  Step(1, 1.0f);
  EXPECT_EQ(GPUAnimatorMgr::instance()->animatorCount(), 2u);
  EXPECT_EQ(a.animator->CurAnimName, "run");
  EXPECT_TRUE(a.animator->updater()->IsPlaying()) << "the clip played from the end stands";
  EXPECT_EQ(a.animator->updater()->GetNormalizedCurTime(), 0.0f);
}

// The end and time callbacks of the animator and the scripts' end callback
// of its controller may destroy the object at once or clear themselves from
// inside: each runs to its end (reading what it captured and the clip's name
// it was given), once.
TEST_F(GPUAnimatorTest, AnEndOrTimeCallbackMayDestroyTheObjectOrClearItself) {
  enum class Callback { ControllerEnd, AnimatorEnd, AnimatorTime };
  enum class Act { DestroyObject, ClearItself };
  const std::string tag = "a tag too long to be kept inside the string itself";
  struct Case {
    const char* name;
    Callback callback;
    Act act;
  } cases[] = {
      {"controller end destroys", Callback::ControllerEnd, Act::DestroyObject},
      {"controller end clears itself", Callback::ControllerEnd, Act::ClearItself},
      {"animator end destroys", Callback::AnimatorEnd, Act::DestroyObject},
      {"animator end clears itself", Callback::AnimatorEnd, Act::ClearItself},
      {"animator time destroys", Callback::AnimatorTime, Act::DestroyObject},
      {"animator time clears itself", Callback::AnimatorTime, Act::ClearItself},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model m = Make("Soldier", false, true);
    const engine::Ref<engine::GameObject> ref(m.root);
    std::vector<std::string> heard;
    auto act = [&heard, &c, m, tag](const std::string& clip) {
      if (c.act == Act::DestroyObject) engine::Object::DestroyImmediate(m.root);
      if (c.act == Act::ClearItself) {
        if (c.callback == Callback::ControllerEnd) m.controller->onClipPlayEnd = nullptr;
        if (c.callback == Callback::AnimatorEnd) m.animator->SetClipPlayEndCallback(nullptr);
        if (c.callback == Callback::AnimatorTime) m.animator->SetClipPlayTimeCallback(nullptr);
      }
      heard.push_back(clip + " " + tag);
    };
    if (c.callback == Callback::ControllerEnd) m.controller->onClipPlayEnd = [act](std::string clip) { act(clip); };
    if (c.callback == Callback::AnimatorEnd) m.animator->SetClipPlayEndCallback(act);
    if (c.callback == Callback::AnimatorTime) {
      m.animator->SetClipPlayTimeCallback([act](const std::string& clip, float, float) { act(clip); });
    }
    m.controller->Play("fire", 0, false);
    Step(4, 0.2f);
    if (ref) m.controller->Play("fire", 0, false);
    Step(4, 0.2f);
    EXPECT_EQ(heard, std::vector<std::string>{"fire " + tag});
    EXPECT_EQ(ref.Get() != nullptr, c.act == Act::ClearItself);
    if (ref) engine::Object::DestroyImmediate(m.root);
  }
}

TEST_F(GPUAnimatorTest, ThePlayerPlaysOnNumberKeys) {
  Model m = Build();
  auto* player = m.root->AddComponent<GPUAnimPlayer>();
  m.root->SetActive(true);
  m.animator->Play("idle", 0, FadeTimeType::Time);
  engine::Input::InjectKeyPress(engine::KeyCode::Alpha2);
  Step();
  EXPECT_FALSE(m_log.Contains("v_fire of run")) << "it plays on release";
  Step();  // released
  EXPECT_EQ(m.animator->CurAnimName, "run");
  EXPECT_TRUE(m.animator->updater()->IsFading());
  EXPECT_EQ(player->fadeTime, 0.1f);
  EXPECT_TRUE(m_log.Contains("v_fire of run"));
}

TEST_F(GPUAnimatorTest, ThePlayerCrossFadesAnEngineAnimatorWithoutAGPUOne) {
  auto* root = engine::GameObject::Create("Plain");
  root->SetActive(false);
  auto* animator = engine::GameObject::Create("Body", root->transform())->AddComponent<engine::Animator>();
  root->AddComponent<GPUAnimPlayer>();
  root->SetActive(true);
  engine::Input::InjectKeyPress(engine::KeyCode::Alpha6);
  Step(2);  // down, then released
  EXPECT_EQ(animator->plays(), std::vector<std::string>{"attack"});
  EXPECT_EQ(animator->lastCrossFadeDuration(), 0.1f);
}

}  // namespace
