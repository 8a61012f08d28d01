// PostProcessHandle: the scene component on a camera that makes it render
// into the stack's own textures (ColorTex, DesTex, DepthTex at
// PostResolution) and, after the camera has rendered, runs the switched-on
// effects of EffectList one after another, ping-ponging between the two
// colour textures by the parity of imageCount. Effect switches written at
// any time are acted on once per late frame. A plain handle starts only
// when DoEnable is called for it; PostProcessManager starts itself.
//
// Index: shader lookup seam, fields, start/stop/rebuild, effects, frame work.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/IPostProcess.h"

namespace engine {
class Material;
class Shader;
}  // namespace engine

class PostProcessParams;

class PostProcessHandle : public engine::Behaviour {
 public:
  enum class RenderView { RunTimeView = 0, CheckView = 1 };

  std::string TypeName() const override { return "PostProcessHandle"; }
  void Transfer(engine::Serializer& s) override;

  // Whether the entry component exists (boot fills it in): then shaders come
  // from the loading module, otherwise from the engine's lookup by name.
  static inline bool (*entryComponentExists)() = nullptr;
  static engine::Shader* LoadShader(const std::string& shaderName);
  // An effect's support check: loads its shader once and, while it is
  // enabled, makes its material; an unsupported shader switches it off.
  // True when the material was made just now.
  static bool EnsureEffectMaterial(const std::string& shaderName, engine::Ref<engine::Shader>& shader,
                                   engine::Ref<engine::Material>& material, bool& enable);

  // The handle registered last; null once it is destroyed. Never cleared
  // when it stops.
  static PostProcessHandle* Instance() { return s_instance.Get(); }
  static inline float ResolutionScale = 1.0f;
  // A fresh process: no instance, scale 1.
  static void ResetStatics();

  GetUITargetHandle GetUITarget;
  bool isPluginPass = false;
  bool Run = false;
  std::vector<engine::Ref<IPostProcess>> EffectList;
  engine::RenderTexture* ColorTex = nullptr;
  engine::RenderTexture* DesTex = nullptr;
  engine::RenderTexture* DepthTex = nullptr;
  std::string colorTexIDStr = "_ColorTex";
  std::string desTexIDStr = "_DesTex";
  std::string depthTexIDStr = "_DepthTexDOF";
  int imageCount = 0;
  engine::Material* CheckMaterial = nullptr;
  RenderView RenderViewType = RenderView::RunTimeView;
  engine::RenderTextureFormat HDRFormat = engine::RenderTextureFormat::Default;
  bool isNotInstance = false;
  bool isAlphaFormat = false;
  bool isAutoFilling = false;
  engine::Ref<PostProcessParams> m_params;

  // Listeners run after the effects every frame.
  int AddAfterMainRender(std::function<void()> listener);
  void RemoveAfterMainRender(int id);
  // Size listeners, known by the pointer they were added with.
  void AddScreenChange(std::shared_ptr<ScreenChange> listener);
  void RemoveScreenChange(const std::shared_ptr<ScreenChange>& listener);

  engine::Camera* MainCamera();
  // The stored size times ResolutionScale, truncated; no refresh rate.
  engine::Resolution PostResolution() const;
  // Stores a new size (the same width and height: nothing) and rebuilds
  // the textures of a running handle.
  void SetPostResolution(const engine::Resolution& resolution);
  const engine::Resolution& StoredResolution() const { return m_postResolution; }

  void DoEnable();
  void DoDisable();
  void ReSetBufferSize();

  // Adds one effect of exactly type T unless the list holds one.
  template <typename T>
  void AddEffect(bool enable) {
    addLastFind = false;
    for (const auto& e : EffectList) {
      const IPostProcess* p = e.Get();
      if (p && typeid(*p) == typeid(T)) addLastFind = true;
    }
    if (addLastFind) return;
    T* effect = engine::Asset::Create<T>();
    effect->Init();
    effect->Enable = enable;
    m_created.push_back(effect);
    EffectList.push_back(effect);
  }
  // The first effect whose run-time type is exactly T; a derived type is not found.
  template <typename T>
  T* GetEffectListPost() const {
    return static_cast<T*>(GetEffectListPost(typeid(T)));
  }
  IPostProcess* GetEffectListPost(const std::type_index& type) const;

  // Runs the action on every present effect.
  void ForEachEffect(const IPostProcessAction& action);

 protected:
  // Registration and list clean-up (the manager runs it when enabled).
  virtual void Init();

  // The engine-called operations: every late frame, before the camera culls,
  // after it has rendered.
  void LateUpdate() override;
  virtual void OnPreCull();
  virtual void OnPostRender();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool m_isAppleParams = false;

 private:
  void DestroyTextures();
  void RenderEffects();
  void RaiseScreenChange(bool ready, int width, int height);

  static inline engine::Ref<PostProcessHandle> s_instance;

  engine::Ref<engine::Camera> mainCamera;
  engine::Resolution m_postResolution;
  IPostProcess* tmp = nullptr;
  bool addLastFind = false;
  std::vector<std::pair<int, std::function<void()>>> m_afterMainRender;
  int m_nextListenerId = 1;
  std::vector<std::shared_ptr<ScreenChange>> m_onScreenChange;
  std::vector<engine::Ref<IPostProcess>> m_created;
  engine::Ref<engine::Camera> m_hookedCamera;
  int m_preCullId = 0;
  int m_postRenderId = 0;
};
