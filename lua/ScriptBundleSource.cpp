#include "lua/ScriptBundleSource.h"

#include "assets/AssetModule.h"
#include "assets/LoadModule.h"
#include "engine/AssetBundle.h"

namespace Lumora::GameFramework {

namespace {

// Through the asset layer: the patch table and an asynchronous bundle load.
class AssetLayerSource final : public ScriptBundleSource {
 public:
  bool IsPatchExist(const std::string& name) override {
    AssetModule* assets = AssetModule::Instance();
    return assets && assets->IsPatchExist(name);
  }
  void LoadBundle(const std::string& name, LoadedHandler onLoaded) override {
    LoadModule* loads = LoadModule::Instance();
    if (!loads) {
      onLoaded(nullptr);
      return;
    }
    loads->LoadBundle(
        name,
        [onLoaded](const std::any& result, const std::any&) {
          const auto* bundle = std::any_cast<std::shared_ptr<engine::AssetBundle>>(&result);
          onLoaded(bundle ? *bundle : nullptr);
        },
        {}, true, LoadPriority::NORMAL);
  }
};

}  // namespace

std::shared_ptr<ScriptBundleSource> ScriptBundleSource::Default() { return std::make_shared<AssetLayerSource>(); }

}  // namespace Lumora::GameFramework
