// Whether the application runs as the store's PC edition or on ChromeOS,
// asked once of the device bridge at start-up (Init, before the first scene
// loads). On the PC edition it also hands the game's input map, a remapping
// listener and the main input context to the PC input-mapping library. The
// answer decides whether the PC input module is registered and whether the
// launch skips its download-size question.
#pragma once

#include <memory>

#include "ui/InputMappingProvider.h"
#include "ui/inputmapping/InputMapping.h"

namespace Lumora::GameFramework {

class GooglePlayGamesPlatformManager {
 public:
  // Runs once: later calls do nothing until Reset. A failing device query is
  // logged through Debuger.LogError and leaves the flags not yet set false.
  static void Init();
  // Back to before Init (the process reset; tests).
  static void Reset();
  // Null before Init.
  static GooglePlayGamesPlatformManager* Instance();
  // The instance, or before Init one whose flags are both false.
  static const GooglePlayGamesPlatformManager& instance();

  bool IsAnyValidPlatform() const { return isPC || isChromeOS; }

  bool isPC = false;
  bool isChromeOS = false;

  std::shared_ptr<InputMappingProvider> _inputMapProvider;
  inputmapping::InputMappingClient* _inputMappingClient = nullptr;

 private:
  void Detect();
};

}  // namespace Lumora::GameFramework
