#include "engine/Application.h"

#include <filesystem>
#include <system_error>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {
RuntimePlatform g_platform = RuntimePlatform::Android;
const std::string kEmpty;
}  // namespace

RuntimePlatform Application::Platform() { return g_platform; }
void Application::SetPlatform(RuntimePlatform platform) { g_platform = platform; }
bool Application::IsEditor() { return g_platform == RuntimePlatform::LinuxEditor; }
bool Application::IsMobilePlatform() {
  return g_platform == RuntimePlatform::Android || g_platform == RuntimePlatform::IPhonePlayer;
}
bool Application::IsPlaying() {
  const Engine* e = Engine::Current();
  return e && e->m_isPlaying;
}
const std::string& Application::PersistentDataPath() {
  const Engine* e = Engine::Current();
  return e ? e->m_options.persistentDataPath : kEmpty;
}
const std::string& Application::StreamingAssetsPath() {
  const Engine* e = Engine::Current();
  return e ? e->m_options.packagedPath : kEmpty;
}
std::string Application::DataPath() {
  const Engine* e = Engine::Current();
  if (!e) return {};
  std::string path = e->m_options.persistentDataPath + "/AppData";
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) Debug::LogError(fmt::format("Application: cannot create {}: {}", path, ec.message()));
  return path;
}
bool Application::IsDevelopmentBuild() {
  const Engine* e = Engine::Current();
  return e && e->m_options.developmentBuild;
}
void Application::SetDevelopmentBuild(bool development) {
  if (Engine* e = Engine::Current()) e->m_options.developmentBuild = development;
}
int Application::TargetFrameRate() {
  const Engine* e = Engine::Current();
  if (!e) return -1;
  return e->m_options.fixedFrameRate > 0 ? e->m_options.fixedFrameRate : e->m_targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
  if (Engine* e = Engine::Current()) e->m_targetFrameRate = fps;
}
void Application::Quit() {
  if (Engine* e = Engine::Current()) e->m_quitRequested = true;
}

namespace {
std::string& OpenedURL() {
  static std::string url;
  return url;
}
}  // namespace

void Application::OpenURL(const std::string& url) {
  OpenedURL() = url;
  Debug::LogFormat("Application: open {}", url);
}

const std::string& Application::LastOpenedURL() { return OpenedURL(); }

int Screen::Width() {
  const Engine* e = Engine::Current();
  return e ? e->m_screenWidth : 0;
}
int Screen::Height() {
  const Engine* e = Engine::Current();
  return e ? e->m_screenHeight : 0;
}
float Screen::Dpi() {
  const Engine* e = Engine::Current();
  return e ? e->m_options.screenDpi : 0.0f;
}
void Screen::SetResolution(int width, int height, bool fullScreen) {
  if (Engine* e = Engine::Current()) {
    e->m_screenWidth = width;
    e->m_screenHeight = height;
    e->m_fullScreen = fullScreen;
    e->m_appliedResolution = {width, height, 60};
    ++e->m_setResolutionCount;
  }
}
bool Screen::FullScreen() {
  const Engine* e = Engine::Current();
  return e ? e->m_fullScreen : true;
}
Resolution Screen::CurrentResolution() {
  const Engine* e = Engine::Current();
  if (!e) return Resolution{};
  if (e->m_currentResolution.width > 0) return e->m_currentResolution;
  return Resolution{e->m_options.screenWidth, e->m_options.screenHeight, 60};
}
void Screen::SetCurrentResolution(int width, int height) {
  if (Engine* e = Engine::Current()) e->m_currentResolution = {width, height, 60};
}
Resolution Screen::AppliedResolution() {
  const Engine* e = Engine::Current();
  return e ? e->m_appliedResolution : Resolution{};
}
int Screen::SetResolutionCount() {
  const Engine* e = Engine::Current();
  return e ? e->m_setResolutionCount : 0;
}
int Screen::SleepTimeout() {
  const Engine* e = Engine::Current();
  return e ? e->m_sleepTimeout : kSystemSetting;
}
void Screen::SetSleepTimeout(int timeout) {
  if (Engine* e = Engine::Current()) e->m_sleepTimeout = timeout;
}

}  // namespace engine
