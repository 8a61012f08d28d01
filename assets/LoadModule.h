// LoadModule: the public loading interface. For now it offers the least of
// it that the Lua host needs: a bundle by name, opened from the packaged
// folder at its name-derived offset and delivered at once.
#pragma once

#include <any>
#include <string>

#include "assets/LoadPriority.h"
#include "core/CallbackDefine.h"
#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class LoadModule : public ModuleBase<LoadModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.LoadModule")
 public:
  // The result is a std::shared_ptr<engine::AssetBundle>, empty when the
  // bundle is missing or damaged. The path names the same bundle in any case
  // and with "/" or "_" separators.
  void LoadBundle(const std::string& path, CallbackDefine::LoadHandler onLoaded, std::any param = {},
                  bool async = true, LoadPriority priority = LoadPriority::NORMAL);
};

}  // namespace Lumora::GameFramework
