/*
 * Blurs the stack's colour texture through its second texture in a command buffer that runs after
 * the opaque geometry. DoEnable obtains the material, then attaches and records the buffer; Update
 * keeps the kernel and scale in the material up to date while the effect is on; DoDisable takes
 * the setup down. The kernel maths, the quad and the colour comparison are shared with TdSSSS,
 * while the buffer, mesh and material belong to this object.
 */
#include "render/postprocess/effects/TdSeparableSubsurfaceScatter.h"

#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"
#include "engine/render/CommandBuffer.h"
#include "render/postprocess/PostProcessHandle.h"
#include "render/postprocess/effects/TdSSSS.h"

TdSeparableSubsurfaceScatter::TdSeparableSubsurfaceScatter()
    : IPostProcess("TdSeparableSubsurfaceScatter"),
      sceneColorID(engine::Shader::PropertyToID("_SceneColor")),
      kernel_(engine::Shader::PropertyToID("_Kernel")),
      scaler(engine::Shader::PropertyToID("_SSSScale")),
      mainTexId(engine::Shader::PropertyToID("_MainTex")) {}

void TdSeparableSubsurfaceScatter::Init() {
  Title = "SeparableSubsurfaceScatter";
  Propertys = {"subsurfaceScaler", "subsurfaceColor", "subsurfaceFalloff"};
}

const std::vector<PostProcessField>& TdSeparableSubsurfaceScatter::Fields() const {
  static const std::vector<PostProcessField> kFields = {
      PostProcessField::Of("subsurfaceScaler", &TdSeparableSubsurfaceScatter::subsurfaceScaler),
      PostProcessField::Of("subsurfaceColor", &TdSeparableSubsurfaceScatter::subsurfaceColor),
      PostProcessField::Of("subsurfaceFalloff", &TdSeparableSubsurfaceScatter::subsurfaceFalloff),
  };
  return kFields;
}

void TdSeparableSubsurfaceScatter::checkSupport() {
  PostProcessHandle::EnsureEffectMaterial(kShaderName, m_curShader, m_curMat, Enable);
}

void TdSeparableSubsurfaceScatter::DoEnable(PostProcessHandle* handle) {
  // Must come before addSubsurface, which finds the camera and the textures through para.
  para = handle;
  checkSupport();
  // The recorded draws take the material as it is now, so nothing is recorded without one.
  if (Enable && m_curMat) addSubsurface(true);
}

void TdSeparableSubsurfaceScatter::blitStencil(engine::RenderTexture* color, engine::RenderTexture* target,
                                               engine::RenderTexture* depthStencil, int pass) {
  // Created at the first draw and shared by both passes; addSubsurface(false) destroys it.
  if (!m_mesh) m_mesh = TdSSSS::MakeQuad();
  SubsurfaceBuffer->SetGlobalTexture("_MainTex", color);
  SubsurfaceBuffer->SetRenderTarget(target, depthStencil);
  SubsurfaceBuffer->DrawMesh(m_mesh.Get(), engine::Matrix4x4::Identity(), m_curMat.Get(), pass);
}

void TdSeparableSubsurfaceScatter::blitSRT(engine::RenderTexture* source, engine::RenderTexture* destination,
                                           int pass) {
  if (!m_mesh) m_mesh = TdSSSS::MakeQuad();
  SubsurfaceBuffer->SetGlobalTexture("_MainTex", source);
  // Binds the colour target alone, unlike blitStencil, so no depth texture is passed for this
  // draw.
  SubsurfaceBuffer->SetRenderTarget(destination);
  SubsurfaceBuffer->DrawMesh(m_mesh.Get(), engine::Matrix4x4::Identity(), m_curMat.Get(), pass);
}

// Builds the command buffer when build is true, otherwise takes down the buffer, mesh and
// material.
void TdSeparableSubsurfaceScatter::addSubsurface(bool build) {
  engine::Camera* camera = para ? para->MainCamera() : nullptr;
  if (!camera) return;
  if (build) {
    SubsurfaceBuffer = std::make_shared<engine::CommandBuffer>("Separable Subsurface Scatter");
    camera->AddCommandBuffer(engine::CameraEvent::AfterForwardOpaque, SubsurfaceBuffer);
    // Remembered so that the teardown detaches from this camera even if the handle has another
    // main camera by then.
    m_bufferCamera = camera;
    SubsurfaceBuffer->Clear();
    // para cannot be null here, since the camera came from it. Pass 0 goes to the second texture
    // and pass 1 back, leaving the result in ColorTex; if either texture is absent, the buffer
    // stays attached but empty.
    if (para->ColorTex && para->DesTex) {
      blitStencil(para->ColorTex, para->DesTex, para->DepthTex, 0);
      blitSRT(para->DesTex, para->ColorTex, 1);
    }
    return;
  }
  if (SubsurfaceBuffer) {
    if (engine::Camera* attached = m_bufferCamera.Get()) {
      attached->RemoveCommandBuffer(engine::CameraEvent::AfterForwardOpaque, SubsurfaceBuffer);
    }
    SubsurfaceBuffer->Clear();
    SubsurfaceBuffer.reset();
  }
  m_bufferCamera.Reset();
  if (engine::Mesh* mesh = m_mesh.Get()) engine::Object::DestroyImmediate(mesh);
  m_mesh.Reset();
  if (engine::Material* material = m_curMat.Get()) engine::Object::DestroyImmediate(material);
  m_curMat.Reset();
}

void TdSeparableSubsurfaceScatter::Update() {
  engine::Material* material = m_curMat.Get();
  if (!material) return;
  // A change in either colour rebuilds the whole kernel, because strength comes from one and
  // falloff from the other. Unchanged frames skip that work and the upload.
  if (TdSSSS::ColorChanged(subsurfaceColor, lastSubsurfaceColor) ||
      TdSSSS::ColorChanged(subsurfaceFalloff, lastSubsurfaceFalloff)) {
    lastSubsurfaceColor = subsurfaceColor;
    lastSubsurfaceFalloff = subsurfaceFalloff;
    KernelArray = TdSSSS::CalculateKernel(kSamples, TdSSSS::NormalizedColor(subsurfaceColor),
                                          TdSSSS::NormalizedColor(subsurfaceFalloff));
    material->SetVectorArray("_Kernel", KernelArray);
  }
  if (subsurfaceScaler != lastSubsurfaceScaler) {
    lastSubsurfaceScaler = subsurfaceScaler;
    material->SetFloat("_SSSScale", subsurfaceScaler);
  }
}

void TdSeparableSubsurfaceScatter::DoDisable() {
  addSubsurface(false);
  // The copies described the material just destroyed. With them reset, a scaler other than 0 or a
  // colour other than this one is uploaded again at the first Update with a new material.
  lastSubsurfaceScaler = 0.0f;
  lastSubsurfaceColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
}
