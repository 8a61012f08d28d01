// PostProcessManager: the handle the game uses. Enabled, it cleans its list,
// adds the thirteen effects of the fixed order (those it lacks), applies its
// preset once and registers with the UI-camera host, which starts it (or
// starts itself without a host). The static operations work without an
// instance.
#pragma once

#include <memory>
#include <typeindex>

#include "render/postprocess/PostProcessHandle.h"

class PostProcessManager : public PostProcessHandle {
 public:
  std::string TypeName() const override { return "PostProcessManager"; }

  // Stores the scale; a live instance is stopped and started again, so that
  // its textures are rebuilt and every switched-on effect comes back at the
  // next late frame.
  static void SetResolutionScale(float scale);
  template <typename T>
  static T* GetPostProcess() {
    PostProcessHandle* h = Instance();
    return h ? h->GetEffectListPost<T>() : nullptr;
  }
  static IPostProcess* GetPostProcess(const std::type_index& type);
  // The instance's PostResolution; 0 x 0 without one.
  static engine::Resolution Resolution();
  // Without an instance: onChange(false, screen size) at once. Otherwise adds
  // or removes the listener, then with doIt calls onChange(true, PostResolution).
  static void ScreenChange(const std::shared_ptr<::ScreenChange>& onChange, bool add, bool doIt);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
