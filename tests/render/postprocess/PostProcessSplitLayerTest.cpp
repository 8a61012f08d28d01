// The split layer: its hidden mask camera, the two replacement renders after
// the effects, the pooled mask texture that follows the post resolution, and
// what it does without a handle, a mask or its shaders.
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/postprocess/PostProcessSplitLayer.h"

namespace {

using engine::RenderTexture;

// Layer builds the scene, Shaders registers the two replacement shaders and Watch fills passes, so
// each test chooses which of these are in place before it calls Step.
class PostProcessSplitLayerTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The material starts on a different shader, so its shader name tells later whether the layer
    // swapped it.
    output = engine::Material::Create(engine::Shader::Create("UI/Default"));
  }
  // A running manager (its effects off) with a split layer on the same object.
  PostProcessSplitLayer* Layer(int mask = 1 << 8, bool outputShader = true) {
    if (outputShader) engine::Shader::Create(PostProcessSplitLayer::SplitOutputShaderName);
    cameraObject = engine::GameObject::Create("Main Camera");
    // On an active object a component is enabled inside AddComponent, before its fields could be
    // set. Held inactive until the end, the layer first runs with its mask, material and
    // exclusions in place.
    cameraObject->SetActive(false);
    main = cameraObject->AddComponent<engine::Camera>();
    main->SetCullingMask(0x0F0F);
    main->SetFieldOfView(35.0f);
    main->SetFarClipPlane(250.0f);
    cameraObject->transform()->SetPosition({1, 2, 3});
    manager = cameraObject->AddComponent<PostProcessManager>();
    auto* layer = cameraObject->AddComponent<PostProcessSplitLayer>();
    layer->splitLayerMask = mask;
    layer->splitOutputMaterial = output;
    layer->excludeOcclusionMask = 0x0003;
    cameraObject->SetActive(true);
    // This has to follow the activation, because enabling the manager is what adds the built-in
    // effects to the list.
    manager->ForEachEffect([](IPostProcess* p) { p->Enable = false; });
    return layer;
  }
  // What the mask camera looked like at each of its renders.
  struct Pass {
    std::string replacement;
    int cullingMask = 0;
    engine::CameraClearFlags clear = engine::CameraClearFlags::Skybox;
    RenderTexture* target = nullptr;
    bool enabled = true;
  };
  // The layer reuses one camera for both renders, so the settings are copied just before each one.
  // After the frame only the last settings could still be read.
  void Watch(engine::Camera* camera) {
    camera->AddStageCallback(engine::CameraEvent::BeforeRendering,
                             [this](engine::Camera& c, RenderTexture*, RenderTexture*) {
                               Pass p;
                               p.replacement = c.replacementShader() ? c.replacementShader()->Name() : "";
                               p.cullingMask = c.cullingMask();
                               p.clear = c.clearFlags();
                               p.target = c.targetRenderTexture();
                               p.enabled = c.enabled();
                               passes.push_back(p);
                             });
  }
  // Kept apart from Layer so that a test can leave these two shaders out or create them some
  // frames later.
  static void Shaders() {
    engine::Shader::Create(PostProcessSplitLayer::SplitMaskShaderName);
    engine::Shader::Create(PostProcessSplitLayer::SplitDepthOnlyShaderName);
  }

  engine::Material* output = nullptr;
  engine::GameObject* cameraObject = nullptr;
  engine::Camera* main = nullptr;
  PostProcessManager* manager = nullptr;
  std::vector<Pass> passes;
};

TEST_F(PostProcessSplitLayerTest, AfterTheEffectsTheMaskIsRenderedTwiceAndHandedToTheMaterial) {
  Shaders();
  PostProcessSplitLayer* layer = Layer();
  EXPECT_EQ(output->shader()->Name(), PostProcessSplitLayer::SplitOutputShaderName);
  engine::Camera* maskCamera = layer->maskCamera();
  ASSERT_NE(maskCamera, nullptr);
  EXPECT_EQ(maskCamera->gameObject()->Name(), "_SplitMaskCamera");
  EXPECT_EQ(maskCamera->transform()->Parent(), cameraObject->transform());
  EXPECT_EQ(maskCamera->gameObject()->hideFlags(), engine::HideFlags::HideAndDontSave);
  // A disabled camera is not drawn by the normal camera loop; the layer starts its renders itself,
  // which is why both recorded passes also see it disabled.
  EXPECT_FALSE(maskCamera->enabled());
  Watch(maskCamera);

  Step();
  ASSERT_EQ(passes.size(), 2u);
  RenderTexture* mask = layer->maskRT();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->Name(), "_SplitMaskRT");
  EXPECT_TRUE(mask->isTemporary());
  EXPECT_EQ(mask->width(), manager->PostResolution().width);
  EXPECT_EQ(mask->depth(), 24);
  EXPECT_EQ(passes[0].replacement, PostProcessSplitLayer::SplitDepthOnlyShaderName);
  // The main camera's 0x0F0F without the excluded 0x0003 gives 0x0F0C. Bit 8 is still in it, so
  // the split objects take part in the depth pass too.
  EXPECT_EQ(passes[0].cullingMask, 0x0F0C);
  EXPECT_EQ(passes[0].clear, engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(passes[1].replacement, PostProcessSplitLayer::SplitMaskShaderName);
  EXPECT_EQ(passes[1].cullingMask, 1 << 8);
  // Both passes share one target, so a clear here would wipe the depth that the first pass has
  // just drawn.
  EXPECT_EQ(passes[1].clear, engine::CameraClearFlags::Nothing);
  for (const Pass& p : passes) {
    EXPECT_EQ(p.target, mask);
    EXPECT_FALSE(p.enabled);
  }
  EXPECT_TRUE(maskCamera->backgroundColor().Equals(engine::Color(0, 0, 0, 0)));
  // Lens and position must follow the main camera, or the mask would not line up with the picture
  // it is laid over.
  EXPECT_FLOAT_EQ(maskCamera->fieldOfView(), 35.0f);
  EXPECT_FLOAT_EQ(maskCamera->farClipPlane(), 250.0f);
  EXPECT_TRUE(maskCamera->transform()->Position() == engine::Vector3(1, 2, 3));
  EXPECT_EQ(output->GetRenderTexture("_MaskTex"), mask);
  EXPECT_EQ(maskCamera->renderCount(), 2);

  // The texture is kept while the size holds and replaced when it changes.
  Step();
  EXPECT_EQ(layer->maskRT(), mask);
  // One texture is out after two frames, so the second frame borrowed no other.
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 1);
  manager->SetPostResolution({640, 360, 0});
  Step();
  ASSERT_NE(layer->maskRT(), nullptr);
  EXPECT_EQ(layer->maskRT()->width(), 640);
  // The count stays at one because the texture of the old size went back when the 640 wide one was
  // taken.
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 1);

  // Disabled: the camera goes, the texture goes back, nothing runs after the effects.
  engine::GameObject* maskObject = maskCamera->gameObject();
  // The Ref turns false once the object is destroyed, which a raw pointer cannot show. It has to
  // be taken while the object still exists.
  engine::Ref<engine::GameObject> maskRef(maskObject);
  layer->SetEnabled(false);
  EXPECT_FALSE(maskRef);
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 0);
  // The earlier frames left their entries here; without the clear the check below could not pass.
  passes.clear();
  Step();
  EXPECT_TRUE(passes.empty());
}

TEST_F(PostProcessSplitLayerTest, AnEmptyMaskRendersNothingAndLeavesTheMaskTexture) {
  Shaders();
  RenderTexture* before = RenderTexture::New(4, 4, 0);
  // A known texture in the slot makes any write visible, even one that would set it to null.
  output->SetRenderTexture("_MaskTex", before);
  PostProcessSplitLayer* layer = Layer(0);
  Watch(layer->maskCamera());
  Step(3);
  EXPECT_TRUE(passes.empty());
  EXPECT_EQ(output->GetRenderTexture("_MaskTex"), before);
  // With no layers selected the layer does not even borrow a texture.
  EXPECT_EQ(layer->maskRT(), nullptr);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(PostProcessSplitLayerTest, AMissingShaderIsLoggedEachFrameUntilItLoads) {
  PostProcessSplitLayer* layer = Layer();
  Watch(layer->maskCamera());
  Step(2);
  EXPECT_TRUE(passes.empty());
  const auto errors = m_log.Messages(engine::LogType::Error);
  // Two frames log two messages each: a failed mask shader does not stop the depth shader from
  // being looked up as well.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0], "[PostProcessSplitLayer] Load mask shader failed: Td/PostProcess/TdSplitMask");
  EXPECT_EQ(errors[1], "[PostProcessSplitLayer] Load depth only shader failed: Td/PostProcess/TdSplitDepthOnly");
  Shaders();
  Step();
  EXPECT_EQ(passes.size(), 2u);
  // The count still stands at four, so the shaders created after the layer was enabled were found
  // in this frame without another message.
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 4u);
}

TEST_F(PostProcessSplitLayerTest, WithoutAHandleItLogsAndSwitchesItselfOff) {
  auto* object = engine::GameObject::Create("Lonely");
  object->AddComponent<engine::Camera>();
  // The object is active and has no manager, so the layer is enabled, finds no handle and is off
  // again before AddComponent returns.
  auto* layer = object->AddComponent<PostProcessSplitLayer>();
  EXPECT_FALSE(layer->enabled());
  EXPECT_EQ(layer->maskCamera(), nullptr);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);
}

TEST_F(PostProcessSplitLayerTest, AMissingOutputShaderIsLoggedWithItsNameAndTheMaterialKeepsItsOwn) {
  Shaders();
  Layer(1, false);
  EXPECT_EQ(output->shader()->Name(), "UI/Default");
  EXPECT_EQ(m_log.Messages(engine::LogType::Error),
            std::vector<std::string>{"[PostProcessSplitLayer] Load split output shader failed: "
                                     "UI/Custom/PostProcessMaskOutput"});
  Step();
  // The missing output shader costs only the swap: the mask is still rendered and handed to the
  // material.
  EXPECT_NE(output->GetRenderTexture("_MaskTex"), nullptr);
}

}  // namespace
