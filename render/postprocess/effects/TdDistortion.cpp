/*
 * Copies the camera image into two smaller textures at two points of the frame, publishes them as
 * global shader textures and redraws registered renderers after the second copy. DoEnable only
 * arms the change detection; the next Update does the building, and later Updates rebuild a part
 * when its switch flips. Both build methods serve as their own teardown when called with false.
 * The renderer list feeds a separate command buffer that is recorded again whenever a renderer is
 * added or removed while the second texture exists.
 */
#include "render/postprocess/effects/TdDistortion.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"

using engine::CameraEvent;
using engine::RenderTexture;

void TdDistortion::Init() {
  Title = "Distortion";
  Propertys = {"distortionOpaque", "sampleOpaqueScale", "distortionOpaqueTexture",
               "distortionAlpha",  "sampleAlphaScale",  "distortionAlphaTexture"};
}

const std::vector<PostProcessField>& TdDistortion::Fields() const {
  static const std::vector<PostProcessField> kFields = {
      PostProcessField::Of("distortionOpaque", &TdDistortion::distortionOpaque),
      PostProcessField::Of("sampleOpaqueScale", &TdDistortion::sampleOpaqueScale),
      PostProcessField::Of("distortionOpaqueTexture", &TdDistortion::distortionOpaqueTexture),
      PostProcessField::Of("distortionAlpha", &TdDistortion::distortionAlpha),
      PostProcessField::Of("sampleAlphaScale", &TdDistortion::sampleAlphaScale),
      PostProcessField::Of("distortionAlphaTexture", &TdDistortion::distortionAlphaTexture),
  };
  return kFields;
}

engine::Camera* TdDistortion::Camera() const { return para ? para->MainCamera() : nullptr; }

void TdDistortion::DoEnable(PostProcessHandle* handle) {
  // Storing the opposite of each switch makes the next Update see both as changed, so it sets up
  // each part whatever its value.
  lastDistortionOpaque = !distortionOpaque;
  lastDistortionAlpha = !distortionAlpha;
  _DistortionAlphaID = engine::Shader::PropertyToID(_DistortionAlpha);
  _DistortionOpaqueID = engine::Shader::PropertyToID(_DistortionOpaque);
  para = handle;
}

void TdDistortion::Update() {
  if (distortionOpaque != lastDistortionOpaque) {
    lastDistortionOpaque = distortionOpaque;
    // Tearing down first clears the old buffer and texture, so the build starts from a null
    // texture and makes one at the current scale. A changed scale or resolution therefore takes
    // effect only at the next rebuild.
    addDistortionOpaque(false);
    if (distortionOpaque) addDistortionOpaque(true);
  }
  if (distortionAlpha != lastDistortionAlpha) {
    lastDistortionAlpha = distortionAlpha;
    addDistortionApha(false);
    if (distortionAlpha) addDistortionApha(true);
  }
}

void TdDistortion::DoDisable() {
  addDistortionOpaque(false);
  addDistortionApha(false);
}

// Uses para without a check: callers get here only after Camera() returned a camera, which
// requires a handle. Sizes are cut to whole pixels, so a scale of 0.2 turns 1366 x 768 into 273 x
// 153. The caller owns the texture and destroys it in its teardown branch.
RenderTexture* TdDistortion::MakeGrab(float scale, const std::string& name) const {
  const engine::Resolution post = para->PostResolution();
  const int w = static_cast<int>(scale * static_cast<float>(post.width));
  const int h = static_cast<int>(scale * static_cast<float>(post.height));
  RenderTexture* rt = RenderTexture::New(w, h, 0, para->HDRFormat, engine::RenderTextureReadWrite::Linear);
  rt->SetName(name);
  return rt;
}

void TdDistortion::addDistortionOpaque(bool build) {
  engine::Camera* camera = Camera();
  if (!camera) return;
  if (build) {
    m_distortionOpaqueCmd = std::make_shared<engine::CommandBuffer>("DistortionOpaqueCmd_RT");
    camera->AddCommandBuffer(CameraEvent::AfterForwardOpaque, m_distortionOpaqueCmd);
    if (!distortionOpaqueTexture) {
      distortionOpaqueTexture = MakeGrab(sampleOpaqueScale, _DistortionOpaque);
      m_distortionOpaqueCmd->Blit(engine::RenderTargetIdentifier::CameraTarget(), distortionOpaqueTexture);
      // Recorded in the buffer rather than set at once, so the global is bound right after the
      // copy each time the buffer runs.
      m_distortionOpaqueCmd->SetGlobalTexture(_DistortionOpaque, distortionOpaqueTexture);
    }
    return;
  }
  if (m_distortionOpaqueCmd) {
    camera->RemoveCommandBuffer(CameraEvent::AfterForwardOpaque, m_distortionOpaqueCmd);
    m_distortionOpaqueCmd->Clear();
    m_distortionOpaqueCmd.reset();
  }
  if (distortionOpaqueTexture) engine::Object::DestroyImmediate(distortionOpaqueTexture);
  distortionOpaqueTexture = nullptr;
}

void TdDistortion::addDistortionApha(bool build) {
  engine::Camera* camera = Camera();
  if (!camera) return;
  if (build) {
    m_distortionAlphaCmd = std::make_shared<engine::CommandBuffer>("DistortionOpaqueCmd_RT");
    camera->AddCommandBuffer(CameraEvent::AfterForwardAlpha, m_distortionAlphaCmd);
    if (!distortionAlphaTexture) {
      distortionAlphaTexture = MakeGrab(sampleAlphaScale, _DistortionAlpha);
      m_distortionAlphaCmd->Blit(engine::RenderTargetIdentifier::CameraTarget(), distortionAlphaTexture);
      m_distortionAlphaCmd->SetGlobalTexture(_DistortionAlpha, distortionAlphaTexture);
    }
    // Added after the grab buffer at the same camera event, so the redrawn renderers can sample
    // the fresh copy. It starts empty and is filled by DrawRenderList.
    m_rtCmd = std::make_shared<engine::CommandBuffer>("DistortionCmd_Renders");
    camera->AddCommandBuffer(CameraEvent::AfterForwardAlpha, m_rtCmd);
    return;
  }
  if (m_distortionAlphaCmd) {
    camera->RemoveCommandBuffer(CameraEvent::AfterForwardAlpha, m_distortionAlphaCmd);
    m_distortionAlphaCmd->Clear();
    m_distortionAlphaCmd.reset();
  }
  if (distortionAlphaTexture) engine::Object::DestroyImmediate(distortionAlphaTexture);
  distortionAlphaTexture = nullptr;
  if (m_rtCmd) {
    camera->RemoveCommandBuffer(CameraEvent::AfterForwardAlpha, m_rtCmd);
    m_rtCmd->Clear();
    m_rtCmd.reset();
  }
  // The registrations go with the teardown, so renderers have to be added again after the alpha
  // part is rebuilt.
  m_renderList.clear();
}

void TdDistortion::AddRenderer(engine::Renderer* renderer) {
  m_hasList = true;
  const bool listed = std::any_of(m_renderList.begin(), m_renderList.end(),
                                  [renderer](const engine::Ref<engine::Renderer>& r) { return r.Get() == renderer; });
  // A renderer is listed once, but adding it again still records the buffer anew, which picks up a
  // material assigned since then.
  if (!listed) m_renderList.emplace_back(renderer);
  if (distortionAlphaTexture) DrawRenderList();
}

void TdDistortion::RemoveRenderer(engine::Renderer* renderer) {
  // Nothing was ever added, so there is neither an entry to erase nor a draw to record again.
  if (!m_hasList) return;
  std::erase_if(m_renderList, [renderer](const engine::Ref<engine::Renderer>& r) { return r.Get() == renderer; });
  if (distortionAlphaTexture) DrawRenderList();
}

void TdDistortion::DrawRenderList() {
  if (!m_rtCmd || !m_hasList) return;
  // Without this, each call would append the whole list to the draws already recorded. It also
  // leaves the buffer empty once the last renderer is removed.
  m_rtCmd->Clear();
  for (const auto& ref : m_renderList) {
    engine::Renderer* renderer = ref.Get();
    // Entries whose renderer is gone or has no material are skipped but stay in the list, so the
    // logged number can exceed the draws: three entries with one gone log 3 and draw 2.
    if (!renderer || !renderer->sharedMaterial()) continue;
    m_rtCmd->DrawRenderer(renderer, renderer->sharedMaterial(), 0);
  }
  engine::Logger::Write(engine::LogType::Log, fmt::format("DistortionCmd_Renders: {}", m_renderList.size()));
}
