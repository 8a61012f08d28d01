#include "core/AndroidHelper.h"

#include "engine/DevicePlatform.h"

namespace Lumora::GameFramework {

namespace {
engine::DevicePlatform& Bridge() { return engine::DevicePlatform::Current(); }
}  // namespace

bool AndroidHelper::FileHelper::IsAssetExist(std::string_view relativePath) {
  return Bridge().IsAssetExist(relativePath);
}
std::optional<std::vector<uint8_t>> AndroidHelper::FileHelper::LoadFile(std::string_view relativePath) {
  return Bridge().LoadFile(relativePath);
}
bool AndroidHelper::FileHelper::CopyFileTo(std::string_view relativePath, const std::string& targetPath) {
  return Bridge().CopyFileTo(relativePath, targetPath);
}

int64_t AndroidHelper::SystemHelper::GetUsageMemory() { return Bridge().GetUsageMemory(); }
int64_t AndroidHelper::SystemHelper::GetTotalMemory() { return Bridge().GetTotalMemory(); }
int AndroidHelper::SystemHelper::GetAPILevel() { return Bridge().GetAPILevel(); }

void AndroidHelper::Utils::RestartActivity() { Bridge().RestartActivity(); }
int64_t AndroidHelper::Utils::GetAvailableDiskSize() { return Bridge().GetAvailableDiskSize(); }

std::string AndroidHelper::LocaleHelper::GetLanguageByOS(int index) { return Bridge().GetLanguageByOS(index); }
std::string AndroidHelper::LocaleHelper::GetCountryByOS(int index) { return Bridge().GetCountryByOS(index); }
std::string AndroidHelper::LocaleHelper::GetLocaleDefaultLanguage() { return Bridge().GetLocaleDefaultLanguage(); }
std::string AndroidHelper::LocaleHelper::GetLocaleDefaultCountry() { return Bridge().GetLocaleDefaultCountry(); }

bool AndroidHelper::MainActivity::moveTaskToBack(bool nonRoot) { return Bridge().MoveTaskToBack(nonRoot); }
void AndroidHelper::MainActivity::SetCustomKeyboardType(int type) { Bridge().SetCustomKeyboardType(type); }
void AndroidHelper::MainActivity::Vibrate(int milliseconds) { Bridge().Vibrate(milliseconds); }

}  // namespace Lumora::GameFramework
