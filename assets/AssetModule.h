// AssetModule: owner of the asset and patch tables and facade of every
// download. For now it only takes part in the module life cycle; it is one of
// the two modules that act while the launch runs.
#pragma once

#include <string>

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class AssetModule : public ModuleBase<AssetModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.AssetModule")
 public:
  void UpdateInLaunch(float) override {}
  // Whether the hot update delivered this file. No patch table is read yet,
  // so nothing counts as patched.
  bool IsPatchExist(const std::string& /*name*/) const { return false; }
};

}  // namespace Lumora::GameFramework
