// Screen and notch adaptation on the main UI: the canvas rules by aspect,
// the aspect watch and its events, minimised windows, the notch adapter's
// limit and centring, the recover component's mirror, and the camera rule.
#include "ui/ScreenAdaptation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "core/SimpleEventMgr.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/DevicePlatform.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestUtil.h"
#include "ui/MainUI.h"
#include "ui/UIModule.h"
#include "ui/UITopNotch.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Screen;

int g_qualityCalls = 0;
void CountQualityCall() { ++g_qualityCalls; }

class ScreenAdaptationTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Screen::SetResolution(1080, 2400);
    engine::GameObject* root = engine::GameObject::Create("GameMain");
    data = root->AddComponent<GameData>();
    BuildMainUI(root, data);
    GameConfig::gameData = data;
    GameConfig::IsInited = true;
    g_qualityCalls = 0;
    savedQuality = ScreenResolutionMonitor::applyQualitySettingLevel;
    ScreenResolutionMonitor::applyQualitySettingLevel = &CountQualityCall;
    SimpleEventMgr::Instance().RegisterFunc(EventDefine::SCREEN_REAL_RESOLUTION_CHANGE, [this] { ++nativeEvents; });
    Step();
  }
  void TearDown() override {
    SimpleEventMgr::Instance().RemoveFunc(EventDefine::SCREEN_REAL_RESOLUTION_CHANGE);
    ScreenResolutionMonitor::applyQualitySettingLevel = savedQuality;
    engine::DevicePlatform::Uninstall();
    CoreTest::TearDown();
  }

  ScreenResolutionMonitor* NewMonitor() {
    auto* m = engine::GameObject::Create("Monitor")->AddComponent<ScreenResolutionMonitor>();
    Step();
    return m;
  }
  // A device whose top cut-out is that many pixels tall.
  void ScriptCutout(float pixels = 80.0f) {
    auto& device = engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
    device.SetScreenCutouts({engine::Rect(500, static_cast<float>(Screen::Height()) - pixels, 200, pixels)});
  }
  engine::RectTransform* Root() const { return data->MainUIRoot.Get(); }
  engine::CanvasScaler* Scaler() const { return data->MainUIScaler.Get(); }
  engine::RectTransform* NewPanel() { return ui_test::NewRect("Panel", Root(), {100, 100}, {0, 30}); }

  GameData* data = nullptr;
  int nativeEvents = 0;
  void (*savedQuality)() = nullptr;
};

TEST_F(ScreenAdaptationTest, CanvasRulesByAspect) {
  struct Case {
    int w, h;
    float match, rootDelta;
  };
  ScreenResolutionMonitor* monitor = NewMonitor();
  for (const Case& c : {Case{1080, 2400, 0, 0}, Case{1080, 2640, 0, -64.444f}, Case{1536, 2048, 1, 0},
                        Case{1080, 1920, 0, 0}, Case{1000, 1750, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    Screen::SetResolution(c.w, c.h);
    monitor->CheckScreenResolution();
    EXPECT_EQ(Scaler()->matchWidthOrHeight(), c.match);
    EXPECT_EQ(Scaler()->referenceResolution(), engine::Vector2(640, 1136));  // no cut-outs: nothing added
    EXPECT_NEAR(Root()->sizeDelta().y, c.rootDelta, 0.01f);
  }
  EXPECT_FLOAT_EQ(MainUIRootHeightDelta(640.0f / 1500.0f), 0.0f);
}

TEST_F(ScreenAdaptationTest, HeightMatchingAddsTheNotchUpToItsLimit) {
  Screen::SetResolution(1536, 2048);
  ScriptCutout();
  Step();
  const float notch = GetUITopNotchEx(nullptr, 1000.0f);
  ASSERT_GT(notch, 0.0f);
  ScreenResolutionMonitor* monitor = NewMonitor();
  EXPECT_EQ(Scaler()->matchWidthOrHeight(), 1.0f);
  EXPECT_FLOAT_EQ(Scaler()->referenceResolution().y, 1136.0f + notch);
  EXPECT_FLOAT_EQ(monitor->referenceResolution.y, 1136.0f);

  // A notch exactly at the limit still counts here: only a taller one is
  // dropped. (The canvas took the grown reference: the notch in UI units changed.)
  Step();
  const float now = GetUITopNotch(nullptr);
  monitor->maxNotchHeight = now;
  monitor->CheckScreenResolution();
  EXPECT_FLOAT_EQ(Scaler()->referenceResolution().y, 1136.0f + now);
  monitor->maxNotchHeight = now - 0.5f;
  monitor->CheckScreenResolution();
  EXPECT_FLOAT_EQ(Scaler()->referenceResolution().y, 1136.0f);
}

// The notch is measured on the canvas's rectangle: the main UI root is
// stretched over it, so its size delta is 0, or negative right after a very
// tall screen, and would add no notch or take one away.
TEST_F(ScreenAdaptationTest, TheNotchAddedAfterAVeryTallScreenStillGrowsTheReference) {
  Screen::SetResolution(1080, 2640);
  ScreenResolutionMonitor* monitor = NewMonitor();
  ASSERT_LT(Root()->sizeDelta().y, 0.0f);
  Screen::SetResolution(1536, 2048);
  ScriptCutout();
  monitor->CheckScreenResolution();
  const float notch = GetUITopNotchEx(nullptr, monitor->maxNotchHeight);
  ASSERT_GT(notch, 0.0f);
  EXPECT_FLOAT_EQ(Scaler()->referenceResolution().y, 1136.0f + notch);
  EXPECT_EQ(Root()->sizeDelta().y, 0.0f);
}

TEST_F(ScreenAdaptationTest, RotationRaisesOnceAndTheNativeEventOneFrameLater) {
  Screen::SetResolution(1536, 2048);
  ScreenResolutionMonitor* monitor = NewMonitor();
  EXPECT_EQ(g_qualityCalls, 0);
  Screen::SetResolution(2048, 1536);
  Step();
  EXPECT_EQ(g_qualityCalls, 1);
  EXPECT_EQ(nativeEvents, 0);
  EXPECT_EQ(GameConfig::originWidth, 2048);
  EXPECT_EQ(GameConfig::originHeight, 1536);
  EXPECT_EQ(monitor->ScreenWidth(), 2048);
  Step();
  EXPECT_EQ(nativeEvents, 1);
  Step(3);
  EXPECT_EQ(g_qualityCalls, 1);
  EXPECT_EQ(nativeEvents, 1);

  // The same aspect at another size (a render scale) is not a change.
  Screen::SetResolution(1024, 768);
  Step(2);
  EXPECT_EQ(g_qualityCalls, 1);
}

TEST_F(ScreenAdaptationTest, AMinimisedWindowChangesNothing) {
  NewMonitor();
  const int originWidth = GameConfig::originWidth;
  Screen::SetResolution(0, 0);
  Step(2);
  Screen::SetResolution(1080, 2400);
  Step(2);
  EXPECT_EQ(g_qualityCalls, 0);
  EXPECT_EQ(nativeEvents, 0);
  EXPECT_EQ(GameConfig::originWidth, originWidth);
  Screen::SetResolution(1080, 0);
  Step();
  EXPECT_EQ(Root()->sizeDelta().y, 0.0f);
}

TEST_F(ScreenAdaptationTest, NotchAdapterInsetsBelowTheNotchOrCentresOnTallScreens) {
  Screen::SetResolution(1080, 1920);
  ScriptCutout();
  Step();
  const float n = GetUITopNotch(nullptr);
  ASSERT_GT(n, 0.0f);

  engine::RectTransform* panel = NewPanel();
  auto* adapter = panel->gameObject()->AddComponent<UINotchAdapter>();
  Step();  // start: every platform when the list is empty
  EXPECT_FLOAT_EQ(panel->sizeDelta().y, -n);
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, -0.5f * n);

  adapter->maxNotchHeight = n;  // at the limit: no notch
  adapter->SetNotch();
  EXPECT_FLOAT_EQ(panel->sizeDelta().y, 0.0f);
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 0.0f);

  // Taller than 640:1500 with half the excess covering the notch: centred.
  adapter->maxNotchHeight = 150.0f;
  Screen::SetResolution(1080, 2640);
  ScriptCutout(40.0f);
  adapter->SetNotch();
  const float d = 1500.0f - 640.0f * 2640.0f / 1080.0f;
  ASSERT_GE(std::fabs(d * 0.5f), GetUITopNotch(nullptr));
  EXPECT_FLOAT_EQ(panel->sizeDelta().y, d);
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 0.0f);

  // On another platform it does nothing at start.
  engine::RectTransform* other = NewPanel();
  other->gameObject()->AddComponent<UINotchAdapter>()->PlatformType = {PlatformType::iOS};
  Step();
  EXPECT_FLOAT_EQ(other->sizeDelta().y, 100.0f);
}

TEST_F(ScreenAdaptationTest, NotchRecoverMirrorsTheRootAndRedoesItAfterASizeChange) {
  Root()->SetSizeDelta({0, -64});
  Root()->SetAnchoredPosition({0, -12});
  engine::RectTransform* panel = NewPanel();
  auto* recover = panel->gameObject()->AddComponent<UINotchRecover>();
  EXPECT_TRUE(recover->isActive);  // Android is on the default list
  Step();
  EXPECT_EQ(recover->UIRoot.Get(), Root());
  recover->SetNotch();
  EXPECT_FLOAT_EQ(panel->sizeDelta().y, 64.0f);
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 12.0f);

  Root()->SetSizeDelta({0, -30});
  panel->SetSizeDelta({100, 10});
  EXPECT_TRUE(recover->isDirty);
  EXPECT_FLOAT_EQ(panel->sizeDelta().y, 10.0f);  // redone in the late frame
  Step();
  EXPECT_FLOAT_EQ(panel->sizeDelta().y, 30.0f);

  engine::RectTransform* off = NewPanel();
  auto* disabled = off->gameObject()->AddComponent<UINotchRecover>();
  disabled->platformType = {PlatformType::iOS};
  disabled->SetEnabled(false);
  disabled->SetEnabled(true);
  EXPECT_FALSE(disabled->isActive);
  EXPECT_FALSE(disabled->enabled());
}

// Copies keep their platform lists: an adapter for another platform stays
// put, and so does a recover component that was limited to one.
TEST_F(ScreenAdaptationTest, CopiesKeepTheirPlatformLists) {
  UIModule::RegisterComponentTypes();  // copies make the types by name
  Screen::SetResolution(1080, 1920);
  ScriptCutout();
  Root()->SetSizeDelta({0, -64});
  engine::RectTransform* panel = NewPanel();
  auto* adapter = panel->gameObject()->AddComponent<UINotchAdapter>();
  adapter->PlatformType = {PlatformType::iOS, PlatformType::PC};
  auto* recover = panel->gameObject()->AddComponent<UINotchRecover>();
  recover->platformType = {PlatformType::iOS};
  engine::GameObject* copy = engine::Instantiate(panel->gameObject(), Root());
  Step();
  auto* rect = static_cast<engine::RectTransform*>(copy->transform());
  ASSERT_NE(copy->GetComponent<UINotchAdapter>(), nullptr);
  ASSERT_NE(copy->GetComponent<UINotchRecover>(), nullptr);
  EXPECT_EQ(copy->GetComponent<UINotchAdapter>()->PlatformType,
            (std::vector<PlatformType>{PlatformType::iOS, PlatformType::PC}));
  EXPECT_EQ(copy->GetComponent<UINotchRecover>()->platformType, std::vector<PlatformType>{PlatformType::iOS});
  EXPECT_FALSE(copy->GetComponent<UINotchRecover>()->isActive);
  EXPECT_FLOAT_EQ(rect->sizeDelta().y, 100.0f);  // neither inset nor mirrored
}

TEST_F(ScreenAdaptationTest, CameraAdapterPicksItsValueFromTheScreenShape) {
  struct Case {
    int w, h;
    bool orthographic, fullScreen;
    float expected;
  };
  const float t1920 = (1920.0f / 1080.0f - 1.775f) / (2.34375f - 1.775f);
  EXPECT_NEAR(t1920, 0.005f, 0.0005f);
  Screen::SetCurrentResolution(1080, 1920);
  for (const Case& c : {Case{1080, 1920, false, true, 40 + 20 * t1920}, Case{1080, 1920, true, true, 5 + 5 * t1920},
                        Case{1080, 2400, false, false, 40 + 20 * (2400.0f / 1080 - 1.775f) / 0.56875f},
                        Case{1080, 3000, false, false, 60}, Case{1080, 1080, true, false, 5}}) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.fullScreen ? " full" : " window"));
    Screen::SetResolution(c.w, c.h, c.fullScreen);
    engine::GameObject* go = engine::GameObject::Create("Camera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetOrthographic(c.orthographic);
    auto* adapter = go->AddComponent<CameraScreenAdapter>();
    adapter->cameraFovRange = {40, 60};
    adapter->cameraSizeRange = {5, 10};
    Step();
    EXPECT_NEAR(c.orthographic ? camera->orthographicSize() : camera->fieldOfView(), c.expected, 1e-3f);
    engine::Object::DestroyImmediate(go);
  }
  // Full screen reads the display, not the window.
  Screen::SetResolution(1080, 3000, true);
  EXPECT_EQ(CameraScreenAdapter::GetScreenHeightWidth(), engine::Vector2(1920, 1080));
}

}  // namespace
