/*
 * Hands the finished image on at the end of the chain and, on request, keeps a copy of the depth
 * texture. The color path runs in OnRenderHandle and depends on whether the handle supplies a UI
 * target. The depth path is driven by Update, which compares outputDepth with its last value and
 * calls initRT to remove or build the texture and its command buffer. DoEnable has to come first,
 * as it stores the handle both paths use.
 */
#include "render/postprocess/effects/TdFinal.h"

#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"

using engine::RenderTexture;

void TdFinal::Init() {
  Title = "Final";
  Propertys = {"outputColor", "outputDepth", "colorTexName", "depthTexName"};
}

const std::vector<PostProcessField>& TdFinal::Fields() const {
  static const std::vector<PostProcessField> kFields = {
      PostProcessField::Of("outputColor", &TdFinal::outputColor),
      PostProcessField::Of("outputDepth", &TdFinal::outputDepth),
      PostProcessField::Of("colorTexName", &TdFinal::colorTexName),
      PostProcessField::Of("depthTexName", &TdFinal::depthTexName),
  };
  return kFields;
}

void TdFinal::DoEnable(PostProcessHandle* handle) {
  para = handle;
  colorTexId = engine::Shader::PropertyToID(colorTexName);
  // Forces the next Update to treat the switch as changed, so an output that is already on gets
  // built.
  lastOutputDepth = !outputDepth;
}

void TdFinal::Update() {
  if (outputDepth == lastOutputDepth) return;
  lastOutputDepth = outputDepth;
  // Removal comes first because the building branch of initRT overwrites the old buffer and
  // texture references without releasing them.
  initRT(0, 0, true);
  if (!outputDepth) return;
  if (PostProcessHandle* handle = para.Get()) {
    const engine::Resolution size = handle->PostResolution();
    initRT(size.width, size.height, false);
  }
}

void TdFinal::DoDisable() { initRT(0, 0, true); }

// With destroy set it only tears down and ignores w and h; otherwise it only builds.
void TdFinal::initRT(int w, int h, bool destroy) {
  if (destroy) {
    if (outputDatehCmd) {
      if (engine::Camera* camera = m_cmdCamera.Get(); camera && para) {
        camera->RemoveCommandBuffer(engine::CameraEvent::AfterForwardOpaque, outputDatehCmd);
      }
      outputDatehCmd->Clear();
      outputDatehCmd.reset();
    }
    m_cmdCamera.Reset();
    if (RenderTexture* rt = depthTex.Get()) engine::Object::DestroyImmediate(rt);
    depthTex.Reset();
    return;
  }
  PostProcessHandle* handle = para.Get();
  if (!handle) return;
  outputDatehCmd = std::make_shared<engine::CommandBuffer>("outputDepthCmd");
  if (engine::Camera* camera = handle->MainCamera()) {
    camera->AddCommandBuffer(engine::CameraEvent::AfterForwardOpaque, outputDatehCmd);
    m_cmdCamera = camera;
  }
  // R8 is the fallback where float targets are unavailable; it stores just 256 depth levels.
  const engine::RenderTextureFormat format =
      RenderTexture::SupportsRenderTextureFormat(engine::RenderTextureFormat::RFloat)
          ? engine::RenderTextureFormat::RFloat
          : engine::RenderTextureFormat::R8;
  RenderTexture* rt = RenderTexture::New(w, h, 0, format, engine::RenderTextureReadWrite::Linear);
  rt->SetName(depthTexName);
  depthTex = rt;
  outputDatehCmd->Clear();
  outputDatehCmd->Blit(handle->DepthTex, rt);
  outputDatehCmd->SetGlobalTexture(depthTexName, rt);
}

void TdFinal::OnRenderHandle(RenderTexture*& source, RenderTexture*& /*target*/, RenderTexture*& /*depth*/,
                             int& count) {
  PostProcessHandle* handle = para.Get();
  // An empty std::function throws when called, so it is tested before the call.
  if ((OnVideoHandle && OnVideoHandle()) || !handle) return;
  if (handle->GetUITarget) {
    RenderTexture* uiTarget = nullptr;
    engine::Material* compose = handle->GetUITarget(uiTarget);
    if (!compose) {
      engine::Blits::Blit(source, nullptr);
    } else {
      engine::Blits::Blit(source, uiTarget, compose, 0);
      if (outputColor) engine::Shader::SetGlobalTexture(colorTexName, uiTarget);
    }
  } else if (outputColor) {
    // Here the image is only published under its global name; no blit to the screen takes place in
    // this branch.
    engine::Shader::SetGlobalTexture(colorTexName, source);
  } else {
    engine::Blits::Blit(source, nullptr);
  }
  ++count;
}

// The corners are world positions taken at the moment of the call, so the quad does not follow a
// camera that moves later. Vertices and UVs share one order, and the two triangles meet along the
// diagonal from corner 0 to corner 2. The camera must not be null, and the caller owns the new
// mesh.
engine::Mesh* TdFinal::getMesh(engine::Camera* camera, float distance) {
  auto* mesh = new engine::Mesh("quad_ui");
  const float w = static_cast<float>(camera->pixelWidth());
  const float h = static_cast<float>(camera->pixelHeight());
  mesh->SetVertices({camera->ScreenToWorldPoint({0, 0, distance}), camera->ScreenToWorldPoint({0, h, distance}),
                     camera->ScreenToWorldPoint({w, h, distance}), camera->ScreenToWorldPoint({w, 0, distance})});
  mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 2, 3, 0});
  return mesh;
}

TdFinalRT& TdFinalRT::instance() {
  static TdFinalRT holder;
  return holder;
}
