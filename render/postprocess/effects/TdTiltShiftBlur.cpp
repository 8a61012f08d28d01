/*
 * Draws the blur in one of two ways. In play, enabling records a command buffer on the handle's
 * main camera, and that buffer works on the handle's textures without further calls; outside play,
 * OnRenderHandle does two plain blits instead. Both ways share the material that checkSupport
 * prepares, and the recorded draws also need the band mesh, so checkSupport has to run before
 * AddCommandBuffer. Disabling takes the buffer off the camera first and then frees what it
 * referred to.
 */
#include "render/postprocess/effects/TdTiltShiftBlur.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"

using engine::RenderTexture;
using engine::Vector2;
using engine::Vector3;

void TdTiltShiftBlur::Init() {
  Title = "TiltShiftBlur";
  Propertys = {"m_area", "m_pow", "m_offset", "m_blueSize"};
  checkSupport();
}

const std::vector<PostProcessField>& TdTiltShiftBlur::Fields() const {
  // Built on the first call and shared by all instances, since the entries hold member pointers
  // and not values.
  static const std::vector<PostProcessField> kFields = {
      PostProcessField::Of("m_area", &TdTiltShiftBlur::m_area),
      PostProcessField::Of("m_pow", &TdTiltShiftBlur::m_pow),
      PostProcessField::Of("m_offset", &TdTiltShiftBlur::m_offset),
      PostProcessField::Of("m_blueSize", &TdTiltShiftBlur::m_blueSize),
  };
  return kFields;
}

// Returns a new mesh that the caller must destroy; here DoDisable does so. Vertices 0 to 3 form
// the lower strip and 4 to 7 the upper one, and no triangle covers the band between them. With
// area 0.5 and offset 0 the strips end at lo = -0.5 and hi = 0.5, and both outer edges get the
// weight 0.5 / 0.5 = 1.
engine::Mesh* TdTiltShiftBlur::BuildBandMesh(float area, float offset) {
  // Clamped so that a strip never turns inside out at the screen edge: area 0.5 with offset 0.8
  // gives hi = 1 instead of 1.3, so the upper strip has no height and its weight is 0.
  const float lo = std::max(offset - area, -1.0f);
  const float hi = std::min(offset + area, 1.0f);
  // A band as high as the screen leaves no strip to scale into.
  const float divisor = 1.0f - area;
  const float bottom = divisor != 0.0f ? (lo + 1.0f) / divisor : 0.0f;
  const float top = divisor != 0.0f ? (1.0f - hi) / divisor : 0.0f;
  auto* mesh = new engine::Mesh("TiltShiftBand");
  mesh->SetVertices({Vector3(-1, -1, 0), Vector3(1, -1, 0), Vector3(1, lo, 0), Vector3(-1, lo, 0),
                     Vector3(-1, hi, 0), Vector3(1, hi, 0), Vector3(1, 1, 0), Vector3(-1, 1, 0)});
  // Maps the -1 to 1 positions onto 0 to 1 texture coordinates, so lo = -0.5 samples at 0.25 and
  // each strip reads the part of the picture it covers.
  mesh->SetUVs({Vector2(0, 0), Vector2(1, 0), Vector2(1, (lo + 1) / 2), Vector2(0, (lo + 1) / 2),
                Vector2(0, (hi + 1) / 2), Vector2(1, (hi + 1) / 2), Vector2(1, 1), Vector2(0, 1)});
  // The weight sits on the outer edges and is 0 along the band, so interpolation makes it fall
  // evenly towards the sharp area.
  mesh->SetUV2s({Vector2(bottom, 0), Vector2(bottom, 0), Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), Vector2(0, 0),
                 Vector2(top, 0), Vector2(top, 0)});
  mesh->SetTriangles({0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4});
  return mesh;
}

void TdTiltShiftBlur::checkSupport() {
  if (PostProcessHandle::EnsureEffectMaterial(kShaderName, m_curShader, m_curMat, Enable)) {
    m_curMat->SetFloat("_Pow", m_pow);
    m_curMat->SetFloat("_BlurSize", m_blueSize);
  }
  // An existing mesh is kept, so a repeated call costs nothing.
  if (!m_mesh) m_mesh = BuildBandMesh(m_area, m_offset);
}

void TdTiltShiftBlur::DoEnable(PostProcessHandle* handle) {
  m_para = handle;
  checkSupport();
  AddCommandBuffer();
}

void TdTiltShiftBlur::BlitStencil(engine::CommandBuffer& buffer, RenderTexture* color, RenderTexture* target,
                                  RenderTexture* depthStencil, int pass) {
  buffer.SetGlobalTexture("_CurrentActive", color);
  buffer.SetRenderTarget(target, depthStencil);
  buffer.DrawMesh(m_mesh.Get(), engine::Matrix4x4::Identity(), m_curMat.Get(), pass);
}

void TdTiltShiftBlur::AddCommandBuffer() {
  // Without a material or a handle there is nothing to record, and m_cmd stays as it was.
  if (!engine::Application::IsPlaying() || !Enable || !m_curMat || !m_para) return;
  engine::Camera* camera = m_para->MainCamera();
  if (!camera || !m_para->ColorTex || !m_para->DesTex) return;
  m_cmd = std::make_shared<engine::CommandBuffer>("TiltShiftBlur");
  camera->AddCommandBuffer(engine::CameraEvent::AfterForwardAlpha, m_cmd);
  m_cmdCamera = camera;
  m_cmd->Clear();
  // The colour texture renders with the handle's depth texture as its
  // depth and stencil buffer.
  RenderTexture* depthStencil = m_para->DepthTex;
  // The strips leave the band undrawn, so the whole picture is copied first to give DesTex valid
  // pixels there. The first draw then reads ColorTex and writes DesTex, and the second goes back,
  // which leaves the result in ColorTex without reading and writing one texture in the same draw.
  m_cmd->Blit(m_para->ColorTex, m_para->DesTex);
  BlitStencil(*m_cmd, m_para->ColorTex, m_para->DesTex, depthStencil, 1);
  BlitStencil(*m_cmd, m_para->DesTex, m_para->ColorTex, depthStencil, 1);
}

void TdTiltShiftBlur::RemoveCommandBuffer() {
  if (!m_cmd) return;
  // The camera was remembered when the buffer was added, so removal does not depend on what the
  // handle calls its main camera by now.
  if (engine::Camera* camera = m_cmdCamera.Get()) {
    camera->RemoveCommandBuffer(engine::CameraEvent::AfterForwardAlpha, m_cmd);
  }
  m_cmd->Clear();
  m_cmd.reset();
  m_cmdCamera.Reset();
}

void TdTiltShiftBlur::DoDisable() {
  // Must come before the destruction below, because the recorded draws use the material and the
  // mesh.
  RemoveCommandBuffer();
  if (engine::Material* material = m_curMat.Get()) engine::Object::DestroyImmediate(material);
  m_curMat.Reset();
  if (engine::Mesh* mesh = m_mesh.Get()) engine::Object::DestroyImmediate(mesh);
  m_mesh.Reset();
  if (RenderTexture* rt = m_tempRt.Get()) RenderTexture::ReleaseTemporary(rt);
  m_tempRt.Reset();
}

void TdTiltShiftBlur::OnRenderHandle(RenderTexture*& source, RenderTexture*& target, RenderTexture*& /*depth*/,
                                     int& count) {
  if (engine::Application::IsPlaying()) return;
  engine::Material* material = m_curMat.Get();
  if (!material) return;
  if (!m_tempRt) m_tempRt = RenderTexture::GetTemporary(source->width(), source->height(), 0);
  // Two passes through the temporary bring the result to target, so source and target need no
  // swap, and count goes up by one for the pair.
  engine::Blits::Blit(source, m_tempRt.Get(), material, 0);
  engine::Blits::Blit(m_tempRt.Get(), target, material, 0);
  ++count;
}
