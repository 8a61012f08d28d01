// The stack: effect list upkeep, post resolution, switches acted on in the
// late frame, the ping-pong, the check view, the static operations, the
// texture tracker and the UI-camera host.
#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Shader.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/postprocess/PostProcessManagerHost.h"
#include "render/postprocess/PostProcessParams.h"
#include "render/postprocess/TdRenderTextureManager.h"
#include "render/postprocess/effects/TdBloom.h"
#include "render/postprocess/effects/TdFXAA3.h"
#include "render/postprocess/effects/TdFinal.h"
#include "render/postprocess/effects/TdSSSS.h"
#include "engine/Material.h"

namespace {

using engine::RenderTexture;

// An effect that logs what the stack asks of it; `draws` decides whether it
// writes its target.
class ProbeEffect : public IPostProcess {
 public:
  ProbeEffect() : IPostProcess("ProbeEffect") {}
  // Points to the fixture's list, which all probes of a test share, so the order between them
  // shows too. Null turns the logging off.
  std::vector<std::string>* log = nullptr;
  bool draws = true;
  // Makes each render borrow a half-size texture from the tracker and give it back before
  // returning.
  bool borrows = false;
  bool keepsSwitch = false;  // a DoDisable that leaves Enable set
  RenderTexture* readFrom = nullptr;
  // Holds the target of the last render, or null if that render drew nothing.
  RenderTexture* wroteTo = nullptr;

  void Note(const std::string& what) {
    if (log) log->push_back(Title + "." + what);
  }
  // The count goes up only when the target was written. A probe that returns early leaves it
  // alone, so the next effect still gets the untouched source.
  void OnRenderHandle(RenderTexture*& source, RenderTexture*& target, RenderTexture*& /*depth*/,
                      int& count) override {
    Note("Render");
    readFrom = source;
    wroteTo = nullptr;
    // This comes before the check of draws, so a probe that writes nothing can still exercise the
    // tracker. A 1920x1080 source gives a 960x540 texture.
    if (borrows) {
      auto& tracker = TdRenderTextureManager::Instance();
      RenderTexture* t = tracker.Get(source->width() / 2, source->height() / 2, 0, source->format(),
                                     engine::RenderTextureReadWrite::Linear, engine::FilterMode::Bilinear,
                                     engine::TextureWrapMode::Clamp, "probe_tmp");
      engine::Blits::Blit(source, t);
      tracker.Release(t);
    }
    if (!draws) return;
    engine::Blits::Blit(source, target);
    wroteTo = target;
    ++count;
  }
  void DoEnable(PostProcessHandle* handle) override {
    Note("DoEnable");
    IPostProcess::DoEnable(handle);
  }
  void DoDisable() override {
    Note("DoDisable");
    // The base call clears Enable. Skipping it leaves the switch set, so the stack finds the
    // effect still wanted in its next late frame.
    if (!keepsSwitch) IPostProcess::DoDisable();
  }
  void ReSize(const engine::Resolution& r) override {
    Note("ReSize " + std::to_string(r.width) + "x" + std::to_string(r.height));
  }
};

// Adds nothing to its base; it exists so that a lookup by exact type can be told from one that
// accepts subclasses.
class DerivedBloom : public TdBloom {};

class PostProcessStackTest : public testing_support::CoreTest {
 protected:
  // A probe needs its Title twice: the manager drops untitled entries when it is enabled, and the
  // log lines start with it.
  ProbeEffect* Probe(const std::string& title, bool enable = true) {
    auto* p = engine::Asset::Create<ProbeEffect>();
    p->Title = title;
    p->Enable = enable;
    p->log = &calls;
    return p;
  }
  // A main camera with a manager; the object starts inactive so the list can
  // be prepared before the first enable.
  PostProcessManager* Manager(std::vector<IPostProcess*> placed = {}, bool activate = true) {
    cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetActive(false);
    camera = cameraObject->AddComponent<engine::Camera>();
    auto* m = cameraObject->AddComponent<PostProcessManager>();
    // Placed effects go in before the first enable, so they stand ahead of the built-in ones that
    // the manager then appends.
    for (IPostProcess* p : placed) m->EffectList.push_back(p);
    // With activate off the caller can still change the list or the preset, and must activate
    // cameraObject itself.
    if (activate) cameraObject->SetActive(true);
    return m;
  }
  // Only the probes stay switched on.
  static void OnlyProbes(PostProcessHandle* h) {
    h->ForEachEffect([](IPostProcess* p) {
      if (!dynamic_cast<ProbeEffect*>(p)) p->Enable = false;
    });
  }

  std::vector<std::string> calls;
  engine::GameObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(PostProcessStackTest, EnablingTwiceAddsNothingAndAPlacedEffectKeepsItsPlace) {
  auto* placedBloom = engine::Asset::Create<TdBloom>();
  placedBloom->Title = "MyBloom";
  PostProcessManager* m = Manager({placedBloom});
  // The placed bloom fills the place of the built-in one although its title differs, so the match
  // goes by type: one placed plus twelve added make 13.
  ASSERT_EQ(m->EffectList.size(), 13u);
  EXPECT_EQ(m->EffectList[0].Get(), placedBloom);
  std::vector<std::string> titles;
  // A plus marks an effect that is switched on, a minus one that is off.
  for (const auto& e : m->EffectList) titles.push_back(e->Title + (e->Enable ? "+" : "-"));
  EXPECT_EQ(titles, (std::vector<std::string>{"MyBloom-", "SSSS-", "FXAA+", "ColorGrading-", "GodRay-", "Hotmap-",
                                              "TiltShiftBlur-", "Distortion-", "RadialBlur-", "DepthOfField-",
                                              "ToneMapping-", "ScreenWave-", "Final+"}));
  m->SetEnabled(false);
  m->SetEnabled(true);
  // The second enable goes through the list again, finds each type present and adds nothing.
  EXPECT_EQ(m->EffectList.size(), 13u);
  EXPECT_EQ(PostProcessHandle::Instance(), m);
}

TEST_F(PostProcessStackTest, UntitledAndMissingEntriesAreDroppedAtEnable) {
  // This probe never gets a Title; the string its constructor passes to the base does not count as
  // one.
  auto* untitled = engine::Asset::Create<ProbeEffect>();
  ProbeEffect* kept = Probe("Kept");
  auto* gone = Probe("Gone");
  PostProcessManager* m = Manager({untitled, kept, gone}, false);
  // Destroying it after it was listed leaves an entry that points to nothing, which is the second
  // kind the enable has to drop.
  engine::Object::DestroyImmediate(gone);
  cameraObject->SetActive(true);
  EXPECT_EQ(m->EffectList[0].Get(), kept);
  // Of the three placed entries only Kept is left, and the 13 built-in effects follow it.
  EXPECT_EQ(m->EffectList.size(), 14u);
}

TEST_F(PostProcessStackTest, PostResolutionTruncatesTheScaledSize) {
  PostProcessManager* m = Manager();
  PostProcessHandle::ResolutionScale = 0.75f;
  m->SetPostResolution({1079, 2340, 60});
  // 1079 * 0.75 is 809.25 and is cut to 809; 2340 * 0.75 is exactly 1755. The refresh rate of 60
  // is not carried over.
  EXPECT_EQ(m->PostResolution().width, 809);
  EXPECT_EQ(m->PostResolution().height, 1755);
  EXPECT_EQ(m->PostResolution().refreshRate, 0);
  ASSERT_NE(m->ColorTex, nullptr);
  EXPECT_EQ(m->ColorTex->width(), 809);
  EXPECT_EQ(m->DepthTex->depth(), 24);
  EXPECT_EQ(camera->targetColorBuffer(), m->ColorTex);
  EXPECT_EQ(camera->targetDepthBuffer(), m->DepthTex);
  EXPECT_EQ(camera->depthTextureMode(), engine::DepthTextureMode::Depth);
  // The camera draws its depth into this same texture, so shaders that read the global name see
  // the depth of the scene.
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_DepthTexDOF"), m->DepthTex);
}

TEST_F(PostProcessStackTest, AWriteOfTheStoredSizeDoesNothingAndAStoppedWriteWaitsForTheStart) {
  PostProcessManager* m = Manager();
  // The object id is compared instead of the pointer, because a rebuilt texture could land at the
  // same address.
  const engine::ObjectId before = engine::Ref<RenderTexture>(m->ColorTex).Id();
  // The stored size is already 1920x1080, and the differing refresh rate of 30 does not count as a
  // change.
  m->SetPostResolution({1920, 1080, 30});
  EXPECT_EQ(engine::Ref<RenderTexture>(m->ColorTex).Id(), before);
  EXPECT_EQ(m->StoredResolution().refreshRate, 0);

  m->SetEnabled(false);
  EXPECT_FALSE(m->Run);
  EXPECT_EQ(m->ColorTex, nullptr);
  // While stopped the manager only stores the size; the textures are built from it at the next
  // start.
  m->SetPostResolution({640, 360, 0});
  EXPECT_EQ(m->ColorTex, nullptr);
  m->SetEnabled(true);
  ASSERT_NE(m->ColorTex, nullptr);
  EXPECT_EQ(m->ColorTex->width(), 640);
  EXPECT_EQ(m->ColorTex->height(), 360);
}

TEST_F(PostProcessStackTest, SwitchChangesAreActedOnInTheNextLateFrame) {
  ProbeEffect* probe = Probe("Probe");
  PostProcessManager* m = Manager({probe});
  PostProcessHandle::ResolutionScale = 0.5f;
  m->SetPostResolution({1000, 800, 0});
  // The switch was on from the beginning, yet DoEnable comes only in this late frame.
  Step();
  // The start resized it at the screen size; the write rebuilt at the new one.
  EXPECT_EQ(calls, (std::vector<std::string>{"Probe.ReSize 1920x1080", "Probe.ReSize 1000x800", "Probe.DoEnable",
                                             "Probe.ReSize 1000x800", "Probe.Render"}));
  calls.clear();
  probe->Enable = false;
  // Writing Enable calls nothing by itself; the stack compares the switch with its own state in
  // the late frame.
  EXPECT_TRUE(calls.empty());
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"Probe.DoDisable"}));
  calls.clear();
  probe->Enable = true;
  Step();
  // A switched-off effect misses size changes, so it is given the current size again before it
  // renders.
  EXPECT_EQ(calls, (std::vector<std::string>{"Probe.DoEnable", "Probe.ReSize 1000x800", "Probe.Render"}));
}

TEST_F(PostProcessStackTest, SetResolutionScaleStopsAtOnceAndRestartsInTheLateFrame) {
  ProbeEffect* probe = Probe("Probe");
  probe->keepsSwitch = true;
  ProbeEffect* plain = Probe("Plain");
  ProbeEffect* off = Probe("Off", false);
  PostProcessManager* m = Manager({probe, plain, off});
  Step();
  // Drops the calls of the start and the first frame, so that only those caused by the scale
  // change are compared.
  calls.clear();
  PostProcessManager::SetResolutionScale(0.5f);
  // The rebuild at the new size resizes the one still switched on.
  EXPECT_EQ(calls, (std::vector<std::string>{"Probe.DoDisable", "Plain.DoDisable", "Probe.ReSize 1920x1080"}));
  EXPECT_TRUE(m->Run);
  // Half of 1920 is 960, although the probe above was told 1920x1080.
  EXPECT_EQ(m->ColorTex->width(), 960);
  calls.clear();
  Step();
  // Each gets one call: the one that kept its switch comes back on, the
  // plain one cleared its own and is told off again, as is the one never on.
  EXPECT_EQ(calls, (std::vector<std::string>{"Probe.DoEnable", "Probe.ReSize 1920x1080", "Plain.DoDisable",
                                             "Off.DoDisable", "Probe.Render"}));
}

TEST_F(PostProcessStackTest, DrawingEffectsPingPongAndOneThatDrawsNothingCostsNoSwap) {
  ProbeEffect* first = Probe("First");
  ProbeEffect* second = Probe("Second");
  PostProcessManager* m = Manager({first, second});
  // The built-in FXAA and Final would each want a share of the two textures and hide which probe
  // swapped them.
  OnlyProbes(m);
  Step();
  EXPECT_EQ(first->readFrom, m->ColorTex);
  EXPECT_EQ(first->wroteTo, m->DesTex);
  EXPECT_EQ(second->readFrom, m->DesTex);
  EXPECT_EQ(second->wroteTo, m->ColorTex);
  // Each probe wrote once, so the count is two and the finished picture is back in ColorTex.
  EXPECT_EQ(m->imageCount, 2);

  first->draws = false;
  Step();
  EXPECT_EQ(first->wroteTo, nullptr);
  EXPECT_EQ(second->readFrom, m->ColorTex);
  // First wrote nothing, so no swap took place and Second now gets the textures First had in the
  // frame before.
  EXPECT_EQ(second->wroteTo, m->DesTex);
  // The count starts anew each frame; otherwise it would be three here.
  EXPECT_EQ(m->imageCount, 1);
}

TEST_F(PostProcessStackTest, TheCheckViewRunsNoEffectAndWritesDesTex) {
  engine::Shader::Create("Hidden/PostProcess/TdPostCheck");
  ProbeEffect* probe = Probe("Probe");
  PostProcessManager* m = Manager({probe});
  m->RenderViewType = PostProcessHandle::RenderView::CheckView;
  Step();
  // The list need not be empty, since the start has already logged a ReSize; only renders are
  // ruled out.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Probe.Render"), 0);
  const auto& blits = engine::Blits::Records();
  // FXAA and Final are still switched on here, so the single blit shows that the built-in effects
  // were passed over as well.
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0].source.Get(), m->ColorTex);
  EXPECT_EQ(blits[0].destination.Get(), m->DesTex);
  EXPECT_EQ(blits[0].material.shaderName, "Hidden/PostProcess/TdPostCheck");
}

TEST_F(PostProcessStackTest, EffectsAreFoundByTheirExactTypeOnly) {
  auto* derived = engine::Asset::Create<DerivedBloom>();
  derived->Title = "Derived";
  PostProcessManager* m = Manager({derived});
  // Each entry derives from IPostProcess, so a lookup that accepted subclasses would return one
  // here.
  EXPECT_EQ(PostProcessManager::GetPostProcess<IPostProcess>(), nullptr);
  TdBloom* bloom = PostProcessManager::GetPostProcess<TdBloom>();
  ASSERT_NE(bloom, nullptr);
  // The derived bloom stands first in the list but does not count as a TdBloom. The manager
  // therefore added its own, and the lookup returns that one.
  EXPECT_EQ(bloom->Title, "Bloom");
  EXPECT_EQ(m->GetEffectListPost<DerivedBloom>(), derived);
  EXPECT_EQ(PostProcessManager::GetPostProcess(typeid(TdFXAA3))->Title, "FXAA");
}

TEST_F(PostProcessStackTest, StaticOperationsWithoutAnInstance) {
  // With no manager there is nothing to stop or rebuild, so only the static scale is stored. The
  // manager created further down picks it up.
  PostProcessManager::SetResolutionScale(0.5f);
  EXPECT_FLOAT_EQ(PostProcessHandle::ResolutionScale, 0.5f);
  EXPECT_EQ(PostProcessManager::GetPostProcess<TdBloom>(), nullptr);
  EXPECT_EQ(PostProcessManager::Resolution().width, 0);
  std::vector<std::string> heard;
  auto listener = std::make_shared<ScreenChange>(
      [&](bool ready, int w, int h) { heard.push_back(fmt::format("{} {}x{}", ready, w, h)); });
  PostProcessManager::ScreenChange(listener, true, true);
  PostProcessManager* m = Manager();
  PostProcessManager::ScreenChange(listener, true, true);
  // The first call had no manager to ask, so the listener heard false with the full screen size.
  // The second found one running and got true with 1920x1080 scaled by 0.5. The manager's start in
  // between adds no entry of its own.
  EXPECT_EQ(heard, (std::vector<std::string>{"false 1920x1080", "true 960x540"}));
  EXPECT_EQ(PostProcessManager::Resolution().width, 960);
  m->SetEnabled(false);
  EXPECT_EQ(PostProcessHandle::Instance(), m);  // not cleared when it stops
  // Only the destruction clears the instance, so a non-null Instance does not mean that the
  // manager is running.
  engine::Object::DestroyImmediate(cameraObject);
  EXPECT_EQ(PostProcessHandle::Instance(), nullptr);
}

TEST_F(PostProcessStackTest, StoppingRemovesEveryCommandBufferOfTheCamera) {
  PostProcessManager* m = Manager();
  camera->AddCommandBuffer(engine::CameraEvent::AfterForwardOpaque, std::make_shared<engine::CommandBuffer>("other"));
  camera->AddCommandBuffer(engine::CameraEvent::BeforeCulling, std::make_shared<engine::CommandBuffer>("mine"));
  m->SetEnabled(false);
  // Both buffers were added by this test, not by the manager. A stop takes them all the same, so
  // code that puts its own buffer on this camera has to add it again afterwards.
  EXPECT_EQ(camera->commandBufferCount(), 0);
  EXPECT_EQ(camera->targetColorBuffer(), nullptr);
}

TEST_F(PostProcessStackTest, TrackerReleasesOnlyWhatItHandedOutAndReleaseAllKeepsUiTextures) {
  auto& tracker = TdRenderTextureManager::Instance();
  RenderTexture* fx = tracker.Get(64, 32, 0, engine::RenderTextureFormat::ARGB32,
                                  engine::RenderTextureReadWrite::Linear, engine::FilterMode::Point,
                                  engine::TextureWrapMode::Clamp, "fx");
  // The last argument files the texture under the UI ones, which ReleaseAll passes over.
  RenderTexture* ui = tracker.Get(64, 32, 0, engine::RenderTextureFormat::ARGB32,
                                  engine::RenderTextureReadWrite::Linear, engine::FilterMode::Point,
                                  engine::TextureWrapMode::Clamp, "ui", true);
  EXPECT_EQ(fx->Name(), "fx");
  EXPECT_EQ(fx->filterMode(), engine::FilterMode::Point);
  EXPECT_EQ(fx->wrapMode(), engine::TextureWrapMode::Clamp);
  // Taken from the pool directly, so the tracker does not know it and must leave it alone.
  RenderTexture* foreign = RenderTexture::GetTemporary(8, 8);
  tracker.Release(foreign);
  tracker.Release(nullptr);
  // Still out are fx, ui and foreign: neither the unknown texture nor null changed anything.
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 3);
  tracker.ReleaseAll();
  EXPECT_EQ(tracker.TemporaryCount(), 0u);
  EXPECT_EQ(tracker.UITemporaryCount(), 1u);
  // ReleaseAll gave back fx alone. The two left, ui and foreign, are returned below, each by the
  // side that lent it.
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 2);
  tracker.Release(ui);
  RenderTexture::ReleaseTemporary(foreign);
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 0);
}

TEST_F(PostProcessStackTest, AThousandFramesOfSwitchingLeakNoTemporary) {
  ProbeEffect* probe = Probe("Probe");
  probe->borrows = true;
  ProbeEffect* other = Probe("Other");
  other->borrows = true;
  PostProcessManager* m = Manager({probe, other});
  for (int i = 0; i < 1000; ++i) {
    if (i % 3 == 0) probe->Enable = !probe->Enable;
    if (i % 7 == 0) other->Enable = !other->Enable;
    // A scale change also clears the switches of the running probes. At 250 both end up off, and
    // frame 252, a multiple of 3 and of 7, flips both on again.
    if (i % 250 == 0) PostProcessManager::SetResolutionScale(i % 500 == 0 ? 0.5f : 1.0f);
    Step();
  }
  // Guards the next check: a leak count of zero would mean nothing if the probes had hardly
  // borrowed.
  EXPECT_GT(RenderTexture::TemporaryBorrowTotal(), 500);
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 0);
  EXPECT_TRUE(m->Run);
}

TEST_F(PostProcessStackTest, TheHostServesTheLatestManagerAndStopsTheServedOneOnDisable) {
  auto* uiObject = engine::GameObject::Create("UICamera");
  uiObject->AddComponent<engine::Camera>();
  // The host is enabled before any manager exists, so it has to take up managers as they start.
  auto* host = uiObject->AddComponent<PostProcessManagerHost>();
  PostProcessManager* first = Manager();
  EXPECT_TRUE(first->Run);
  EXPECT_EQ(host->servedManager(), first);
  ASSERT_TRUE(first->GetUITarget);

  auto* secondObject = engine::GameObject::Create("Second");
  secondObject->AddComponent<engine::Camera>();
  auto* second = secondObject->AddComponent<PostProcessManager>();
  EXPECT_TRUE(second->Run);
  // A newer manager takes over the host without stopping the one served before.
  EXPECT_TRUE(first->Run);
  EXPECT_EQ(host->servedManager(), second);

  first->SetEnabled(false);
  EXPECT_FALSE(second->Run);
  EXPECT_TRUE(first->Run);  // the host stopped the one it served
  EXPECT_EQ(host->servedManager(), nullptr);
}

TEST_F(PostProcessStackTest, TheHostLendsItsComposeMaterialOnlyWithUseLinear) {
  // The shader has to exist before the host is created, or there would be nothing to build the
  // compose material from.
  engine::Shader::Create("Td/PostProcess/TdFinal");
  auto* uiObject = engine::GameObject::Create("UICamera");
  uiObject->AddComponent<engine::Camera>();
  auto* host = uiObject->AddComponent<PostProcessManagerHost>();
  PostProcessManager* m = Manager();
  RenderTexture* target = nullptr;
  // The target is handed in by reference and filled by the call, while the return value is the
  // material.
  engine::Material* compose = m->GetUITarget(target);
  ASSERT_NE(compose, nullptr);
  EXPECT_EQ(compose->shader()->Name(), "Td/PostProcess/TdFinal");
  EXPECT_EQ(target->Name(), "ui_rt");
  EXPECT_EQ(target->width(), 1920);
  EXPECT_TRUE(engine::Shader::IsKeywordEnabled("USE_LINEAR"));
  host->UseLinear = false;
  // The host acts on UseLinear in its frame, so the new value shows only after a Step.
  Step();
  EXPECT_EQ(m->GetUITarget(target), nullptr);
  EXPECT_FALSE(engine::Shader::IsKeywordEnabled("USE_LINEAR"));
}

TEST_F(PostProcessStackTest, APresetSwitchesEffectsOnceBeforeTheFirstStart) {
  auto* params = engine::Asset::Create<PostProcessParams>();
  // Bloom appears twice on purpose: the first entry wins and the second costs one warning. If the
  // later one won, Bloom would be on.
  params->m_datas = {{"Bloom", false, {}}, {"Bloom", true, {}}, {"SSSS", true, {}}};
  PostProcessManager* m = Manager({}, false);
  // Has to be set before the object is activated, because the preset is applied at the first
  // start.
  m->m_params = params;
  cameraObject->SetActive(true);
  EXPECT_FALSE(m->GetEffectListPost<TdBloom>()->Enable);
  EXPECT_EQ(m_log.Count(engine::LogType::Warning), 1u);
  // A name that the preset does not hold reads as switched off.
  EXPECT_FALSE(params->GetEffectEnable("Nothing"));
  EXPECT_TRUE(params->GetEffectEnable("SSSS"));
  EXPECT_TRUE(m->GetEffectListPost<TdSSSS>()->Enable);
  m->SetEnabled(false);
  m->GetEffectListPost<TdSSSS>()->Enable = false;  // switched off while stopped
  m->SetEnabled(true);  // and the preset is not applied again
  EXPECT_FALSE(m->GetEffectListPost<TdSSSS>()->Enable);
}

TEST_F(PostProcessStackTest, TheHostsUiCameraDrawsIntoUiRtWhichReachesTheScreenAfterItRendered) {
  auto* uiObject = engine::GameObject::Create("UICamera");
  auto* uiCamera = uiObject->AddComponent<engine::Camera>();
  uiCamera->SetDepth(10.0f);
  auto* host = uiObject->AddComponent<PostProcessManagerHost>();
  RenderTexture* first = host->uiTarget();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(uiCamera->targetColorBuffer(), first);
  EXPECT_EQ(first->depth(), 24);
  EXPECT_EQ(first->readWrite(), engine::RenderTextureReadWrite::Linear);
  // The total keeps growing over the whole run, so the test compares it with its value before the
  // frame.
  const long long screen = engine::Blits::ScreenWriteTotal();
  Step();
  EXPECT_EQ(engine::Blits::ScreenWriteTotal() - screen, 1);
  const auto& blits = engine::Blits::Records();
  ASSERT_FALSE(blits.empty());
  // No manager exists in this test: the host brings its texture to the screen alone, as the last
  // blit of the frame.
  EXPECT_EQ(blits.back().source.Get(), first);
  EXPECT_TRUE(blits.back().toScreen);
  EXPECT_EQ(TdFinalRT::instance().finalRT.Get(), first);

  // Disabled: the texture goes and the camera draws to the screen again; enabled: a new one.
  engine::Ref<RenderTexture> firstRef(first);
  host->SetEnabled(false);
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(uiCamera->targetColorBuffer(), nullptr);
  EXPECT_EQ(PostProcessManagerHost::Instance(), nullptr);
  // Taken anew after the host is off, so that a single further copy to the screen would show.
  const long long after = engine::Blits::ScreenWriteTotal();
  Step();
  EXPECT_EQ(engine::Blits::ScreenWriteTotal(), after);
  host->SetEnabled(true);
  EXPECT_NE(host->uiTarget(), nullptr);
  EXPECT_EQ(uiCamera->targetColorBuffer(), host->uiTarget());
}

}  // namespace
