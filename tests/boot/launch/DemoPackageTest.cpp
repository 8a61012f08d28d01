// The packed demo content as the client finds it: the build's packaged folder
// (samples/PackDemo.cmake) with its protected asset-to-bundle table and the
// build's cipher key. Skipped when the build has no packed demo.
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/LoadModule.h"
#include "assets/ResourceModule.h"
#include "assets/config/LaunchLanguage.h"
#include "assets/config/LaunchPrefabData.h"
#include "assets/config/LoginLogoData.h"
#include "common/PackedDemo.h"
#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "ui/UIHierarchy.h"
#include "ui/UIModule.h"

namespace {

using namespace Lumora::GameFramework;
namespace fs = std::filesystem;

class DemoPackageTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    if (!testing_support::MountPackedDemo()) GTEST_SKIP() << "no packed demo";
    testing_support::StartContentModules<UIModule>();
  }
};

TEST_F(DemoPackageTest, TheLaunchTemplatesAndLanguagesLoadFromThePackedBundles) {
  for (const char* path : {"ui/panel/launch/NewLaunchPanel.prefab", "ui/panel/launch/LaunchTipPopupPanel.prefab",
                           "ui/panel/launch/LaunchSwitchPanel.prefab", "ui/panel/launch/Bg/LaunchBg_Default.prefab",
                           "ui/panel/notice/MaintainNoticePanel.prefab", "ui/panel/notice/AppUpdateNoticePanel.prefab",
                           "ui/panel/prepare/Prepare.prefab", "ui/panel/transition/NewLaunchTransitionPanel.prefab"}) {
    EXPECT_NE(ResourceModule::Instance()->Load(path, nullptr), nullptr) << path;
  }
  LaunchLanguage::LoadLanguage("arab");
  EXPECT_EQ(LaunchLanguage::GetLanguageStr("lang_tip"), "تنبيه");
  LaunchLanguage::Clear();
  LaunchLanguage::LoadLanguage("en");
  EXPECT_EQ(LaunchLanguage::GetLanguageStr("lang_retry"), "Retry");
  ASSERT_NE(LoginLogoData::Instance(), nullptr);
  EXPECT_EQ(LoginLogoData::Instance()->GetLogo("arab"), "login_logo_arab");
  EXPECT_NE(LaunchPrefabData::Instance(), nullptr);
  std::string bundle;
  EXPECT_TRUE(LoadModule::Instance()->FindAssetBundleNameFromAssetPath("Scenes/Launch.scene", bundle));
  EXPECT_EQ(bundle, "scene_launch");
  // The table is keyed in lower case, so the as-written and the lower-case queries agree.
  EXPECT_TRUE(LoadModule::Instance()->HasAsset("Scenes/Launch.scene"));
  EXPECT_TRUE(LoadModule::Instance()->HasAsset("ui/panel/launch/NewLaunchPanel.prefab"));
}

}  // namespace
