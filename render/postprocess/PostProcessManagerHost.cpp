/*
 * Owns the UI render target and lends it to one post-process manager. Enabling makes the compose
 * material if it is missing, points the camera on the same object at a new target and hooks the
 * copy to the screen. The manager gets a function that asks for the current target at each call,
 * so a rebuilt target needs no new registration. Disabling takes down hook and target, while the
 * material lives until destruction.
 */
#include "render/postprocess/PostProcessManagerHost.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/SystemInfo.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"
#include "render/postprocess/effects/TdFinal.h"

void PostProcessManagerHost::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("UseLinear", UseLinear);
}

GetUITargetHandle PostProcessManagerHost::SetMgr(PostProcessHandle* manager, bool add) {
  PostProcessManagerHost* host = Instance();
  if (!host) return {};
  if (add) {
    host->m_manager = manager;
    if (manager) manager->DoEnable();
  } else {
    if (PostProcessHandle* served = host->m_manager.Get()) served->DoDisable();
    host->m_manager.Reset();
  }
  return host->Provider();
}

GetUITargetHandle PostProcessManagerHost::Provider() {
  // The function may outlive this host, so it captures a Ref instead of the raw pointer. Once the
  // host is gone it returns null and leaves the caller's target untouched.
  const engine::Ref<PostProcessManagerHost> self(this);
  return [self](engine::RenderTexture*& target) -> engine::Material* {
    PostProcessManagerHost* host = self.Get();
    if (!host) return nullptr;
    // Set even when UseLinear is off, so a null material does not mean there is no target.
    target = host->m_uiTarget.Get();
    return host->UseLinear ? host->m_compose.Get() : nullptr;
  };
}

engine::RenderTexture* PostProcessManagerHost::uiTarget() const { return m_uiTarget.Get(); }

engine::Material* PostProcessManagerHost::composeMaterial() const { return UseLinear ? m_compose.Get() : nullptr; }

void PostProcessManagerHost::SyncKeyword() {
  if (UseLinear) {
    engine::Shader::EnableKeyword("USE_LINEAR");
  } else {
    engine::Shader::DisableKeyword("USE_LINEAR");
  }
}

void PostProcessManagerHost::OnEnable() {
  s_instance = this;
  if (!m_compose && engine::SystemInfo::Current().supportsImageEffects) {
    engine::Shader* shader = PostProcessHandle::LoadShader("Td/PostProcess/TdFinal");
    if (shader && shader->isSupported()) m_compose = engine::Material::Create(shader);
  }
  SyncKeyword();
  // Clears what an earlier enable left, so that no second callback or target piles up.
  DestroyUITarget();
  engine::Camera* camera = gameObject()->GetComponent<engine::Camera>();
  // Without a camera the target takes the screen size, and no callback is hooked to present it.
  const int w = camera ? camera->pixelWidth() : engine::Screen::Width();
  const int h = camera ? camera->pixelHeight() : engine::Screen::Height();
  engine::RenderTexture* rt = engine::RenderTexture::New(w, h, 24, engine::RenderTextureFormat::ARGB32,
                                                         engine::RenderTextureReadWrite::Linear);
  rt->SetName("ui_rt");
  m_uiTarget = rt;
  if (camera) {
    camera->SetTargetBuffers(rt, rt);
    m_uiCamera = camera;
    const engine::Ref<PostProcessManagerHost> self(this);
    m_presentId = camera->AddStageCallback(
        engine::CameraEvent::AfterRendering,
        [self](engine::Camera&, engine::RenderTexture*, engine::RenderTexture*) {
          if (PostProcessManagerHost* host = self.Get()) host->Present();
        },
        "PostProcessManagerHost.OnPostRender");
  }
}

void PostProcessManagerHost::Present() {
  engine::RenderTexture* rt = m_uiTarget.Get();
  if (!rt) return;
  engine::Blits::Blit(rt, nullptr);
  TdFinalRT::instance().finalRT = rt;
}

void PostProcessManagerHost::DestroyUITarget() {
  // The camera is unhooked and detached before the texture is destroyed below; otherwise it would
  // still point at a dead target. Cleared references make a repeated call harmless, as when
  // OnDestroy follows OnDisable.
  if (engine::Camera* camera = m_uiCamera.Get()) {
    camera->RemoveStageCallback(m_presentId);
    camera->SetTargetTexture(nullptr);
    camera->SetTargetBuffers(nullptr, nullptr);
  }
  m_uiCamera.Reset();
  m_presentId = 0;
  if (engine::RenderTexture* rt = m_uiTarget.Get()) engine::Object::DestroyImmediate(rt);
  m_uiTarget.Reset();
}

void PostProcessManagerHost::LateUpdate() { SyncKeyword(); }

void PostProcessManagerHost::OnDisable() {
  DestroyUITarget();
  // Another host may have taken the slot since, and its registration must stay.
  if (s_instance.Get() == this) s_instance.Reset();
}

void PostProcessManagerHost::OnDestroy() {
  DestroyUITarget();
  if (engine::Material* m = m_compose.Get()) engine::Object::DestroyImmediate(m);
}
