// Device operations the framework and the scripts call: restart, move to
// back, memory, disk, API level, locale, screen, keyboard, vibration.
#pragma once

#include <cstdint>
#include <string>

namespace Lumora::GameFramework {

enum class CustomKeyboardType : int32_t { Default = 0, Chat = 1 };

class NativeHelper {
 public:
  static void RestartActivity();
  static void MoveTaskToBack();
  static uint64_t GetFreeDiskSpaceBytes();
  static void OpenSystemSettingStorage();
  // What OpenSystemSettingStorage asks of the platform SDK; the platform
  // layer, above this one, fills it in when it registers.
  static inline void (*openSystemSettingsStorage)() = nullptr;
  // Bytes the application uses; the device's total bytes.
  static int64_t GetUsageMemory();
  static int64_t GetTotalMemory();
  static int GetSDKAPILevel();
  static std::string GetLanguageByOS(int index);
  static std::string GetCountryByOS(int index);
  static std::string GetLocaleDefaultLanguage();
  static std::string GetLocaleDefaultCountry();
  // The current screen size in pixels.
  static void GetScreenMaxSize(int& width, int& height);
  static void SetCustomKeyboardType(CustomKeyboardType type);
  static void Vibrate(int value);
  static void Vibrate_Android(int milliseconds);
  // Nothing on this platform.
  static void Vibrate_iOS(int) {}
};

}  // namespace Lumora::GameFramework
