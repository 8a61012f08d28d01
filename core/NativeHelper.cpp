#include "core/NativeHelper.h"

#include <algorithm>

#include "core/AndroidHelper.h"
#include "engine/Application.h"

namespace Lumora::GameFramework {

void NativeHelper::RestartActivity() { AndroidHelper::Utils::RestartActivity(); }

void NativeHelper::MoveTaskToBack() { AndroidHelper::MainActivity::moveTaskToBack(true); }

uint64_t NativeHelper::GetFreeDiskSpaceBytes() {
  return static_cast<uint64_t>(std::max<int64_t>(0, AndroidHelper::Utils::GetAvailableDiskSize()));
}

void NativeHelper::OpenSystemSettingStorage() {
  if (openSystemSettingsStorage) openSystemSettingsStorage();
}

int64_t NativeHelper::GetUsageMemory() { return AndroidHelper::SystemHelper::GetUsageMemory(); }
int64_t NativeHelper::GetTotalMemory() { return AndroidHelper::SystemHelper::GetTotalMemory(); }
int NativeHelper::GetSDKAPILevel() { return AndroidHelper::SystemHelper::GetAPILevel(); }

std::string NativeHelper::GetLanguageByOS(int index) { return AndroidHelper::LocaleHelper::GetLanguageByOS(index); }
std::string NativeHelper::GetCountryByOS(int index) { return AndroidHelper::LocaleHelper::GetCountryByOS(index); }
std::string NativeHelper::GetLocaleDefaultLanguage() { return AndroidHelper::LocaleHelper::GetLocaleDefaultLanguage(); }
std::string NativeHelper::GetLocaleDefaultCountry() { return AndroidHelper::LocaleHelper::GetLocaleDefaultCountry(); }

void NativeHelper::GetScreenMaxSize(int& width, int& height) {
  width = engine::Screen::Width();
  height = engine::Screen::Height();
}

void NativeHelper::SetCustomKeyboardType(CustomKeyboardType type) {
  AndroidHelper::MainActivity::SetCustomKeyboardType(static_cast<int>(type));
}

void NativeHelper::Vibrate(int value) { Vibrate_Android(value); }

void NativeHelper::Vibrate_Android(int milliseconds) { AndroidHelper::MainActivity::Vibrate(milliseconds); }

}  // namespace Lumora::GameFramework
