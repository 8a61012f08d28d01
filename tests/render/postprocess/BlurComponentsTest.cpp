// The blur components: the pre-blur chain on stacked cameras, the quality
// manager's switch, the rapid blur's camera order and overlays, the UI
// blur's sizes and the texture blur's pooled results.
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "render/postprocess/BlurTexture.h"
#include "render/postprocess/PreBlurOnce.h"
#include "render/postprocess/QualityManager.h"
#include "render/postprocess/RapidBlurEffect.h"
#include "render/postprocess/UIBlur.h"

namespace {

using engine::Blits;
using engine::Camera;
using engine::RenderTexture;

// Fixture for the blur components: each test starts with the three blur shaders registered by name
// and a screen of known size. The tests build cameras or UI objects, run frames with Step, then
// read sizes, the blit records and the count of borrowed temporary textures, so no pixels are
// compared.
class BlurComponentsTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Shader::Create("Hidden/RapidBlurEffect");
    engine::Shader::Create("Hidden/ImageOverLay");
    engine::Shader::Create("UI/Blur");
    // The expected sizes below derive from this resolution: 1080 / 5 = 216 and 2340 / 5 = 468 for
    // the pre-blur, 1080 / 3 = 360 for the rapid blur.
    engine::Screen::SetResolution(1080, 2340);
  }
  Camera* MakeCamera(const char* name, float depth) {
    auto* object = engine::GameObject::Create(name);
    auto* camera = object->AddComponent<Camera>();
    camera->SetDepth(depth);
    return camera;
  }
  // Counts the recorded blits that went to one texture. With toScreen set, the destination pointer
  // is not looked at and the blits to the screen are counted instead, which is why callers pass
  // nullptr with it.
  static size_t BlitsTo(const RenderTexture* destination, bool toScreen = false) {
    size_t n = 0;
    for (const auto& r : Blits::Records()) {
      if (toScreen ? r.toScreen : r.destination.Get() == destination) ++n;
    }
    return n;
  }
};

// Covers the size of the source picture, its single build and the divisor rule. The sizes expected
// here correspond to a downsample of 5.
TEST_F(BlurComponentsTest, PreBlurSourceIsTheScreenDividedByDownsample) {
  Camera* world = MakeCamera("World", 0);
  Camera* ui = MakeCamera("UI", 10);
  auto* blur = ui->gameObject()->AddComponent<PreBlurOnce>();
  Step();
  ASSERT_NE(blur->sourceTexture(), nullptr);
  EXPECT_EQ(blur->sourceTexture()->width(), 216);
  EXPECT_EQ(blur->sourceTexture()->height(), 468);
  EXPECT_EQ(blur->sourceTexture()->depth(), 16);
  EXPECT_TRUE(blur->pictureValid());
  EXPECT_GE(world->renderCount(), 2);  // its own frame and the one into the picture
  // Built once: the next frames only draw the stored picture.
  const int renders = world->renderCount();
  Step();
  // One more render is the camera's own frame. A second one would mean that the picture had been
  // built again.
  EXPECT_EQ(world->renderCount(), renders + 1);
  EXPECT_EQ(BlitsTo(nullptr, true), 1u);
  blur->SetBlurParams(0, 1.0f);  // a zero divisor counts as 1
  // 1080 / 1 = 1080: the zero divisor neither divides by zero nor gives an empty texture.
  EXPECT_EQ(blur->SourceWidth(), 1080);
}

// Two blurs on cameras of different depth form a linked pair in which just one is enabled.
// Enabling the higher one switches the lower one off, and disabling it switches the lower one on
// again.
TEST_F(BlurComponentsTest, UpperBlurCoversTheLowerAndHandsBackOnDisable) {
  MakeCamera("World", 0);
  Camera* lowCamera = MakeCamera("Low", 10);
  Camera* highCamera = MakeCamera("High", 20);
  auto* low = lowCamera->gameObject()->AddComponent<PreBlurOnce>();
  Step();
  RenderTexture* stored = low->picture();
  ASSERT_NE(stored, nullptr);
  auto* high = highCamera->gameObject()->AddComponent<PreBlurOnce>();
  // Checked before the next Step: the handover happens while the upper component is being added,
  // not at the next frame.
  EXPECT_FALSE(low->enabled());
  EXPECT_EQ(high->below(), low);
  EXPECT_EQ(low->above(), high);
  Step();
  EXPECT_TRUE(high->pictureValid());
  high->SetEnabled(false);
  // The handback is immediate too, and it clears the lower blur's link so that it no longer refers
  // to the disabled one.
  EXPECT_TRUE(low->enabled());
  EXPECT_EQ(low->above(), nullptr);
  Step();
  // The lower blur shows its picture again.
  EXPECT_TRUE(low->pictureValid());
  EXPECT_EQ(BlitsTo(nullptr, true), 1u);
  low->SetEnabled(false);
  // Both blurs are off by now, so no temporary texture may still be borrowed by either of them.
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 0);
}

TEST_F(BlurComponentsTest, QualityManagerAddsOneBlurAndPassesItsParameters) {
  Camera* ui = MakeCamera("UI", 10);
  auto* quality = ui->gameObject()->AddComponent<QualityManager>();
  EXPECT_TRUE(quality->IsSupportIEffect());
  // The parameters are set before the first show call and must still be found on the blur
  // afterwards.
  quality->SetBlurParams(4, 2.0f);
  quality->ShowBlurEffect();
  // The repeated call must reuse the blur that is there. A second component would make the count
  // below 2.
  quality->ShowBlurEffect();
  std::vector<PreBlurOnce*> blurs;
  ui->gameObject()->GetComponents(blurs);
  ASSERT_EQ(blurs.size(), 1u);
  EXPECT_EQ(blurs[0]->downsample, 4);
  EXPECT_FLOAT_EQ(blurs[0]->BlurSize, 2.0f);
  quality->HideBlurEffect();
  // Hiding disables the component but does not remove it, so the pointer taken above remains
  // usable for the next checks.
  EXPECT_FALSE(blurs[0]->enabled());
  quality->SetBlurParams(2, 0.5f);
  // New parameters reach the blur even while it is hidden.
  EXPECT_EQ(blurs[0]->downsample, 2);
}

// Covers the order by ascending depth, the choice of cameras up to the blur's own, and the
// lifetime of the kept result.
TEST_F(BlurComponentsTest, RapidBlurSortsAndLaysTheLowerCamerasOverEachOther) {
  Camera* a = MakeCamera("A", 10);
  Camera* b = MakeCamera("B", 0);
  Camera* own = MakeCamera("Own", 5);
  std::vector<Camera*> order = {a, own, b};
  RapidBlurEffect::SortCameras(order);
  // Depths 0, 5 and 10, so the camera drawn first comes first. The comparison gives 1 when its
  // first argument is the deeper number and -1 the other way round.
  EXPECT_EQ(order, (std::vector<Camera*>{b, own, a}));
  EXPECT_EQ(RapidBlurEffect::CompareDepth(a, own), 1);
  EXPECT_EQ(RapidBlurEffect::CompareDepth(own, a), -1);

  auto* rapid = own->gameObject()->AddComponent<RapidBlurEffect>();
  Step();
  // Starts a fresh list of records, so that records[0] below is the first blit made by Launch and
  // not one from the frame before.
  Blits::BeginFrame();
  const int before = a->renderCount();
  rapid->Launch();
  // The camera at depth 10 lies above the blur's own at 5, so it is left out of the list and, as
  // the next check shows, is not rendered either.
  EXPECT_EQ(rapid->cameras(), (std::vector<Camera*>{b, own}));
  EXPECT_EQ(a->renderCount(), before);
  ASSERT_NE(rapid->result(), nullptr);
  EXPECT_EQ(rapid->result()->width(), 1080 / 3);
  const auto& records = Blits::Records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0].pass, 0);
  // The first blit is the overlay of one camera's picture on another, which needs the second
  // picture bound as the blend texture.
  EXPECT_NE(records[0].material.GetRenderTexture("_BlendTex"), nullptr);
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 1);  // the kept result
  rapid->Stop();
  EXPECT_EQ(rapid->result(), nullptr);
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 0);
}

// The amount m_lerp drives both the texture sizes and the blur strength, checked at its two ends.
TEST_F(BlurComponentsTest, UIBlurSizesFollowTheAmount) {
  struct Case {
    float lerp;
    int w, h, w2, h2;
    float blurSize;
  };
  // At amount 1 the 400 x 300 panel is drawn at half size, 200 x 150, then at a quarter, 100 x 75,
  // with the full strength of 3. At amount 0 both sizes stay 400 x 300 and the strength is 3 * 0 =
  // 0.
  const Case cases[] = {{1.0f, 200, 150, 100, 75, 3.0f}, {0.0f, 400, 300, 400, 300, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lerp);
    auto* object = engine::GameObject::Create("Panel", nullptr, std::make_unique<engine::RectTransform>(), true);
    static_cast<engine::RectTransform*>(object->transform())->SetSizeDelta({400.0f, 300.0f});
    auto* image = object->AddComponent<engine::Image>();
    auto* blur = object->AddComponent<UIBlur>();
    blur->m_lerp = c.lerp;
    blur->m_blueSize = 3.0f;
    Blits::BeginFrame();
    Step();
    ASSERT_NE(blur->result(), nullptr);
    EXPECT_EQ(blur->result()->width(), c.w);
    EXPECT_EQ(blur->result()->height(), c.h);
    // The plain image is switched off once the blur has a result to show.
    EXPECT_FALSE(image->enabled());
    EXPECT_FLOAT_EQ(blur->material()->GetFloat("_BlurSize"), c.blurSize);
    std::vector<int> passes;
    RenderTexture* d2 = nullptr;
    for (const auto& r : Blits::Records()) {
      // The records can hold blits from other materials as well, so they are filtered by shader
      // name before the pass order is compared.
      if (r.material.shaderName != "UI/Blur") continue;
      passes.push_back(r.pass);
      // Pass 1 draws into the second, smaller texture, which can be reached here just through its
      // record.
      if (r.pass == 1) d2 = r.destination.Get();
    }
    // The order matters as well as the number: one pass 0, one pass 1, then pass 2 twice.
    EXPECT_EQ(passes, (std::vector<int>{0, 1, 2, 2}));
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(d2->width(), c.w2);
    EXPECT_EQ(d2->height(), c.h2);
    // Unchanged values draw nothing more.
    Blits::BeginFrame();
    Step();
    for (const auto& r : Blits::Records()) EXPECT_NE(r.material.shaderName, "UI/Blur");
    // Removes this panel so that the next case's records come from its own panel alone.
    engine::Object::Destroy(object);
  }
}

// The blurred copy follows the texture of another image: no result while that image has none, then
// a result at a third of its width.
TEST_F(BlurComponentsTest, TextureBlurShowsAPooledResultEachFrame) {
  auto* sourceObject = engine::GameObject::Create("Source", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* source = sourceObject->AddComponent<engine::RawImage>();
  auto* object = engine::GameObject::Create("Blurred", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* shown = object->AddComponent<engine::RawImage>();
  auto* blur = object->AddComponent<BlurTexture>();
  blur->sourceImg = source;
  Step();
  EXPECT_EQ(blur->result(), nullptr);
  RenderTexture* picture = RenderTexture::New(300, 90, 0);
  source->SetRenderTexture(picture);
  // Several frames run on purpose: if each one borrowed a texture without giving back the last,
  // the count checked below would exceed 1.
  Step(3);
  ASSERT_NE(blur->result(), nullptr);
  // 300 / 3 = 100.
  EXPECT_EQ(blur->result()->width(), 100);
  EXPECT_EQ(shown->renderTexture(), blur->result());
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 1);
  engine::Object::Destroy(object);
  // The borrowed result is expected back once a frame has run after the destroy call.
  Step();
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 0);
}

}  // namespace
