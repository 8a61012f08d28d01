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

class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  static int Width();
  static int Height();
  static float Dpi();
  static void SetResolution(int width, int height);
  static int SleepTimeout();
  static void SetSleepTimeout(int timeout);
};

}  // namespace engine
