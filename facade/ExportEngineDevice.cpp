// Exported types of the engine module's application and device facades:
// application, time, screen, system information, input and key codes, and
// stored preferences.
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/PlayerPrefs.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using cobalt::lua::Defaults;
using namespace engine;

void ExportEngineDevice(BinderTable& b) {
  b.StaticClass<PlayerPrefs>("engine.PlayerPrefs", [](auto& c) {
    c.template Method<&PlayerPrefs::GetInt>("GetInt", Defaults(0))
        .template Method<&PlayerPrefs::GetFloat>("GetFloat", Defaults(0.0f))
        .template Method<&PlayerPrefs::GetString>("GetString", Defaults(std::string_view()))
        .template Method<&PlayerPrefs::SetInt>("SetInt")
        .template Method<&PlayerPrefs::SetFloat>("SetFloat")
        .template Method<&PlayerPrefs::SetString>("SetString")
        .template Method<&PlayerPrefs::HasKey>("HasKey")
        .template Method<&PlayerPrefs::DeleteKey>("DeleteKey")
        .template Method<&PlayerPrefs::DeleteAll>("DeleteAll")
        .template Method<&PlayerPrefs::Save>("Save");
  });

  b.StaticClass<Application>("engine.Application", [](auto& c) {
    c.template StaticGetter<&Application::Platform>("platform")
        .template StaticGetter<&Application::IsEditor>("isEditor")
        .template StaticGetter<&Application::IsMobilePlatform>("isMobilePlatform")
        .template StaticGetter<&Application::IsPlaying>("isPlaying")
        .template StaticGetter<&Application::PersistentDataPath>("persistentDataPath")
        .template StaticGetter<&Application::StreamingAssetsPath>("streamingAssetsPath")
        .template StaticProperty<&Application::TargetFrameRate, &Application::SetTargetFrameRate>("targetFrameRate")
        .template Method<&Application::Quit>("Quit");
  });

  b.StaticClass<Time>("engine.Time", [](auto& c) {
    c.template StaticGetter<&Time::DeltaTime>("deltaTime")
        .template StaticGetter<&Time::UnscaledDeltaTime>("unscaledDeltaTime")
        .template StaticProperty<&Time::TimeScale, &Time::SetTimeScale>("timeScale")
        .template StaticGetter<&Time::GameTime>("time")
        .template StaticGetter<&Time::GameTimeAsDouble>("timeAsDouble")
        .template StaticGetter<&Time::UnscaledTime>("unscaledTime")
        .template StaticGetter<&Time::RealtimeSinceStartup>("realtimeSinceStartup")
        .template StaticGetter<&Time::RealtimeSinceStartupAsDouble>("realtimeSinceStartupAsDouble")
        .template StaticGetter<&Time::FrameCount>("frameCount");
  });

  b.StaticClass<Screen>("engine.Screen", [](auto& c) {
    c.template StaticGetter<&Screen::Width>("width")
        .template StaticGetter<&Screen::Height>("height")
        .template StaticGetter<&Screen::Dpi>("dpi")
        .template StaticProperty<&Screen::SleepTimeout, &Screen::SetSleepTimeout>("sleepTimeout")
        .template Method<&Screen::SetResolution>("SetResolution")
        .template StaticGetter<&Screen::FullScreen>("fullScreen")
        .template StaticGetter<[] { return Screen::CurrentResolution().width; }>("currentResolutionWidth")
        .template StaticGetter<[] { return Screen::CurrentResolution().height; }>("currentResolutionHeight")
        .template Method<&Screen::SetCurrentResolution>("SetCurrentResolution");
  });

  b.StaticClass<SystemInfo>("engine.SystemInfo", [](auto& c) {
    c.template StaticGetter<[] { return SystemInfo::Current().graphicsDeviceName; }>("graphicsDeviceName")
        .template StaticGetter<[] { return SystemInfo::Current().operatingSystem; }>("operatingSystem")
        .template StaticGetter<[] { return SystemInfo::Current().deviceUniqueIdentifier; }>("deviceUniqueIdentifier")
        .template StaticGetter<[] { return SystemInfo::Current().supportsInstancing; }>("supportsInstancing");
  });

  b.StaticClass<Input>("engine.Input", [](auto& c) {
    c.template Method<&Input::GetKey>("GetKey")
        .template Method<&Input::GetKeyDown>("GetKeyDown")
        .template Method<&Input::GetKeyUp>("GetKeyUp")
        .template StaticGetter<&Input::AnyKey>("anyKey")
        .template StaticGetter<&Input::AnyKeyDown>("anyKeyDown")
        .template Method<&Input::GetAxis>("GetAxis");
  });

  b.Enum<KeyCode>("engine.KeyCode", [](auto& e) {
    for (int code = 0; code < 512; ++code) {
      if (IsKnownKeyCode(code)) e.Value(KeyCodeName(static_cast<KeyCode>(code)), static_cast<KeyCode>(code));
    }
  });
}

}  // namespace Lumora::GameFramework::LuaExport
