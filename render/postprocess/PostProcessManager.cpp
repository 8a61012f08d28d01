/*
 * Builds the effect stack when enabled and offers static access to the current instance. Enabling
 * fills the effect list first, then lays the preset over it, and only then starts the handle,
 * through the host if one answers and directly otherwise. Disabling takes the same two routes. The
 * static calls look up the instance on every use and fall back to a default when there is none.
 */
#include "render/postprocess/PostProcessManager.h"

#include "engine/Application.h"
#include "render/postprocess/PostProcessManagerHost.h"
#include "render/postprocess/PostProcessParams.h"
#include "render/postprocess/effects/TdBloom.h"
#include "render/postprocess/effects/TdColorGrading.h"
#include "render/postprocess/effects/TdDepthOfField.h"
#include "render/postprocess/effects/TdDistortion.h"
#include "render/postprocess/effects/TdFXAA3.h"
#include "render/postprocess/effects/TdFinal.h"
#include "render/postprocess/effects/TdGodRay.h"
#include "render/postprocess/effects/TdHotmap.h"
#include "render/postprocess/effects/TdRadialBlur.h"
#include "render/postprocess/effects/TdSSSS.h"
#include "render/postprocess/effects/TdScreenWave.h"
#include "render/postprocess/effects/TdTiltShiftBlur.h"
#include "render/postprocess/effects/TdToneMapping.h"

void PostProcessManager::SetResolutionScale(float scale) {
  // Stored before the restart, since PostResolution multiplies by it: 1920 x 1080 at 0.5 gives 960
  // x 540.
  ResolutionScale = scale;
  if (PostProcessHandle* h = Instance()) {
    h->DoDisable();
    h->DoEnable();
  }
}

IPostProcess* PostProcessManager::GetPostProcess(const std::type_index& type) {
  PostProcessHandle* h = Instance();
  return h ? h->GetEffectListPost(type) : nullptr;
}

engine::Resolution PostProcessManager::Resolution() {
  PostProcessHandle* h = Instance();
  return h ? h->PostResolution() : engine::Resolution{};
}

void PostProcessManager::ScreenChange(const std::shared_ptr<::ScreenChange>& onChange, bool add, bool doIt) {
  if (!onChange) return;
  PostProcessHandle* h = Instance();
  if (!h) {
    (*onChange)(false, engine::Screen::Width(), engine::Screen::Height());
    return;
  }
  if (add) {
    h->AddScreenChange(onChange);
  } else {
    h->RemoveScreenChange(onChange);
  }
  // The call is direct, so a listener that was just removed still gets this one.
  if (doIt) {
    const engine::Resolution r = h->PostResolution();
    (*onChange)(true, r.width, r.height);
  }
}

void PostProcessManager::OnEnable() {
  PostProcessHandle::OnEnable();
  Init();
  // AddEffect skips a type the list already holds, so these flags apply only to newly created
  // effects.
  AddEffect<TdSSSS>(false);
  AddEffect<TdFXAA3>(true);
  AddEffect<TdBloom>(true);
  AddEffect<TdColorGrading>(false);
  AddEffect<TdGodRay>(false);
  AddEffect<TdHotmap>(false);
  AddEffect<TdTiltShiftBlur>(false);
  AddEffect<TdDistortion>(false);
  AddEffect<TdRadialBlur>(false);
  AddEffect<TdDepthOfField>(false);
  AddEffect<TdToneMapping>(false);
  AddEffect<TdScreenWave>(false);
  AddEffect<TdFinal>(true);
  // The flag is set only when a preset was really applied, so a handle without one can still
  // receive it at a later enable.
  if (!m_isAppleParams && m_params) {
    m_isAppleParams = true;
    m_params->Apple(this);
  }
  if (!isNotInstance) {
    // With a host, SetMgr has already called DoEnable, and returning here prevents a second start.
    // An empty provider means no host.
    GetUITarget = PostProcessManagerHost::SetMgr(this, true);
    if (GetUITarget) return;
  }
  DoEnable();
}

void PostProcessManager::OnDisable() {
  bool hosted = false;
  if (!isNotInstance) {
    GetUITarget = PostProcessManagerHost::SetMgr(this, false);
    hosted = static_cast<bool>(GetUITarget);
  }
  if (!hosted) DoDisable();
  PostProcessHandle::OnDisable();
}
