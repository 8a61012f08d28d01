// The handles through which the framework reaches the device: the packaged
// file helper, system, utility and locale helpers and the main activity.
// Each forwards to the installed device bridge (engine::DevicePlatform).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::GameFramework {

class AndroidHelper {
 public:
  // Packaged storage, by path relative to its root.
  struct FileHelper {
    static bool IsAssetExist(std::string_view relativePath);
    static std::optional<std::vector<uint8_t>> LoadFile(std::string_view relativePath);
    static bool CopyFileTo(std::string_view relativePath, const std::string& targetPath);
  };
  struct SystemHelper {
    static int64_t GetUsageMemory();
    static int64_t GetTotalMemory();
    static int GetAPILevel();
  };
  struct Utils {
    static void RestartActivity();
    static int64_t GetAvailableDiskSize();
  };
  struct LocaleHelper {
    static std::string GetLanguageByOS(int index);
    static std::string GetCountryByOS(int index);
    static std::string GetLocaleDefaultLanguage();
    static std::string GetLocaleDefaultCountry();
  };
  struct MainActivity {
    static bool moveTaskToBack(bool nonRoot);
    static void SetCustomKeyboardType(int type);
    static void Vibrate(int milliseconds);
  };
};

}  // namespace Lumora::GameFramework
