// Application and screen facts and settings as the game reads them.
#pragma once

#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, LinuxEditor, Android, WindowsPlayer, IPhonePlayer };

class Application {
 public:
  static RuntimePlatform Platform();
  static void SetPlatform(RuntimePlatform platform);
  static bool IsEditor();
  static bool IsMobilePlatform();
  static bool IsPlaying();
  // Writable storage of the application (downloads, logs, preferences).
  static const std::string& PersistentDataPath();
  // Read-only packaged content of the application.
  static const std::string& StreamingAssetsPath();
  // The writable application data: PersistentDataPath() + "/AppData", made
  // on first use; "" without an engine.
  static std::string DataPath();
  // Off unless the engine was made as a development build (or set here).
  static bool IsDevelopmentBuild();
  static void SetDevelopmentBuild(bool development);
  // -1 means the platform's default. An engine made with a fixed frame rate
  // reads that one, and setting only records what the game asked for.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  // Asks the main loop to quit at the end of the frame.
  static void Quit();
  // Hands an address to the platform's URL opener. Headless: logged and kept.
  static void OpenURL(const std::string& url);
  static const std::string& LastOpenedURL();
};

// A display mode: the display's own, or one the game applied.
struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 0;
};

class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  static int Width();
  static int Height();
  static float Dpi();
  // Sets the render size (Width and Height follow) and records what was asked.
  static void SetResolution(int width, int height, bool fullScreen = true);
  static bool FullScreen();
  // The display's own mode: the size the engine started with, at 60 Hz,
  // until a test or the platform sets another (a window smaller than it).
  static Resolution CurrentResolution();
  static void SetCurrentResolution(int width, int height);
  // The size last given to SetResolution; zero until then.
  static Resolution AppliedResolution();
  static int SetResolutionCount();
  static int SleepTimeout();
  static void SetSleepTimeout(int timeout);
};

}  // namespace engine
