// The device bridge: files of the packaged storage, application control,
// memory, disk, locale and the device facts the game reads. One interface,
// a Linux implementation and a scriptable one for tests; callers reach
// whichever is installed through DevicePlatform::Current().
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Quaternion.h"
#include "engine/Rect.h"

namespace engine {

// How the device is connected. Wired and other unmetered links count as Wifi.
enum class NetworkType : int32_t { NotReachable = 0, Wifi = 1, Mobile = 2 };

// One entry of the user's locale list, as the operating system names it.
struct DeviceLocale {
  std::string language;  // lower case, "zh"; "en" when the system says "C"/"POSIX"
  std::string script;    // title case when given, "Hant"; usually empty
  std::string country;   // upper case, "TW"; may be empty
};

// The device's gyroscope as the game reads it: a switch and the attitude
// (the device's rotation in space). Headless, the attitude is whatever was
// set last; identity at first.
class Gyroscope {
 public:
  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  const Quaternion& attitude() const { return m_attitude; }
  void SetAttitude(const Quaternion& attitude) { m_attitude = attitude; }

 private:
  bool m_enabled = false;
  Quaternion m_attitude = Quaternion::Identity();
};

class DevicePlatform {
 public:
  virtual ~DevicePlatform() = default;

  // The platform in use. A LinuxDevicePlatform with default settings is
  // created on first use when nothing was installed. Main thread only.
  static DevicePlatform& Current();
  // Replaces the platform in use (null: back to the default one) and returns
  // a reference to the installed object, which Current() owns from now on.
  template <typename T>
  static T& Install(std::unique_ptr<T> platform) {
    T& ref = *platform;
    InstallPlatform(std::move(platform));
    return ref;
  }
  static void Uninstall() { InstallPlatform(nullptr); }

  // --- Packaged storage, by path relative to its root ("a/b.txt").
  virtual bool IsAssetExist(std::string_view relativePath) = 0;
  // The whole file; none when it is missing or unreadable.
  virtual std::optional<std::vector<uint8_t>> LoadFile(std::string_view relativePath) = 0;
  // Copies a packaged file to an absolute target path, true on success. The
  // caller makes the target's folder and cleans up after a failure.
  virtual bool CopyFileTo(std::string_view relativePath, const std::string& targetPath) = 0;

  // --- Application control.
  virtual void RestartActivity() = 0;
  // Set once RestartActivity has asked for a fresh start; the executable reads
  // it after its loop ends.
  bool RestartRequested() const { return m_restartRequested; }
  // True when the application went to the background.
  virtual bool MoveTaskToBack(bool nonRoot) = 0;
  virtual void SetCustomKeyboardType(int type) = 0;
  virtual void Vibrate(int milliseconds) = 0;

  // --- Memory, disk and system.
  // Bytes the application uses.
  virtual int64_t GetUsageMemory() = 0;
  // Bytes of device memory.
  virtual int64_t GetTotalMemory() = 0;
  // Free bytes of the storage that holds the persistent folder.
  virtual int64_t GetAvailableDiskSize() = 0;
  virtual int GetAPILevel() = 0;
  virtual std::string GetDeviceModel() = 0;
  // The name the user gave the device.
  virtual std::string GetDeviceName() = 0;

  // --- Locale. Index 0 is the default locale; further entries follow the
  // user's preference list. Out of range gives the empty text.
  virtual std::vector<DeviceLocale> GetLocales() = 0;
  std::string GetLanguageByOS(int index);
  std::string GetCountryByOS(int index);
  std::string GetLocaleDefaultLanguage() { return GetLanguageByOS(0); }
  std::string GetLocaleDefaultCountry() { return GetCountryByOS(0); }
  // The system language of the default locale: the lower-case language code
  // ("fr", "ar"), except Chinese, which is "zh_cn" (simplified: CN, SG, Hans),
  // "zh_tw" (traditional: TW, HK, MO, Hant) or "zh" without either.
  std::string GetSystemLanguage();
  static std::string SystemLanguageOf(const DeviceLocale& locale);

  // --- Device facts other subsystems read.
  virtual NetworkType GetNetworkType() = 0;
  // The device's country code ("TW"); the default locale's country unless set.
  virtual std::string GetCountry() = 0;
  // Whether the device declares the system feature ("org.chromium.arc").
  // May throw when the system cannot be asked.
  virtual bool HasSystemFeature(std::string_view name) = 0;
  // Screen cut-outs in pixels, origin bottom-left; empty without a notch.
  virtual std::vector<Rect> GetScreenCutouts() = 0;
  // The safe area in pixels, origin bottom-left: the whole screen unless set.
  Rect GetSafeArea() const;
  void SetSafeArea(std::optional<Rect> area) { m_safeArea = area; }
  // The device clipboard's text; on Linux one text for the whole process.
  virtual std::string GetClipboardText();
  virtual void SetClipboardText(const std::string& text);

  // --- Gyroscope: none on a desktop unless set.
  bool SupportsGyroscope() const { return m_supportsGyroscope; }
  void SetSupportsGyroscope(bool supported) { m_supportsGyroscope = supported; }
  Gyroscope& GetGyroscope() { return m_gyroscope; }

  // --- On-screen keyboard, in pixels from the top of the screen: the bottom
  // of the window's visible frame (above the keyboard and any navigation
  // bar) and the height of the text-input dialog's window. A desktop has
  // neither.
  std::optional<int> VisibleFrameBottom() const { return m_visibleFrameBottom; }
  void SetVisibleFrameBottom(std::optional<int> bottom) { m_visibleFrameBottom = bottom; }
  std::optional<int> SoftInputDecorHeight() const { return m_softInputDecorHeight; }
  void SetSoftInputDecorHeight(std::optional<int> height) { m_softInputDecorHeight = height; }

 protected:
  void MarkRestartRequested() { m_restartRequested = true; }

 private:
  static void InstallPlatform(std::unique_ptr<DevicePlatform> platform);
  bool m_restartRequested = false;
  std::optional<Rect> m_safeArea;
  bool m_supportsGyroscope = false;
  Gyroscope m_gyroscope;
  std::optional<int> m_visibleFrameBottom;
  std::optional<int> m_softInputDecorHeight;
};

// Parses "ll[_CC][.codeset][@modifier]" and BCP 47 style "ll-Scrp-CC".
// "C", "POSIX" and the empty text give language "en" and no country.
DeviceLocale ParseLocaleName(std::string_view name);

struct LinuxDeviceSettings {
  int apiLevel = 0;
  std::string model = "Linux";
  std::string name;  // empty: the host name
  NetworkType networkType = NetworkType::Wifi;
  std::string country;  // empty: the default locale's country
  // The system features the device declares; none by default.
  std::vector<std::string> systemFeatures;
};

// Packaged files from the engine's packaged folder, memory from /proc, free
// disk from statvfs, locales from LC_ALL, LC_MESSAGES, LANG and LANGUAGE.
class LinuxDevicePlatform : public DevicePlatform {
 public:
  LinuxDevicePlatform() = default;
  explicit LinuxDevicePlatform(LinuxDeviceSettings settings) : m_settings(std::move(settings)) {}

  bool IsAssetExist(std::string_view relativePath) override;
  std::optional<std::vector<uint8_t>> LoadFile(std::string_view relativePath) override;
  bool CopyFileTo(std::string_view relativePath, const std::string& targetPath) override;

  // There is no activity to restart: asks the application to quit and marks
  // the restart as requested, so the executable can start itself again.
  void RestartActivity() override;
  // A headless process has no task to move: false.
  bool MoveTaskToBack(bool nonRoot) override;
  void SetCustomKeyboardType(int type) override { m_keyboardType = type; }
  int CustomKeyboardType() const { return m_keyboardType; }
  // No vibrator.
  void Vibrate(int) override {}

  // VmRSS of /proc/self/status; 0 when unreadable.
  int64_t GetUsageMemory() override;
  // MemTotal of /proc/meminfo; 0 when unreadable.
  int64_t GetTotalMemory() override;
  // Space available to unprivileged users; 0 when the folder cannot be examined.
  int64_t GetAvailableDiskSize() override;
  int GetAPILevel() override { return m_settings.apiLevel; }
  std::string GetDeviceModel() override { return m_settings.model; }
  // The set name, else the host name; "" when neither is known.
  std::string GetDeviceName() override;

  std::vector<DeviceLocale> GetLocales() override;

  NetworkType GetNetworkType() override { return m_settings.networkType; }
  std::string GetCountry() override;
  bool HasSystemFeature(std::string_view name) override;
  std::vector<Rect> GetScreenCutouts() override { return {}; }

  // The readers behind the memory facts, for any file of the same format.
  static int64_t ReadMeminfoBytes(const std::string& file, std::string_view key);

 protected:
  LinuxDeviceSettings m_settings;

 private:
  int m_keyboardType = 0;
};

// For tests: packaged files as on Linux (the engine's packaged folder),
// everything else set by the test and every call recorded.
class ScriptedDevicePlatform : public LinuxDevicePlatform {
 public:
  ScriptedDevicePlatform();

  // The next `count` copies fail; each leaves `partialBytes` bytes of the
  // source at the target first, as an interrupted copy would.
  void FailNextCopies(int count, size_t partialBytes = 0) {
    m_failCopies = count;
    m_partialBytes = partialBytes;
  }
  bool CopyFileTo(std::string_view relativePath, const std::string& targetPath) override;
  int CopyCalls() const { return m_copyCalls; }

  // Counted and marked; the engine keeps running.
  void RestartActivity() override {
    ++m_restarts;
    MarkRestartRequested();
  }
  int Restarts() const { return m_restarts; }
  void SetMoveTaskToBackResult(bool result) { m_moveToBackResult = result; }
  bool MoveTaskToBack(bool nonRoot) override;
  int MoveTaskToBackCalls() const { return m_moveToBackCalls; }
  void Vibrate(int milliseconds) override { m_vibrations.push_back(milliseconds); }
  const std::vector<int>& Vibrations() const { return m_vibrations; }

  void SetUsageMemory(int64_t bytes) { m_usageMemory = bytes; }
  void SetTotalMemory(int64_t bytes) { m_totalMemory = bytes; }
  void SetAvailableDiskSize(int64_t bytes) { m_availableDisk = bytes; }
  void SetAPILevel(int level) { m_settings.apiLevel = level; }
  void SetDeviceModel(std::string model) { m_settings.model = std::move(model); }
  void SetDeviceName(std::string name) { m_settings.name = std::move(name); }
  int64_t GetUsageMemory() override { return m_usageMemory; }
  int64_t GetTotalMemory() override { return m_totalMemory; }
  int64_t GetAvailableDiskSize() override { return m_availableDisk; }

  // Locales as names ("zh_TW", "fr_FR.UTF-8"); the first is the default.
  void SetLocales(const std::vector<std::string>& names);
  std::vector<DeviceLocale> GetLocales() override { return m_locales; }

  void SetNetworkType(NetworkType type) { m_settings.networkType = type; }
  void SetCountry(std::string country) { m_settings.country = std::move(country); }
  void SetSystemFeature(std::string_view name, bool present);
  // Non-empty: every feature query throws a runtime error with this text.
  void FailSystemFeatureQueries(std::string error) { m_featureError = std::move(error); }
  bool HasSystemFeature(std::string_view name) override;
  int SystemFeatureQueries() const { return m_featureQueries; }
  void SetScreenCutouts(std::vector<Rect> cutouts) { m_cutouts = std::move(cutouts); }
  std::vector<Rect> GetScreenCutouts() override { return m_cutouts; }

 private:
  int m_failCopies = 0;
  size_t m_partialBytes = 0;
  int m_copyCalls = 0;
  int m_restarts = 0;
  bool m_moveToBackResult = true;
  int m_moveToBackCalls = 0;
  std::vector<int> m_vibrations;
  int64_t m_usageMemory = 256LL << 20;
  int64_t m_totalMemory = 4LL << 30;
  int64_t m_availableDisk = 16LL << 30;
  std::vector<DeviceLocale> m_locales;
  std::vector<Rect> m_cutouts;
  std::string m_featureError;
  int m_featureQueries = 0;
};

}  // namespace engine
