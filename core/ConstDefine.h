// Constants shared across the framework, built once at first use.
#pragma once

#include <string>
#include <vector>

#include "engine/Quaternion.h"

namespace Lumora::GameFramework {

struct ConstDefine {
  // One shared empty list, returned wherever no names are to be listed.
  static const std::vector<std::string>& EmptyStringArray();
  static const engine::Quaternion& Forward();  // identity
  static const engine::Quaternion& Back();     // half a turn about the vertical axis
  // Code modules that code patches may target; one patch file per entry.
  static const std::vector<std::string>& InjectAssemblies();
};

}  // namespace Lumora::GameFramework
