// Keys of the stored preferences that depend on the build.
#pragma once

#include <string>

namespace Lumora::GameFramework {

struct PrefsKeyDefine {
  // "__KEY_RES_VERSION_{0}__" with ConfigData.PackageCode. Built on first use
  // and kept for the process; rebuilt only while the kept text is empty.
  static const std::string& APP_RES_VERSION();
  // Forgets the kept key (a fresh process, for tests).
  static void Reset();
};

}  // namespace Lumora::GameFramework
