// The launch panel, the pop-up and the switch panel, on the demo templates:
// screen fitting, the top notch, progress and its waiting indicator, the
// background fallback, the pop-up presets and its buttons under injected
// pointer events.
#include <gtest/gtest.h>

#include "boot/launch/LaunchSwitchPanel.h"
#include "boot/launch/LaunchTipPopupPanel.h"
#include "boot/launch/NewLaunchBg.h"
#include "boot/launch/NewLaunchPanel.h"
#include "core/ConfigData.h"
#include "engine/Application.h"
#include "engine/DevicePlatform.h"
#include "engine/javabridge/JavaBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UITopNotch.h"
#include "ui/ViewFixture.h"

namespace view_testing {
namespace {

constexpr const char* kPanelPath = "ui/panel/launch/NewLaunchPanel.prefab";
constexpr const char* kPopupPath = "ui/panel/launch/LaunchTipPopupPanel.prefab";
constexpr const char* kSwitchPath = "ui/panel/launch/LaunchSwitchPanel.prefab";

TEST(ScreenFitTest, AspectDecidesBetweenTheScalerTheRootAndNothing) {
  const engine::Vector2 reference{640.0f, 1136.0f};
  using Fit = NewLaunchPanel::ScreenFit;
  // The aspect is width over height. At 0.4 the root's height changes by -100, unless the last
  // argument, which marks iOS, is true.
  const Fit narrow = NewLaunchPanel::ComputeScreenFit(0.4f, reference, 0.0f, false);
  EXPECT_TRUE(narrow.offsetRoot);
  EXPECT_FLOAT_EQ(narrow.rootHeightOffset, -100.0f);
  EXPECT_FALSE(NewLaunchPanel::ComputeScreenFit(0.4f, reference, 0.0f, true).offsetRoot) << "not on iOS";
  // Wide screens keep the reference width and add the notch to the height: 1136 + 44 = 1180.
  const Fit wide = NewLaunchPanel::ComputeScreenFit(0.6f, reference, 44.0f, false);
  EXPECT_TRUE(wide.matchHeight);
  EXPECT_EQ(wide.referenceResolution, engine::Vector2(640.0f, 1180.0f));
  // 0.5625 and about 0.462 lie between the two cases and must trigger neither, even with a notch
  // of 44.
  for (float aspect : {1080.0f / 1920.0f, 1242.0f / 2688.0f}) {
    const Fit none = NewLaunchPanel::ComputeScreenFit(aspect, reference, 44.0f, false);
    EXPECT_FALSE(none.matchHeight || none.offsetRoot) << aspect;
  }
}

TEST(TopNotchTest, TheTallestCutOutInUIUnitsAndZeroWithout) {
  EXPECT_FLOAT_EQ(TopNotchOf({}, 2000.0f, 1136.0f), 0.0f);
  // A 100 px cut-out at the top of a 2000 px screen shown 1000 units high: 50 units.
  EXPECT_FLOAT_EQ(TopNotchOf({engine::Rect(400, 1900, 200, 100)}, 2000.0f, 1000.0f), 50.0f);
  // The second cut-out is 200 px high: 200 x 1000 / 2000 = 100 units. The tallest counts, not the
  // sum, which would be 150.
  EXPECT_FLOAT_EQ(TopNotchOf({engine::Rect(400, 1900, 200, 100), engine::Rect(0, 1800, 50, 200)}, 2000.0f, 1000.0f),
                  100.0f);
}

class LaunchScreensTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    AddBundle("ui_panel_launch", DemoBundleContent("bundles", "ui_panel_launch"));
    AddBundle("launch_language", DemoBundleContent("bundles", "launch_language"));
    // The background table names a festival background, not on the device, for Taiwan.
    AddBundle("launch_table", {{"config/Launch_Prefab.asset",
                                R"({"Config": [{"prefabName": "LaunchBg_Festival", "countryCode": ["TW"],
                                    "lan": ["zz"], "beginTime": [0], "endTime": [4102444800]}]})"}});
    PublishAll();
    GameConfig::Language = "en";
    LaunchLanguage::InitLanguage();
    // The stored background name lasts between launches, so a name left by another test must not
    // decide which background the panel picks.
    engine::PlayerPrefs::DeleteKey(LaunchBackground::kPrefsKey);
  }
  void TearDown() override {
    // Removes the scripted device even when a test stopped early, so that its cut-outs do not
    // change the fitting in the next one.
    engine::DevicePlatform::Uninstall();
    ViewTest::TearDown();
  }

  // The screen size is set first: the panel fits the UI when it is created.
  NewLaunchPanel* MakePanel(int width = 1080, int height = 1920) {
    engine::Screen::SetResolution(width, height);
    engine::GameObject* go = resources->Load(kPanelPath, canvas->transform());
    if (!go) return nullptr;
    Step();  // Start
    return go->GetComponent<NewLaunchPanel>();
  }
  LaunchTipPopupPanel* MakePopup() {
    engine::GameObject* go = resources->Load(kPopupPath, canvas->transform());
    Step();
    return go ? go->GetComponent<LaunchTipPopupPanel>() : nullptr;
  }
  // One click, handled by the event system in the next frame.
  void Click(const engine::Vector2& at) {
    Step(2, 0.06f);  // past the buttons' click guard: two frames and more than 0.1 s
    engine::EventSystem::InjectClick(at);
    Step();
  }
};

TEST_F(LaunchScreensTest, ScreenFittingChangesTheScalerTheRootOrNothing) {
  const engine::Vector2 reference = scaler->referenceResolution();
  const float match = scaler->matchWidthOrHeight();
  // The same two aspects as in the pure calculation above, now against the live canvas. The
  // scaler's values were read beforehand, since a change made by a panel would show in a later
  // reading.
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1242, 2688}}) {
    MakePanel(w, h);
    EXPECT_EQ(scaler->referenceResolution(), reference) << w << "x" << h;
    EXPECT_EQ(scaler->matchWidthOrHeight(), match);
    EXPECT_EQ(MainUIRoot()->sizeDelta().y, 0.0f);
  }
  MakePanel(800, 2000);  // 0.4 on Android
  EXPECT_FLOAT_EQ(MainUIRoot()->sizeDelta().y, -100.0f);
}

TEST_F(LaunchScreensTest, AWideScreenMatchesHeightWithTheNotchAdded) {
  auto& device = engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
  // The rect counts y from the bottom: 1920 + 80 = 2000 reaches the top edge, so the cut-out is a
  // notch of 80 px.
  device.SetScreenCutouts({engine::Rect(500, 1920, 200, 80)});
  engine::Screen::SetResolution(1200, 2000);
  Step();  // the canvas takes the screen size
  // Read before the panel exists, because the panel changes the scaler and with it the size of a
  // UI unit. 150 is the tallest notch accepted.
  const float notch = GetUITopNotchEx(nullptr, 150.0f);
  EXPECT_GT(notch, 0.0f);
  MakePanel(1200, 2000);  // aspect 0.6
  EXPECT_EQ(scaler->matchWidthOrHeight(), 1.0f);
  EXPECT_FLOAT_EQ(scaler->referenceResolution().y, 1136.0f + notch);
  EXPECT_EQ(GetUITopNotchEx(nullptr, notch - 1.0f), 0.0f) << "taller than allowed: 0";
  engine::DevicePlatform::Uninstall();
  EXPECT_EQ(GetUITopNotch(nullptr), 0.0f) << "a desktop screen has no notch";
}

TEST_F(LaunchScreensTest, TheIndicatorShowsOnlyAfterMoreThanTwoSecondsOfTheSameProgress) {
  NewLaunchPanel* panel = MakePanel();
  ASSERT_NE(panel, nullptr);
  panel->OnChangeTaskName("lang_updatever");
  EXPECT_EQ(panel->TxtTaskTitle->text(), "Checking the version");
  panel->OnProgress(0.5f);
  // 20 steps of 0.1 s with an unchanged value reach the limit without passing it; the ten steps of
  // the next loop bring it to 3 s. Reporting the same value again must not restart the count.
  for (int i = 0; i < 20; ++i) {  // 2 s exactly
    Step(1, 0.1f);
    panel->OnProgress(0.5f);
  }
  EXPECT_FALSE(panel->IsNetWaitShown()) << "not at 2 s";
  for (int i = 0; i < 10; ++i) {
    Step(1, 0.1f);
    panel->OnProgress(0.5f);
  }
  EXPECT_TRUE(panel->IsNetWaitShown());
  EXPECT_TRUE(panel->NetWaitPanel->gameObject()->activeSelf());
  panel->OnProgress(0.6f);
  EXPECT_FALSE(panel->IsNetWaitShown());
  EXPECT_FALSE(panel->NetWaitPanel->gameObject()->activeSelf());
}

TEST_F(LaunchScreensTest, TheBarMovesByItsWidthAndToTheLeftInRightToLeftLanguages) {
  NewLaunchPanel* panel = MakePanel();
  const float width = panel->ImgSlider->sizeDelta().x;
  // A quarter of the progress moves the bar a quarter of its own width. The language is looked up
  // when progress is reported, so the change to arab below takes effect on a panel already made.
  panel->OnProgress(0.25f);
  EXPECT_FLOAT_EQ(panel->ImgSlider->anchoredPosition().x, width * 0.25f);
  GameConfig::Language = "arab";
  panel->OnProgress(0.5f);
  EXPECT_FLOAT_EQ(panel->ImgSlider->anchoredPosition().x, -width * 0.5f);
}

TEST_F(LaunchScreensTest, FirstFrameTextsButtonsAndVersion) {
  // Set before the panel is made, as the version text is composed then: the version, a dot and the
  // resource number, ending in .7.
  HotFixConfig::SetResVersion(7);
  NewLaunchPanel* panel = MakePanel();
  EXPECT_EQ(panel->TxtVersion->text(), ConfigData::Instance().Version + ".7");
  EXPECT_EQ(panel->TxtBtnHelp->text(), "Help");
  EXPECT_FALSE(panel->ObjBtnEnterGame->gameObject()->activeSelf());
  EXPECT_FALSE(panel->ObjBtnStore->gameObject()->activeSelf());
  EXPECT_FALSE(panel->BtnSwitch->gameObject()->activeSelf());
  std::string pressed;
  // Shows the button and stores the handler. The click passes on the name EnterGame_Downloading
  // and hides the button again.
  panel->ShowEnterGame([&](const std::string& name) { pressed = name; });
  Step();
  Click(CentreOf(panel->BtnEnterGame->gameObject()->GetComponent<engine::RectTransform>()));
  EXPECT_EQ(pressed, "EnterGame_Downloading");
  EXPECT_FALSE(panel->ObjBtnEnterGame->gameObject()->activeSelf());
  HotFixConfig::State().isOldApp = true;
  panel->CheckShowStore();
  EXPECT_TRUE(panel->ObjBtnStore->gameObject()->activeSelf());
}

TEST_F(LaunchScreensTest, AMissingBackgroundGivesTheDefaultAndResetsThePreference) {
  engine::PlayerPrefs::SetString(LaunchBackground::kPrefsKey, "LaunchBg_Festival");
  NewLaunchPanel* panel = MakePanel();
  // One child: the background that could not be loaded leaves nothing beside the default. The
  // stored name is overwritten too, so the next launch does not ask for the missing one again.
  ASSERT_EQ(panel->ObjLaunchBgParent->Children().size(), 1u);
  EXPECT_EQ(panel->ObjLaunchBgParent->Children()[0]->gameObject()->Name(), "LaunchBg_Default");
  EXPECT_EQ(engine::PlayerPrefs::GetString(LaunchBackground::kPrefsKey), "LaunchBg_Default");
}

TEST_F(LaunchScreensTest, ATableAnswerThatIsNotOnTheDeviceGivesTheDefaultAndResetsThePreference) {
  engine::PlayerPrefs::SetString(LaunchBackground::kPrefsKey, "LaunchBg_Old");
  GameConfig::CountryCode = "TW";
  // The time lies between beginTime and endTime of the festival entry, so for TW the table wins
  // over the stored name. The panel then cannot load the festival background and falls back, and
  // the stored LaunchBg_Old is replaced as well.
  EXPECT_EQ(LaunchBackground::ChooseName("TW", 1700000000), "LaunchBg_Festival");
  EXPECT_EQ(LaunchBackground::ChooseName("FR", 1700000000), "LaunchBg_Old") << "no answer: the stored name";
  NewLaunchPanel* panel = MakePanel();
  ASSERT_EQ(panel->ObjLaunchBgParent->Children().size(), 1u);
  EXPECT_EQ(panel->ObjLaunchBgParent->Children()[0]->gameObject()->Name(), "LaunchBg_Default");
  EXPECT_EQ(engine::PlayerPrefs::GetString(LaunchBackground::kPrefsKey), "LaunchBg_Default");
  EXPECT_TRUE(panel->ObjTWLimit->gameObject()->activeSelf()) << "the regional notice in Taiwan";
  GameConfig::CountryCode.clear();
}

TEST_F(LaunchScreensTest, RetryRunsAsOftenAsItIsPressed) {
  LaunchTipPopupPanel* popup = MakePopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsShown()) << "hidden at creation";
  int retries = 0;
  // The same pop-up is shown three times. Each show must replace the handler of the one before; if
  // handlers piled up, the count would be 1 + 2 + 3 = 6.
  for (int i = 0; i < 3; ++i) {
    popup->ShowNetWorkError([&] { ++retries; });
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->TxtTitle->text(), "Notice");
    EXPECT_EQ(popup->TxtYellow->text(), "Retry");
    Step();
    Click(CentreOf(popup->BtnYellow->gameObject()->GetComponent<engine::RectTransform>()));
    EXPECT_FALSE(popup->IsShown());
  }
  EXPECT_EQ(retries, 3);
}

TEST_F(LaunchScreensTest, TheHotFixTipsCloseButtonOpensTheHelpDeskAndThePopUpStays) {
  LaunchTipPopupPanel* popup = MakePopup();
  int ok = 0;
  popup->ShowHotFixTip(3.5f, [&] { ++ok; });
  EXPECT_NE(popup->TxtContent->text().find("3.5 MB"), std::string::npos) << popup->TxtContent->text();
  Step();
  auto conversations = [] {
    int n = 0;
    // The bridge keeps a running list of calls, so the test counts the matching ones and compares
    // with the number taken before the click. The comparison adds 1 or 0.
    for (const auto& call : engine::javabridge::JavaBridge::Calls()) n += call.method == "showConversation";
    return n;
  };
  const int before = conversations();
  Click(CentreOf(popup->BtnClose->gameObject()->GetComponent<engine::RectTransform>()));
  EXPECT_EQ(conversations(), before + 1);
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(ok, 0);
  Click(CentreOf(popup->BtnRed->gameObject()->GetComponent<engine::RectTransform>()));
  EXPECT_EQ(conversations(), before + 2);
  EXPECT_TRUE(popup->IsShown()) << "contact support keeps the pop-up up";
}

TEST_F(LaunchScreensTest, TheMaskIgnoresClicksUnderEveryPresetWhileTheButtonsTakeThem) {
  LaunchTipPopupPanel* popup = MakePopup();
  std::vector<std::string> calls;
  // The inner lambda is kept by the pop-up after action has returned, so it copies what; a
  // reference to that parameter would dangle. The calls list lives for the whole test and can be
  // taken by reference.
  auto action = [&](const char* what) { return [&calls, what] { calls.push_back(what); }; };
  auto button = [&](const char* what) {
    // Joins the label of the handler with the name the button passes, so the list shows which
    // handler ran and from which button.
    return [&calls, what](const std::string& name) { calls.push_back(std::string(what) + ":" + name); };
  };
  const std::vector<std::function<void()>> presets = {
      [&] { popup->ShowNetWorkError(action("retry")); },
      [&] { popup->ShowHotFixError(action("retry")); },
      [&] { popup->ShowObbError(action("retry")); },
      [&] { popup->ShowUnPackError(action("skip"), action("retry")); },
      [&] { popup->ShowHotFixTip(1.0f, action("ok")); },
      [&] { popup->ShowDownloadSplitAsset(12.5f, button("enter"), button("download")); },
      [&] { popup->ShowDownloadSplitAssetError("download_tips_06", button("enter"), button("download")); },
  };
  // The pop-up is left open between presets, so each one is set up over the last. The list is
  // emptied right before the click, so an entry found afterwards belongs to that click.
  for (size_t i = 0; i < presets.size(); ++i) {
    presets[i]();
    Step();
    calls.clear();
    Click({5.0f, 5.0f});  // a corner: only the mask is there
    EXPECT_TRUE(calls.empty()) << "preset " << i;
    EXPECT_TRUE(popup->IsShown()) << "preset " << i;
  }
  popup->ShowDownloadSplitAsset(12.5f, button("enter"), button("download"));
  Step();
  calls.clear();
  Click(CentreOf(popup->BtnRed->gameObject()->GetComponent<engine::RectTransform>()));
  ASSERT_EQ(calls.size(), 1u);
  // The red button of this preset runs the first of the two handlers: label enter, then the name
  // EnterGame_PopupView. It also hides the pop-up, unlike the red button of the hot-fix tip.
  EXPECT_EQ(calls[0], "enter:EnterGame_PopupView");
  EXPECT_FALSE(popup->IsShown());
  // The same corner does reach the mask once it is allowed to close.
  popup->ShowNetWorkError(action("retry"));
  // Set after the preset is shown. A click on the mask then does not just dismiss the pop-up: it
  // runs the retry as well, as the button would.
  popup->BtnMaskEnable = true;
  Step();
  calls.clear();
  Click({5.0f, 5.0f});
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(calls, std::vector<std::string>{"retry"});
}

TEST_F(LaunchScreensTest, TheSplitAssetTitleUsesTheLanguagesNumberFormat) {
  LaunchTipPopupPanel* popup = MakePopup();
  // Two decimals and a comma for the thousands: 1234.5 becomes 1,234.50. The handlers can be null
  // here because no button is pressed.
  popup->ShowDownloadSplitAsset(1234.5f, nullptr, nullptr);
  EXPECT_EQ(popup->TxtTitle->text(), "Extra content (1,234.50 MB)");
  popup->ShowDownloadSplitAssetError("download_tips_06", nullptr, nullptr);
  EXPECT_EQ(popup->TxtContent->text(), LaunchLanguage::GetLanguageStr("download_tips_06"));
}

TEST_F(LaunchScreensTest, TheSwitchPanelIsOpenWhileActiveAndItsCloseButtonsCloseIt) {
  engine::GameObject* go = resources->Load(kSwitchPath, canvas->transform());
  ASSERT_NE(go, nullptr);
  auto* panel = go->GetComponent<LaunchSwitchPanel>();
  ASSERT_NE(panel, nullptr);
  Step();
  EXPECT_EQ(panel->TxtTitle->text(), "Switch account");
  EXPECT_FALSE(panel->BtnGoogle->transform()->Parent()->gameObject()->activeSelf());
  panel->Close();
  EXPECT_FALSE(panel->IsOpen());
  // Open brings the same object back after Close, so the panel was hidden and not destroyed. The
  // step after it gives the reopened panel a frame before the click.
  panel->Open();
  EXPECT_TRUE(panel->IsOpen());
  Step();
  Click(CentreOf(panel->BtnClose->gameObject()->GetComponent<engine::RectTransform>()));
  EXPECT_FALSE(panel->IsOpen());
}

}  // namespace
}  // namespace view_testing
