// The screen-wave and hot-map effects: when the wave restarts and runs
// out, where its centre goes, the hot map's blends of the marked materials,
// and the named vertex lists of plane meshes.
#include <gtest/gtest.h>

#include <string>

#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Time.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/postprocess/effects/PlaneMeshVertexConfig.h"
#include "render/postprocess/effects/TdHotmap.h"
#include "render/postprocess/effects/TdScreenWave.h"
#include "render/scene/CreateHotMap.h"
#include "render/scene/MaterialMark.h"

namespace {

using engine::Blits;
using engine::RenderTexture;

// Renders effects from one 64 by 64 texture to another without a running camera loop. Time moves
// through Step, drawing happens through Render, and the outcome is read from the effect's
// material, the recorded blits and the returned draw count.
class ScreenWaveHotmapTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Shader::Create(TdScreenWave::kShaderName);
    engine::Shader::Create(TdHotmap::kShaderName);
    source = RenderTexture::New(64, 64, 0);
    target = RenderTexture::New(64, 64, 0);
  }
  void TearDown() override {
    // Marks and the hot-map creator keep static state that would otherwise carry over into the
    // next test, so it is cleared before the base fixture is torn down.
    MaterialMark::ResetStatics();
    CreateHotMap::ResetStatics();
    CoreTest::TearDown();
  }
  // The handle may be null, as most tests here need no camera; the matrix test passes a real one.
  template <typename T>
  T* Started(PostProcessHandle* handle = nullptr) {
    T* effect = engine::Asset::Create<T>();
    effect->Init();
    effect->Enable = true;
    effect->DoEnable(handle);
    return effect;
  }
  int Render(IPostProcess* effect) {
    // Starting a new blit frame first means that Records() describes this call alone.
    Blits::BeginFrame();
    // The effect adds its draws to this counter, so starting from zero makes the result 1 for a
    // drawn frame and 0 for a skipped one.
    int count = 0;
    RenderTexture* depth = nullptr;
    effect->OnRenderHandle(source, target, depth, count);
    return count;
  }
  // The material is assigned before the mark is added, so the mark can find it on the renderer.
  // The same shared instance is returned, which lets a test read what the effect wrote.
  engine::Material* Marked(const char* name) {
    auto* go = engine::GameObject::Create(name);
    auto* mat = engine::Material::Create(engine::Shader::Create(std::string("Test/") + name));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    go->AddComponent<MaterialMark>();
    return mat;
  }

  RenderTexture* source = nullptr;
  RenderTexture* target = nullptr;
};

TEST_F(ScreenWaveHotmapTest, TheDefaultWaveDrawsForOneAndAQuarterSeconds) {
  TdScreenWave* wave = Started<TdScreenWave>();
  ASSERT_NE(wave->material(), nullptr);
  EXPECT_EQ(Render(wave), 1) << "the first step writes every property and restarts the wave";
  EXPECT_FLOAT_EQ(wave->material()->GetFloat("_distanceFactor"), 60.0f);
  EXPECT_FLOAT_EQ(wave->material()->GetFloat("_timeFactor"), -20.0f);
  EXPECT_FLOAT_EQ(wave->material()->GetFloat("_curWaveDis"), 0.0f);
  ASSERT_EQ(Blits::Records().size(), 1u);
  EXPECT_EQ(Blits::Records()[0].destination.Get(), target);
  EXPECT_EQ(Blits::Records()[0].pass, 0);

  Step(4, 0.25f);  // 1 s: t = 0.8
  EXPECT_EQ(Render(wave), 1);
  EXPECT_NEAR(wave->material()->GetFloat("_curWaveDis"), 0.8f, 1e-5f);
  Step(1, 0.2f);  // 1.2 s: t = 0.96, still drawn
  EXPECT_EQ(Render(wave), 1);
  Step(1, 0.1f);  // 1.3 s: t = 1.04, run out
  EXPECT_EQ(Render(wave), 0) << "run out";
  EXPECT_TRUE(Blits::Records().empty());

  // The wave has already run out here. The change is noticed while rendering, with no call to
  // Update in between.
  wave->waveWidth = 0.5f;  // a parameter change restarts it
  EXPECT_EQ(Render(wave), 1);
  EXPECT_FLOAT_EQ(wave->material()->GetFloat("_waveWidth"), 0.5f);
}

TEST_F(ScreenWaveHotmapTest, ASpeedOfZeroNeverRunsOutAndANegativeOneDraws) {
  TdScreenWave* wave = Started<TdScreenWave>();
  wave->waveSpeed = 0.0f;
  // This render takes up the new speed and restarts the wave before the clock moves.
  Render(wave);
  // Ten seconds pass, but at speed zero the progress stays at 0 and never reaches the end.
  Step(20, 0.5f);
  EXPECT_EQ(Render(wave), 1);
  wave->waveSpeed = -1.0f;
  Render(wave);
  // Two seconds at speed -1 give a distance of -2, which moves away from the upper limit, so the
  // wave is still drawn.
  Step(4, 0.5f);
  EXPECT_EQ(Render(wave), 1);
  EXPECT_NEAR(wave->material()->GetFloat("_curWaveDis"), -2.0f, 1e-5f);
}

TEST_F(ScreenWaveHotmapTest, TouchesAndClicksRestartTheWaveAtTheirPoint) {
  // With this size the touch at (500, 400) becomes 500 / 1000 = 0.5 and 400 / 500 = 0.8, and the
  // later click at (250, 125) becomes 0.25 on both axes.
  engine::Screen::SetResolution(1000, 500);
  TdScreenWave* wave = Started<TdScreenWave>();
  Render(wave);
  // Two seconds outlast the wave, so a draw after the touch can come only from a restart.
  Step(8, 0.25f);
  EXPECT_EQ(Render(wave), 0);
  ASSERT_TRUE(engine::Application::IsMobilePlatform());
  engine::Input::InjectTouch(1, {100, 50}, engine::TouchPhase::Began);
  engine::Input::InjectTouch(2, {500, 400}, engine::TouchPhase::Began);
  Step();
  wave->Update();
  EXPECT_FLOAT_EQ(wave->material()->GetFloat("_centerPosX"), 0.5f) << "the last touch of the frame";
  EXPECT_FLOAT_EQ(wave->material()->GetFloat("_centerPosY"), 0.8f);
  EXPECT_EQ(Render(wave), 1);

  // The touches end before the platform changes, so that the second half depends on the mouse
  // alone.
  engine::Input::InjectTouch(1, {100, 50}, engine::TouchPhase::Ended);
  engine::Input::InjectTouch(2, {500, 400}, engine::TouchPhase::Ended);
  engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
  // The restarted wave runs out again, and an Update without a click must not revive it.
  Step(8, 0.25f);
  wave->Update();
  EXPECT_EQ(Render(wave), 0) << "no click yet";
  engine::Input::InjectMousePosition({250, 125});
  engine::Input::InjectMouseButton(0, true);
  Step();
  wave->Update();
  EXPECT_FLOAT_EQ(wave->material()->GetFloat("_centerPosX"), 0.25f);
  EXPECT_FLOAT_EQ(wave->material()->GetFloat("_centerPosY"), 0.25f);
  EXPECT_EQ(Render(wave), 1);
}

TEST_F(ScreenWaveHotmapTest, TheHotMapFadesTheMarkedGrounds) {
  engine::Material* plane = Marked("HotmapPlane");
  engine::Material* ground1 = Marked("Ground_1");
  engine::Material* ground2 = Marked("Ground_2");
  TdHotmap* hot = Started<TdHotmap>();
  struct Case {
    float lerp;
    float alpha;
  };
  // The alphas fit the cube of 1 - 2 * lerp with a floor of zero: at 0.25 the base is 0.5 and its
  // cube 0.125, at 0.5 it reaches 0, and at 0.8 it stays there instead of going negative.
  for (const Case& c : {Case{0.0f, 1.0f}, Case{0.25f, 0.125f}, Case{0.5f, 0.0f}, Case{0.8f, 0.0f}}) {
    SCOPED_TRACE(c.lerp);
    hot->m_lerp = c.lerp;
    EXPECT_EQ(Render(hot), 1);
    EXPECT_FLOAT_EQ(plane->GetFloat("_Lerp"), c.lerp);
    EXPECT_FLOAT_EQ(ground1->GetFloat("_Alpha"), c.alpha);
    EXPECT_FLOAT_EQ(ground2->GetFloat("_Alpha"), c.alpha);
  }
  EXPECT_FLOAT_EQ(hot->material()->GetFloat("_Brightness"), 0.8f);
  // Disabling must put the marked materials back to lerp 0 and alpha 1, since they belong to scene
  // objects and would otherwise stay faded after the effect is gone.
  hot->DoDisable();
  EXPECT_EQ(hot->material(), nullptr);
  EXPECT_FLOAT_EQ(plane->GetFloat("_Lerp"), 0.0f);
  EXPECT_FLOAT_EQ(ground1->GetFloat("_Alpha"), 1.0f);
  EXPECT_FLOAT_EQ(ground2->GetFloat("_Alpha"), 1.0f);
  EXPECT_EQ(Render(hot), 0) << "without a material nothing is drawn";
}

TEST_F(ScreenWaveHotmapTest, TheHotMapSwitchesItsRendererAndWritesTheMatrices) {
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  cameraObject->transform()->SetPosition({0, 20, 0});
  cameraObject->transform()->SetRotation(engine::Quaternion::Euler(60, 0, 0));
  auto* handle = cameraObject->AddComponent<PostProcessManager>();
  auto* hotObject = engine::GameObject::Create("HotmapCamera");
  // The object is inactive while it is assembled, so CreateHotMap is activated only after its main
  // camera has been assigned.
  hotObject->SetActive(false);
  hotObject->AddComponent<engine::Camera>()->SetOrthographic(true);
  hotObject->transform()->SetPosition({0, 50, 0});
  hotObject->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
  hotObject->AddComponent<CreateHotMap>()->m_mainCamera = camera;
  hotObject->SetActive(true);
  // Activation ends with the object switched off again; it stays off until the effect is enabled.
  ASSERT_FALSE(hotObject->activeSelf());

  TdHotmap* hot = Started<TdHotmap>(handle);
  EXPECT_TRUE(hotObject->activeSelf());
  EXPECT_EQ(Render(hot), 1);
  // Projection times view maps world to clip space, so the inverse leads from clip space back to
  // the world. The multiplication order matters.
  const engine::Matrix4x4 inverse = (camera->projectionMatrix() * camera->worldToCameraMatrix()).Inverse();
  EXPECT_EQ(hot->material()->GetMatrix("_MainCameraMatrix_I_VP"), inverse);
  EXPECT_TRUE(hot->material()->HasProperty("_HotmapMatrixVP"));
  hot->DoDisable();
  EXPECT_FALSE(hotObject->activeSelf());
}

TEST_F(ScreenWaveHotmapTest, ARepeatedVertexListNameKeepsTheFirst) {
  auto* config = engine::Asset::Create<PlaneMeshVertexConfig>();
  config->AddMeshData("edge", {PlaneMeshVertexConfig::VertexData{1, {1, 0, 0}, 90.0f, {}}});
  // The repeated entry has an empty list, so finding one vertex under the first name below proves
  // that it was neither replaced nor merged.
  config->AddMeshData("edge", {});
  config->AddMeshData("corner", {});
  ASSERT_EQ(config->m_meshDatas.size(), 2u);
  EXPECT_EQ(config->m_meshDatas[0].vertexDatas.size(), 1u);
  EXPECT_TRUE(m_log.Contains("---不能有同名节点  name:edge"));
  config->Clear();
  EXPECT_TRUE(config->m_meshDatas.empty());
}

}  // namespace
