// The overdraw monitor and its items: cameras watched and skipped, the
// measurement through the overdraw shader and the reduction kernel, the
// copy mode of post-processed cameras, resizes, and the PNG capture.
#include "devtools/OverdrawMonitor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <png.h>

#include "assets/LoadingFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Rect.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/MeshFilter.h"
#include "render/postprocess/PostProcessManager.h"

namespace {

using namespace Lumora::GameFramework;
using loading_testing::LoadingTest;
namespace fs = std::filesystem;

class OverdrawMonitorTest : public LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    AddBundle("shader", {{"Shader/OverdrawParallelReduction.asset",
                          R"({"kind": "ComputeShader", "name": "Parrow/Debug/OverdrawParallelReduction.compute",
                              "kernels": ["CSMain"]})"}});
    Publish();
    loads->StartGame();
    engine::Shader::Create("Parrow/Debug/Overdraw");
    engine::Screen::SetResolution(64, 32);
  }
  void TearDown() override {
    engine::SystemInfo::Reset();
    LoadingTest::TearDown();
  }

  // An orthographic camera seeing 2 x 1 world units around the origin.
  static engine::Camera* MakeCamera(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(engine::Vector3(0.0f, 0.0f, -10.0f));
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(0.5f);
    return camera;
  }
  // A quad filling that view.
  static void MakeQuad() {
    auto* go = engine::GameObject::Create("Quad");
    go->transform()->SetLocalScale(engine::Vector3(2.0f, 1.0f, 1.0f));
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::BuiltinMeshes::Get("Quad.fbx"));
    go->AddComponent<engine::MeshRenderer>();
  }
  static const OverdrawMonitorItem* ItemOf(const std::string& name) {
    for (const auto& item : OverdrawMonitor::Instance()->Items()) {
      if (item->Name() == name) return item.get();
    }
    return nullptr;
  }
};

TEST_F(OverdrawMonitorTest, TwoFullScreenQuadsMeasureTwoFragmentsAPixel) {
  engine::Camera* camera = MakeCamera("Main");
  MakeQuad();
  MakeQuad();
  const engine::Color background(0.2f, 0.3f, 0.4f, 1.0f);
  camera->SetBackgroundColor(background);
  OverdrawMonitor::SetEnable(true);
  engine::GameObject* object = engine::GameObject::Find("OverdrawMonitor");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->hideFlags(), engine::HideFlags::HideAndDontSave);
  EXPECT_TRUE(object->scene()->IsDontDestroyOnLoad());
  Step();
  const OverdrawMonitorItem* item = ItemOf("Main");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->FragmentsCount(), 4096);
  EXPECT_FLOAT_EQ(item->OverdrawRatio(), 2.0f);
  EXPECT_EQ(item->xGroups(), 8);
  EXPECT_EQ(item->yGroups(), 4);
  EXPECT_EQ(item->resultBuffer()->count(), 32);
  // The camera is given back as it was, with the overdraw view kept on.
  EXPECT_TRUE(camera->enabled());
  EXPECT_EQ(camera->targetRenderTexture(), nullptr);
  EXPECT_EQ(camera->clearFlags(), engine::CameraClearFlags::Skybox);
  EXPECT_EQ(camera->backgroundColor().r, background.r);
  ASSERT_NE(camera->keptReplacementShader(), nullptr);
  EXPECT_EQ(camera->keptReplacementShader()->Name(), "Parrow/Debug/Overdraw");
  EXPECT_EQ(camera->keptReplacementTag(), "RenderType");
  EXPECT_EQ(OverdrawMonitor::Instance()->ItemNames(), std::vector<std::string>{"Main"});

  OverdrawMonitor::SetEnable(false);
  EXPECT_EQ(camera->keptReplacementShader(), nullptr);
}

TEST_F(OverdrawMonitorTest, WithoutComputeSupportTheItemsAndTheViewStayButNothingIsMeasured) {
  engine::SystemInfoValues device = engine::SystemInfo::Current();
  device.supportsComputeShaders = false;
  engine::SystemInfo::Set(device);
  engine::Camera* camera = MakeCamera("Main");
  MakeQuad();
  OverdrawMonitor::SetEnable(true);
  Step(2);
  const OverdrawMonitorItem* item = ItemOf("Main");
  ASSERT_NE(item, nullptr);
  EXPECT_NE(camera->keptReplacementShader(), nullptr);
  EXPECT_EQ(item->FragmentsCount(), 0);
  EXPECT_EQ(item->targetTexture(), nullptr);
}

TEST_F(OverdrawMonitorTest, SkippedCamerasAreNeitherMonitoredNorCaptured) {
  MakeCamera("Main");
  MakeCamera("BlackBgCamera");
  OverdrawMonitor::SetEnable(true);
  Step();
  EXPECT_EQ(OverdrawMonitor::Instance()->ItemNames(), std::vector<std::string>{"Main"});
  const fs::path dir = Persistent() / "captures";
  OverdrawMonitor::CaptureCamera(dir.string());
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"Main_" + std::to_string(engine::Time::FrameCount()) + ".png"});
}

// A camera's name is not a path: its separators cannot lead the picture out of the folder.
TEST_F(OverdrawMonitorTest, ACaptureStaysInItsFolderWhateverTheCamerasName) {
  MakeCamera("../../Main/x");
  OverdrawMonitor::SetEnable(true);
  Step();
  const fs::path dir = Persistent() / "captures" / "inner";
  OverdrawMonitor::CaptureCamera(dir.string());
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(Persistent())) {
    if (entry.path().extension() == ".png") files.push_back(fs::relative(entry.path(), Persistent()).string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"captures/inner/.._.._Main_x_" +
                                            std::to_string(engine::Time::FrameCount()) + ".png"});
}

TEST_F(OverdrawMonitorTest, ACaptureIsAPngOfTheCameraSizeAndLeavesTheCameraAsItWas) {
  engine::Camera* camera = MakeCamera("Main");
  MakeQuad();
  Step();
  const fs::path dir = Persistent() / "shots";
  OverdrawMonitor::CaptureCamera(dir.string());
  EXPECT_TRUE(camera->enabled());
  EXPECT_EQ(camera->targetRenderTexture(), nullptr);
  EXPECT_EQ(engine::RenderTexture::TemporaryLeakCount(), 0);
  const fs::path file = dir / ("Main_" + std::to_string(engine::Time::FrameCount()) + ".png");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, file.string().c_str())) << file;
  EXPECT_EQ(image.width, 64u);
  EXPECT_EQ(image.height, 32u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(pixels[0], 1);  // one quad drawn over black
  EXPECT_EQ(pixels[1], 0);
}

TEST_F(OverdrawMonitorTest, DisablingAndEnablingRebuildsTheItemsFromTheCurrentCameras) {
  MakeCamera("First");
  engine::Camera* second = MakeCamera("Second");
  OverdrawMonitor::SetEnable(true);
  Step();
  OverdrawMonitor* monitor = OverdrawMonitor::Instance();
  EXPECT_EQ(monitor->ItemNames(), (std::vector<std::string>{"First", "Second"}));
  monitor->SetEnabled(false);
  EXPECT_TRUE(monitor->Items().empty());
  EXPECT_TRUE(monitor->ItemNames().empty());
  EXPECT_EQ(second->keptReplacementShader(), nullptr);
  engine::Object::Destroy(second->gameObject());
  MakeCamera("Third");
  Step();
  monitor->SetEnabled(true);
  Step();
  EXPECT_EQ(monitor->ItemNames(), (std::vector<std::string>{"First", "Third"}));
  EXPECT_NE(monitor->tempCamera(), nullptr);
  EXPECT_FALSE(monitor->tempCamera()->enabled());
}

TEST_F(OverdrawMonitorTest, ACameraResizedInOneDimensionGetsNewBuffersAndANewTexture) {
  engine::Camera* camera = MakeCamera("Main");
  MakeQuad();
  OverdrawMonitor::SetEnable(true);
  Step();
  const OverdrawMonitorItem* item = ItemOf("Main");
  ASSERT_NE(item, nullptr);
  const engine::Ref<engine::RenderTexture> oldTexture(item->targetTexture());
  const engine::Ref<engine::ComputeBuffer> oldBuffer(item->resultBuffer());
  camera->SetRect(engine::Rect(0.0f, 0.0f, 0.5f, 1.0f));
  Step();
  EXPECT_FALSE(oldTexture);  // destroyed: a new one took its place
  ASSERT_TRUE(oldBuffer);
  EXPECT_FALSE(oldBuffer->IsValid());
  EXPECT_EQ(item->targetTexture()->width(), 32);
  EXPECT_EQ(item->targetTexture()->height(), 32);
  EXPECT_TRUE(item->targetTexture()->enableRandomWrite());
  EXPECT_EQ(item->targetTexture()->depth(), 24);
  EXPECT_EQ(item->resultBuffer()->count(), 16);
  EXPECT_EQ(item->FragmentsCount(), 1024);
  // The same size again reuses both.
  const engine::RenderTexture* kept = item->targetTexture();
  Step();
  EXPECT_EQ(item->targetTexture(), kept);
}

TEST_F(OverdrawMonitorTest, ACameraWithoutPixelsInADimensionIsNotMeasured) {
  engine::Screen::SetResolution(1280, 720);
  engine::Camera* camera = MakeCamera("Main");
  MakeQuad();
  OverdrawMonitor::SetEnable(true);
  Step();
  ASSERT_NE(ItemOf("Main"), nullptr);
  EXPECT_GT(ItemOf("Main")->FragmentsCount(), 0);
  camera->SetRect(engine::Rect(0.0f, 0.0f, 1.0f, 0.0f));  // 1280 x 0
  Step();
  const OverdrawMonitorItem* item = ItemOf("Main");
  EXPECT_EQ(item->FragmentsCount(), 0);
  EXPECT_EQ(item->OverdrawRatio(), 0.0f);
  EXPECT_EQ(item->targetTexture(), nullptr);
  EXPECT_EQ(item->resultBuffer(), nullptr);
  EXPECT_TRUE(camera->enabled());
}

TEST_F(OverdrawMonitorTest, APostProcessedCameraIsMeasuredThroughTheScratchCamera) {
  engine::Camera* camera = MakeCamera("Main");
  camera->gameObject()->AddComponent<PostProcessManager>();
  MakeQuad();
  OverdrawMonitor::SetEnable(true);
  Step();
  const OverdrawMonitorItem* item = ItemOf("Main");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->copyMode());
  EXPECT_EQ(item->FragmentsCount(), 2048);
  engine::Camera* scratch = OverdrawMonitor::Instance()->tempCamera();
  EXPECT_EQ(scratch->targetRenderTexture(), item->targetTexture());
  EXPECT_NE(camera->targetRenderTexture(), item->targetTexture());
}

TEST_F(OverdrawMonitorTest, WithoutStatisticsOnlyThePreviewedCameraIsMeasured) {
  MakeCamera("First");
  MakeCamera("Second");
  MakeQuad();
  OverdrawMonitor* monitor = OverdrawMonitor::Instance();
  monitor->SetShowOverdraw(true);
  monitor->PreviewIndex = 1;
  Step();
  EXPECT_EQ(ItemOf("First")->FragmentsCount(), 0);
  EXPECT_EQ(ItemOf("Second")->FragmentsCount(), 2048);
  monitor->PreviewIndex = 2;  // past the items: nothing
  Step();
}

}  // namespace
