// The engine's own copy buffer, apart from the device clipboard
// (DevicePlatform::GetClipboardText). Main thread.
#pragma once

#include <string>

namespace engine {

class GUIUtility {
 public:
  static std::string systemCopyBuffer();
  static void SetSystemCopyBuffer(const std::string& text);
};

}  // namespace engine
