#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "common/EngineFixture.h"
#include "engine/DevicePlatform.h"
#include "engine/Engine.h"

namespace {

using engine::DeviceLocale;
using engine::DevicePlatform;
using engine::LinuxDevicePlatform;
using engine::ScriptedDevicePlatform;

// Sets environment variables for one test and puts the old values back.
class EnvScope {
 public:
  void Set(const char* name, const char* value) {
    if (!m_saved.contains(name)) {
      const char* old = std::getenv(name);
      m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvScope() {
    for (const auto& [name, value] : m_saved) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> m_saved;
};

TEST(LocaleNameTest, ParsesSystemAndTagForms) {
  struct Case {
    const char* name;
    const char* language;
    const char* script;
    const char* country;
  };
  const Case cases[] = {
      {"zh_CN.UTF-8", "zh", "", "CN"},
      {"zh_TW", "zh", "", "TW"},
      {"zh-Hant-HK", "zh", "Hant", "HK"},
      {"zh_hans", "zh", "Hans", ""},
      {"sr_RS@latin", "sr", "", "RS"},
      {"pt_BR.utf8", "pt", "", "BR"},
      {"es-419", "es", "", "419"},
      {"FR", "fr", "", ""},
      {"C", "en", "", ""},
      {"C.UTF-8", "en", "", ""},
      {"POSIX", "en", "", ""},
      {"", "en", "", ""},
  };
  for (const auto& c : cases) {
    const DeviceLocale locale = engine::ParseLocaleName(c.name);
    EXPECT_EQ(locale.language, c.language) << c.name;
    EXPECT_EQ(locale.script, c.script) << c.name;
    EXPECT_EQ(locale.country, c.country) << c.name;
  }
}

TEST(LocaleNameTest, SystemLanguageResolvesChineseScripts) {
  const std::pair<const char*, const char*> cases[] = {
      {"zh_CN", "zh_cn"}, {"zh_SG", "zh_cn"},   {"zh-Hans", "zh_cn"}, {"zh_TW", "zh_tw"}, {"zh_HK", "zh_tw"},
      {"zh_MO", "zh_tw"}, {"zh-Hant", "zh_tw"}, {"zh", "zh"},         {"fr_FR", "fr"},    {"ar_EG.UTF-8", "ar"},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(DevicePlatform::SystemLanguageOf(engine::ParseLocaleName(name)), expected) << name;
  }
}

TEST(LinuxDevicePlatformTest, LocalesComeFromTheEnvironment) {
  EnvScope env;
  env.Set("LC_ALL", "zh_HK.UTF-8");
  env.Set("LC_MESSAGES", "de_DE");
  env.Set("LANGUAGE", "zh_HK:en_GB:fr");
  LinuxDevicePlatform platform;
  EXPECT_EQ(platform.GetSystemLanguage(), "zh_tw");
  EXPECT_EQ(platform.GetLocaleDefaultLanguage(), "zh");
  EXPECT_EQ(platform.GetLocaleDefaultCountry(), "HK");
  EXPECT_EQ(platform.GetLanguageByOS(1), "en");
  EXPECT_EQ(platform.GetCountryByOS(1), "GB");
  EXPECT_EQ(platform.GetLanguageByOS(2), "fr");
  EXPECT_EQ(platform.GetCountryByOS(2), "");
  EXPECT_EQ(platform.GetLanguageByOS(3), "");
  EXPECT_EQ(platform.GetLanguageByOS(-1), "");
  EXPECT_EQ(platform.GetCountry(), "HK");  // no country set: the locale's

  // LC_ALL wins over LC_MESSAGES, which wins over LANG.
  env.Set("LC_ALL", nullptr);
  env.Set("LANG", "ja_JP.UTF-8");
  EXPECT_EQ(platform.GetLocaleDefaultLanguage(), "de");
  env.Set("LC_MESSAGES", nullptr);
  EXPECT_EQ(platform.GetSystemLanguage(), "ja");

  // The C locale ignores the preference list; bare Chinese stays "zh".
  env.Set("LANG", "C");
  EXPECT_EQ(platform.GetLocales().size(), 1u);
  EXPECT_EQ(platform.GetSystemLanguage(), "en");
  env.Set("LANG", "zh");
  env.Set("LANGUAGE", nullptr);
  EXPECT_EQ(platform.GetSystemLanguage(), "zh");
}

TEST(LinuxDevicePlatformTest, SettingsAreReported) {
  engine::LinuxDeviceSettings settings;
  settings.apiLevel = 33;
  settings.model = "Bench Rig";
  settings.country = "TW";
  settings.networkType = engine::NetworkType::Mobile;
  settings.systemFeatures = {"org.chromium.arc"};
  LinuxDevicePlatform platform(settings);
  EXPECT_EQ(platform.GetAPILevel(), 33);
  EXPECT_EQ(platform.GetDeviceModel(), "Bench Rig");
  EXPECT_EQ(platform.GetCountry(), "TW");
  EXPECT_EQ(platform.GetNetworkType(), engine::NetworkType::Mobile);
  EXPECT_TRUE(platform.HasSystemFeature("org.chromium.arc"));
  EXPECT_FALSE(platform.HasSystemFeature("com.google.android.play.feature.HPE_EXPERIENCE"));
  EXPECT_TRUE(platform.GetScreenCutouts().empty());
  EXPECT_FALSE(platform.MoveTaskToBack(true));
}

TEST(LinuxDevicePlatformTest, MemoryFilesAreReadInBytes) {
  testing_support::TempDir dir;
  const std::string file = (dir / "meminfo").string();
  std::ofstream(file) << "MemTotalish:   1 kB\nMemTotal:       2048 kB\nHugePages_Total:       7\nVmRSS:\n";
  EXPECT_EQ(LinuxDevicePlatform::ReadMeminfoBytes(file, "MemTotal"), 2048 * 1024);
  EXPECT_EQ(LinuxDevicePlatform::ReadMeminfoBytes(file, "HugePages_Total"), 7);
  EXPECT_EQ(LinuxDevicePlatform::ReadMeminfoBytes(file, "VmRSS"), 0);
  EXPECT_EQ(LinuxDevicePlatform::ReadMeminfoBytes(file, "Missing"), 0);
  EXPECT_EQ(LinuxDevicePlatform::ReadMeminfoBytes((dir / "none").string(), "MemTotal"), 0);

  LinuxDevicePlatform platform;
  const int64_t total = platform.GetTotalMemory();
  const int64_t used = platform.GetUsageMemory();
  EXPECT_GT(used, 0);
  EXPECT_GT(total, used);
}

class DevicePlatformEngineTest : public testing_support::EngineTest {
 protected:
  std::filesystem::path Packaged() { return Engine().Options().packagedPath; }
  std::filesystem::path Persistent() { return Engine().Options().persistentDataPath; }
};

TEST_F(DevicePlatformEngineTest, PackagedFilesAreReadBelowThePackagedFolder) {
  std::filesystem::create_directories(Packaged() / "data");
  std::ofstream(Packaged() / "data" / "a.bin", std::ios::binary) << "abc";
  std::ofstream(m_dir / "outside.txt") << "secret";
  LinuxDevicePlatform platform;

  EXPECT_TRUE(platform.IsAssetExist("data/a.bin"));
  EXPECT_TRUE(platform.IsAssetExist("data/./a.bin"));
  EXPECT_FALSE(platform.IsAssetExist("data"));  // a folder is no file
  EXPECT_FALSE(platform.IsAssetExist("data/b.bin"));
  ASSERT_TRUE(platform.LoadFile("data/a.bin"));
  EXPECT_EQ(*platform.LoadFile("data/a.bin"), (std::vector<uint8_t>{'a', 'b', 'c'}));

  // Nothing outside the packaged folder is reachable.
  for (const std::string& path :
       {std::string("../outside.txt"), std::string("data/../../outside.txt"), (m_dir / "outside.txt").string()}) {
    EXPECT_FALSE(platform.IsAssetExist(path)) << path;
    EXPECT_FALSE(platform.LoadFile(path)) << path;
    EXPECT_FALSE(platform.CopyFileTo(path, (Persistent() / "x").string())) << path;
  }

  const std::string target = (Persistent() / "copy.bin").string();
  std::ofstream(target) << "older and longer";
  EXPECT_TRUE(platform.CopyFileTo("data/a.bin", target));
  std::ifstream in(target);
  std::ostringstream copied;
  copied << in.rdbuf();
  EXPECT_EQ(copied.str(), "abc");
  EXPECT_FALSE(platform.CopyFileTo("data/missing.bin", target));
}

TEST_F(DevicePlatformEngineTest, DiskAndRestartOnLinux) {
  LinuxDevicePlatform platform;
  EXPECT_GT(platform.GetAvailableDiskSize(), 0);
  EXPECT_FALSE(platform.RestartRequested());
  platform.RestartActivity();
  EXPECT_TRUE(platform.RestartRequested());
  EXPECT_TRUE(Engine().QuitRequested());
}

TEST_F(DevicePlatformEngineTest, ScriptedCopyFailureLeavesItsPartialFile) {
  std::ofstream(Packaged() / "big.bin", std::ios::binary) << "0123456789";
  ScriptedDevicePlatform platform;
  const std::string target = (Persistent() / "big.bin").string();
  platform.FailNextCopies(1, 4);
  EXPECT_FALSE(platform.CopyFileTo("big.bin", target));
  EXPECT_EQ(std::filesystem::file_size(target), 4u);
  EXPECT_TRUE(platform.CopyFileTo("big.bin", target));
  EXPECT_EQ(std::filesystem::file_size(target), 10u);
  EXPECT_EQ(platform.CopyCalls(), 2);
}

TEST(DevicePlatformTest, InstallReplacesTheCurrentPlatform) {
  DevicePlatform& original = DevicePlatform::Current();
  EXPECT_NE(dynamic_cast<LinuxDevicePlatform*>(&original), nullptr);

  auto& scripted = DevicePlatform::Install(std::make_unique<ScriptedDevicePlatform>());
  EXPECT_EQ(&DevicePlatform::Current(), &scripted);
  scripted.SetLocales({"zh_TW", "en_US"});
  scripted.SetTotalMemory(3LL << 30);
  scripted.SetNetworkType(engine::NetworkType::Mobile);
  scripted.SetScreenCutouts({engine::Rect(0, 2300, 1080, 100)});
  DevicePlatform& current = DevicePlatform::Current();
  EXPECT_EQ(current.GetSystemLanguage(), "zh_tw");
  EXPECT_EQ(current.GetCountryByOS(1), "US");
  EXPECT_EQ(current.GetTotalMemory(), 3LL << 30);
  EXPECT_EQ(current.GetNetworkType(), engine::NetworkType::Mobile);
  ASSERT_EQ(current.GetScreenCutouts().size(), 1u);
  EXPECT_EQ(current.GetScreenCutouts()[0].height, 100.0f);

  DevicePlatform::Uninstall();
  EXPECT_NE(dynamic_cast<LinuxDevicePlatform*>(&DevicePlatform::Current()), nullptr);
  EXPECT_EQ(dynamic_cast<ScriptedDevicePlatform*>(&DevicePlatform::Current()), nullptr);
}

}  // namespace
