// Where LuaModule gets its script bundles: whether a hot-update patch bundle
// is on the device, and an asynchronous bundle load that reports once (a
// null bundle when it failed). The default goes through the asset layer;
// tests and hosts install their own.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class AssetBundle;
}

namespace Lumora::GameFramework {

class ScriptBundleSource {
 public:
  using LoadedHandler = std::function<void(std::shared_ptr<engine::AssetBundle> bundle)>;

  virtual ~ScriptBundleSource() = default;
  virtual bool IsPatchExist(const std::string& name) = 0;
  // Calls onLoaded exactly once, at once or on a later frame.
  virtual void LoadBundle(const std::string& name, LoadedHandler onLoaded) = 0;

  // The asset layer's source (AssetModule.IsPatchExist, LoadModule.LoadBundle
  // at NORMAL priority, asynchronous).
  static std::shared_ptr<ScriptBundleSource> Default();
};

}  // namespace Lumora::GameFramework
