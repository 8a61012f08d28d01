// The packed demo content as the client finds it: the build's packaged folder
// (samples/PackDemo.cmake) with its protected asset-to-bundle table and the
// build's cipher key. Skipped when the build has no packed demo.
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/AssetModule.h"
#include "assets/CacheModule.h"
#include "assets/KyrSecure.h"
#include "assets/LoadModule.h"
#include "assets/ResourceModule.h"
#include "assets/config/LaunchLanguage.h"
#include "assets/config/LaunchPrefabData.h"
#include "assets/config/LoginLogoData.h"
#include "boot/ModuleManager.h"
#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "core/TimerModule.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "ui/UIHierarchy.h"
#include "ui/UIModule.h"

namespace {

using namespace Lumora::GameFramework;
namespace fs = std::filesystem;

// <build>/tests/<binary> -> <build>.
fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

class DemoPackageTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const fs::path demo = BuildDir() / "demo";
    const fs::path key = BuildDir() / "demo-keys" / "kyrsecure.key";
    if (!fs::exists(demo / "Resources" / "version.json") || !fs::exists(key)) GTEST_SKIP() << "no packed demo";
    fs::copy(demo, engine::Application::StreamingAssetsPath(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Security::KyrSecure::SetKeyFile(key.string());
    Security::KyrSecure::Reset();
    ConfigData::Reset();
    auto& modules = ModuleManager::Instance();
    modules.Add<TimerModule>(true);
    modules.Add<AssetModule>(true);
    modules.Add<CacheModule>(true);
    modules.Add<LoadModule>(true);
    modules.Add<ResourceModule>(true);
    modules.Add<UIModule>(true);
    AssetModule::Instance()->Init();
    LoadModule::Instance()->Init();
    ResourceModule::Instance()->Init();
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
