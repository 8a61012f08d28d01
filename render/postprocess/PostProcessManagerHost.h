// PostProcessManagerHost: the component on the UI camera that serves one
// manager at a time: it keeps the UI target "ui_rt" at the UI camera's pixel
// size and, with UseLinear, lends the final effect the compose material
// ("Td/PostProcess/TdFinal", only with image-effect support and a supported
// shader). "USE_LINEAR" follows UseLinear every frame. The UI camera draws
// into "ui_rt", which goes to the screen after the camera has rendered.
#pragma once

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "render/postprocess/IPostProcess.h"

class PostProcessHandle;

class PostProcessManagerHost : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "PostProcessManagerHost"; }
  void Transfer(engine::Serializer& s) override;

  // The enabled host; null without one.
  static PostProcessManagerHost* Instance() { return s_instance.Get(); }
  // add: serves the manager and starts it; otherwise stops the manager it
  // serves and serves none. Returns the host's provider; empty without a host.
  static GetUITargetHandle SetMgr(PostProcessHandle* manager, bool add);

  bool UseLinear = true;
  PostProcessHandle* servedManager() const { return m_manager.Get(); }
  engine::RenderTexture* uiTarget() const;
  engine::Material* composeMaterial() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  GetUITargetHandle Provider();
  void SyncKeyword();
  // After the UI camera has rendered: ui_rt to the screen.
  void Present();
  void DestroyUITarget();

  static inline engine::Ref<PostProcessManagerHost> s_instance;
  engine::Ref<PostProcessHandle> m_manager;
  engine::Ref<engine::RenderTexture> m_uiTarget;
  engine::Ref<engine::Material> m_compose;
  engine::Ref<engine::Camera> m_uiCamera;
  int m_presentId = 0;
};
