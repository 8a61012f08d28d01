#include "engine/DevicePlatform.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/Application.h"
#include "engine/Utf.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::unique_ptr<DevicePlatform> g_platform;

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

bool AllAlpha(std::string_view s) {
  for (unsigned char c : s) {
    if (!std::isalpha(c)) return false;
  }
  return !s.empty();
}

bool AllDigits(std::string_view s) {
  for (unsigned char c : s) {
    if (!std::isdigit(c)) return false;
  }
  return !s.empty();
}

// The packaged file for a relative path, or empty when the path would leave
// the packaged folder (as no path inside an application package can).
fs::path PackagedFile(std::string_view relativePath) {
  const std::string& root = Application::StreamingAssetsPath();
  if (root.empty() || relativePath.empty()) return {};
  const fs::path rel = fs::path(std::string(relativePath)).lexically_normal();
  if (rel.is_absolute() || rel.empty()) return {};
  const auto first = *rel.begin();
  if (first == "..") return {};
  return fs::path(root) / rel;
}

}  // namespace

Rect DevicePlatform::GetSafeArea() const {
  if (m_safeArea) return *m_safeArea;
  return Rect(0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

namespace {
std::string& ProcessClipboard() {
  static std::string text;
  return text;
}
}  // namespace

std::string DevicePlatform::GetClipboardText() { return ProcessClipboard(); }
void DevicePlatform::SetClipboardText(const std::string& text) { ProcessClipboard() = text; }

DevicePlatform& DevicePlatform::Current() {
  if (!g_platform) g_platform = std::make_unique<LinuxDevicePlatform>();
  return *g_platform;
}

void DevicePlatform::InstallPlatform(std::unique_ptr<DevicePlatform> platform) { g_platform = std::move(platform); }

std::string DevicePlatform::GetLanguageByOS(int index) {
  const std::vector<DeviceLocale> locales = GetLocales();
  if (index < 0 || static_cast<size_t>(index) >= locales.size()) return {};
  return locales[static_cast<size_t>(index)].language;
}

std::string DevicePlatform::GetCountryByOS(int index) {
  const std::vector<DeviceLocale> locales = GetLocales();
  if (index < 0 || static_cast<size_t>(index) >= locales.size()) return {};
  return locales[static_cast<size_t>(index)].country;
}

std::string DevicePlatform::GetSystemLanguage() {
  const std::vector<DeviceLocale> locales = GetLocales();
  return locales.empty() ? std::string("en") : SystemLanguageOf(locales.front());
}

std::string DevicePlatform::SystemLanguageOf(const DeviceLocale& locale) {
  if (locale.language != "zh") return locale.language;
  if (locale.script == "Hans") return "zh_cn";
  if (locale.script == "Hant") return "zh_tw";
  if (locale.country == "CN" || locale.country == "SG") return "zh_cn";
  if (locale.country == "TW" || locale.country == "HK" || locale.country == "MO") return "zh_tw";
  return "zh";
}

DeviceLocale ParseLocaleName(std::string_view name) {
  // Drop "@modifier" and ".codeset".
  name = name.substr(0, name.find('@'));
  name = name.substr(0, name.find('.'));
  DeviceLocale locale;
  if (name.empty() || name == "C" || name == "POSIX") {
    locale.language = "en";
    return locale;
  }
  size_t start = 0;
  bool first = true;
  while (start <= name.size()) {
    size_t end = name.find_first_of("_-", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (first) {
      locale.language = ToLowerInvariant(part);
      first = false;
    } else if (part.size() == 4 && AllAlpha(part)) {
      locale.script = ToLowerInvariant(part);
      locale.script[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(locale.script[0])));
    } else if ((part.size() == 2 && AllAlpha(part)) || (part.size() == 3 && AllDigits(part))) {
      if (locale.country.empty()) locale.country = ToUpperInvariant(part);
    }
    start = end + 1;
  }
  if (locale.language.empty()) locale.language = "en";
  return locale;
}

// --- LinuxDevicePlatform

bool LinuxDevicePlatform::IsAssetExist(std::string_view relativePath) {
  const fs::path file = PackagedFile(relativePath);
  std::error_code ec;
  return !file.empty() && fs::is_regular_file(file, ec);
}

std::optional<std::vector<uint8_t>> LinuxDevicePlatform::LoadFile(std::string_view relativePath) {
  const fs::path file = PackagedFile(relativePath);
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool LinuxDevicePlatform::CopyFileTo(std::string_view relativePath, const std::string& targetPath) {
  const fs::path file = PackagedFile(relativePath);
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) return false;
  return fs::copy_file(file, targetPath, fs::copy_options::overwrite_existing, ec) && !ec;
}

void LinuxDevicePlatform::RestartActivity() {
  MarkRestartRequested();
  Application::Quit();
}

bool LinuxDevicePlatform::MoveTaskToBack(bool) { return false; }

int64_t LinuxDevicePlatform::ReadMeminfoBytes(const std::string& file, std::string_view key) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != ':') continue;
    size_t i = key.size() + 1;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    int64_t value = 0;
    bool any = false;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
      value = value * 10 + (line[i] - '0');
      any = true;
      ++i;
    }
    if (!any) return 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // The kernel writes "kB" for units of 1024 bytes; a bare number is a count.
    if (line.compare(i, 2, "kB") == 0) value *= 1024;
    return value;
  }
  return 0;
}

int64_t LinuxDevicePlatform::GetUsageMemory() { return ReadMeminfoBytes("/proc/self/status", "VmRSS"); }

int64_t LinuxDevicePlatform::GetTotalMemory() { return ReadMeminfoBytes("/proc/meminfo", "MemTotal"); }

int64_t LinuxDevicePlatform::GetAvailableDiskSize() {
  std::string folder = Application::PersistentDataPath();
  if (folder.empty()) folder = ".";
  struct statvfs info {};
  if (statvfs(folder.c_str(), &info) != 0) return 0;
  return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

std::vector<DeviceLocale> LinuxDevicePlatform::GetLocales() {
  std::string name = EnvOrEmpty("LC_ALL");
  if (name.empty()) name = EnvOrEmpty("LC_MESSAGES");
  if (name.empty()) name = EnvOrEmpty("LANG");
  std::vector<DeviceLocale> locales{ParseLocaleName(name)};
  // The C locale switches the preference list off, as in the C library.
  if (name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.")) return locales;
  const std::string list = EnvOrEmpty("LANGUAGE");
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) {
      DeviceLocale entry = ParseLocaleName(std::string_view(list).substr(start, end - start));
      bool seen = false;
      for (const auto& l : locales) {
        seen = seen || (l.language == entry.language && l.script == entry.script && l.country == entry.country);
      }
      if (!seen) locales.push_back(std::move(entry));
    }
    start = end + 1;
  }
  return locales;
}

std::string LinuxDevicePlatform::GetCountry() {
  return m_settings.country.empty() ? GetLocaleDefaultCountry() : m_settings.country;
}

std::string LinuxDevicePlatform::GetDeviceName() {
  if (!m_settings.name.empty()) return m_settings.name;
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return {};
  return host;
}

// --- ScriptedDevicePlatform

bool LinuxDevicePlatform::HasSystemFeature(std::string_view name) {
  const auto& f = m_settings.systemFeatures;
  return std::find(f.begin(), f.end(), name) != f.end();
}

void ScriptedDevicePlatform::SetSystemFeature(std::string_view name, bool present) {
  auto& f = m_settings.systemFeatures;
  std::erase(f, name);
  if (present) f.emplace_back(name);
}

bool ScriptedDevicePlatform::HasSystemFeature(std::string_view name) {
  ++m_featureQueries;
  if (!m_featureError.empty()) throw std::runtime_error(m_featureError);
  return LinuxDevicePlatform::HasSystemFeature(name);
}

ScriptedDevicePlatform::ScriptedDevicePlatform() {
  m_settings.apiLevel = 30;
  m_settings.model = "ScriptedDevice";
  m_settings.name = "Scripted Device";
  m_locales = {ParseLocaleName("en_US")};
}

bool ScriptedDevicePlatform::CopyFileTo(std::string_view relativePath, const std::string& targetPath) {
  ++m_copyCalls;
  if (m_failCopies <= 0) return LinuxDevicePlatform::CopyFileTo(relativePath, targetPath);
  --m_failCopies;
  if (m_partialBytes > 0) {
    if (auto bytes = LoadFile(relativePath)) {
      std::ofstream out(targetPath, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes->data()),
                static_cast<std::streamsize>(std::min(m_partialBytes, bytes->size())));
    }
  }
  return false;
}

bool ScriptedDevicePlatform::MoveTaskToBack(bool) {
  ++m_moveToBackCalls;
  return m_moveToBackResult;
}

void ScriptedDevicePlatform::SetLocales(const std::vector<std::string>& names) {
  m_locales.clear();
  for (const auto& name : names) m_locales.push_back(ParseLocaleName(name));
}

}  // namespace engine
