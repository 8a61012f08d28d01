/*
 * Turns two colours into a blur kernel and records two full-screen draws that apply it to the
 * stack's colour texture. DoEnable obtains the material, attaches the command buffer, uploads the
 * parameters and then records the draws; the camera runs them from there, with no per-frame work
 * here. DoDisable detaches the buffer and destroys the quad and the material. The kernel, quad and
 * colour helpers are static and keep no state.
 */
#include "render/postprocess/effects/TdSSSS.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"
#include "engine/render/CommandBuffer.h"
#include "render/postprocess/PostProcessHandle.h"

using engine::Vector3;
using engine::Vector4;

namespace {

float Gaussian(float variance, float r, float falloff) {
  // The 0.001 keeps the division finite at a falloff of 0. The curve is then so narrow that any
  // tap away from the centre gets practically nothing.
  const float rr = r / (falloff + 0.001f);
  return std::exp(-(rr * rr) / (2.0f * variance)) / (6.28f * variance);
}

float Profile(float r, float falloff) {
  // The five weights add up to 0.767, not 1. CalculateKernel divides by the sum of each channel,
  // so only their ratios matter.
  return 0.1f * Gaussian(0.0484f, r, falloff) + 0.118f * Gaussian(0.187f, r, falloff) +
         0.113f * Gaussian(0.567f, r, falloff) + 0.358f * Gaussian(1.99f, r, falloff) +
         0.078f * Gaussian(7.41f, r, falloff);
}

}  // namespace

void TdSSSS::Init() {
  Title = "SSSS";
  Propertys = {"SubsurfaceScaler", "Stencil", "SubsurfaceColor", "SubsurfaceFalloff"};
  checkSupport();
}

const std::vector<PostProcessField>& TdSSSS::Fields() const {
  static const std::vector<PostProcessField> kFields = {
      PostProcessField::Of("SubsurfaceScaler", &TdSSSS::SubsurfaceScaler),
      PostProcessField::Of("Stencil", &TdSSSS::Stencil),
      PostProcessField::Of("SubsurfaceColor", &TdSSSS::SubsurfaceColor),
      PostProcessField::Of("SubsurfaceFalloff", &TdSSSS::SubsurfaceFalloff),
  };
  return kFields;
}

Vector3 TdSSSS::NormalizedColor(const engine::Color& color) {
  const float length = std::sqrt(color.r * color.r + color.g * color.g + color.b * color.b);
  // Written as a negated test so that a NaN length also gives zero instead of passing through.
  if (!(length > 0.00001f)) return Vector3(0.0f, 0.0f, 0.0f);
  return Vector3(color.r / length, color.g / length, color.b / length);
}

bool TdSSSS::ColorChanged(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  // Compares the squared distance, so the limit is a distance of about 0.00001. Alpha counts too,
  // which DoEnable relies on to mark its cached colours as stale.
  return dr * dr + dg * dg + db * db + da * da >= 9.9999994e-11f;
}

std::vector<Vector4> TdSSSS::CalculateKernel(int n, const Vector3& strength, const Vector3& falloff) {
  std::vector<Vector4> kernel(static_cast<size_t>(n > 0 ? n : 0));
  if (n <= 0) return kernel;
  const float range = n > 20 ? 3.0f : 2.0f;
  const float step = n > 1 ? 2.0f * range / static_cast<float>(n - 1) : 0.0f;
  for (int i = 0; i < n; ++i) {
    const float o = step * static_cast<float>(i) - range;
    // Squares the spacing but keeps the sign, so taps crowd around the centre. With n = 5 the
    // range is 2 and the step 1: o = -2, -1, 0, 1, 2 gives offsets -2, -0.5, 0, 0.5, 2.
    float w = range * o * o / (range * range);
    if (o < 0.0f) w = -w;
    kernel[i] = Vector4(0.0f, 0.0f, 0.0f, w);
  }
  for (int i = 0; i < n; ++i) {
    const float w = kernel[i].w;
    float a = 0.0f;
    if (i > 0) a += std::fabs(w - kernel[i - 1].w);
    if (i < n - 1) a += std::fabs(w - kernel[i + 1].w);
    // Half the distance to both neighbours is the width this tap stands for; end taps have one
    // neighbour. For n = 5 the widths are 0.75, 1, 0.5, 1, 0.75, which makes up for the uneven
    // spacing.
    a /= 2.0f;
    kernel[i].x = a * Profile(w, falloff.x);
    kernel[i].y = a * Profile(w, falloff.y);
    kernel[i].z = a * Profile(w, falloff.z);
  }
  const Vector4 middle = kernel[n / 2];
  // Moves the centre tap to the front, walking down so each entry is read before it is
  // overwritten: taps 0 1 2 3 4 become 2 0 1 3 4. This must follow the width loop, which needs
  // neighbours in offset order.
  for (int i = n / 2; i > 0; --i) kernel[i] = kernel[i - 1];
  kernel[0] = middle;
  Vector3 sum(0.0f, 0.0f, 0.0f);
  for (const Vector4& k : kernel) {
    sum.x += k.x;
    sum.y += k.y;
    sum.z += k.z;
  }
  for (Vector4& k : kernel) {
    k.x /= sum.x;
    k.y /= sum.y;
    k.z /= sum.z;
  }
  // Mixes the blur with the unblurred centre per channel. The weights still add up to 1, as (1 -
  // s) + s x 1 = 1; at strength 0 the centre weighs 1 and the channel stays sharp.
  kernel[0].x = (1.0f - strength.x) + strength.x * kernel[0].x;
  kernel[0].y = (1.0f - strength.y) + strength.y * kernel[0].y;
  kernel[0].z = (1.0f - strength.z) + strength.z * kernel[0].z;
  for (int i = 1; i < n; ++i) {
    kernel[i].x *= strength.x;
    kernel[i].y *= strength.y;
    kernel[i].z *= strength.z;
  }
  return kernel;
}

engine::Mesh* TdSSSS::MakeQuad() {
  // Ownership passes to the caller, which must destroy the mesh; V runs from 1 at the bottom edge
  // to 0 at the top.
  auto* mesh = new engine::Mesh("SubsurfaceQuad");
  mesh->SetVertices({Vector3(-1, -1, 0), Vector3(-1, 1, 0), Vector3(1, 1, 0), Vector3(1, -1, 0)});
  mesh->SetUVs({engine::Vector2(0, 1), engine::Vector2(0, 0), engine::Vector2(1, 0), engine::Vector2(1, 1)});
  mesh->SetIndices({0, 1, 2, 3}, engine::MeshTopology::Quads, 0);
  return mesh;
}

void TdSSSS::checkSupport() {
  engine::Ref<engine::Shader> shader;  // loaded by path each time
  PostProcessHandle::EnsureEffectMaterial(kShaderName, shader, m_curMat, Enable);
}

void TdSSSS::BlitStencil(engine::RenderTexture* color, engine::RenderTexture* target,
                         engine::RenderTexture* depthStencil, int pass) {
  if (!m_mesh) m_mesh = MakeQuad();
  SubsurfaceBuffer->SetGlobalTexture("_StencilTex", color);
  SubsurfaceBuffer->SetRenderTarget(target, depthStencil);
  SubsurfaceBuffer->DrawMesh(m_mesh.Get(), engine::Matrix4x4::Identity(), m_curMat.Get(), pass);
}

void TdSSSS::DoEnable(PostProcessHandle* handle) {
  checkSupport();
  if (!m_curMat) return;
  KernelArray.assign(PickSample, Vector4(0.0f, 0.0f, 0.0f, 0.0f));
  para = handle;
  engine::Camera* camera = para ? para->MainCamera() : nullptr;
  SubsurfaceBuffer = std::make_shared<engine::CommandBuffer>("Separable Subsurface Scatter");
  if (camera) {
    camera->AddCommandBuffer(engine::CameraEvent::BeforeForwardAlpha, SubsurfaceBuffer);
    m_bufferCamera = camera;
  }
  updateSubsurface();
  SubsurfaceBuffer->Clear();
  if (para && para->ColorTex && para->DesTex) {
    // The colour texture's depth and stencil live in the handle's depth texture.
    BlitStencil(para->ColorTex, para->DesTex, para->DepthTex, 0);
    BlitStencil(para->DesTex, para->ColorTex, para->DepthTex, 1);
  }
  // Makes every cached value differ from its setting, so the next enable uploads everything to its
  // new material. Stencil 128 is cached as 127, and an alpha shift of 0.1 gives a squared
  // difference of 0.01, far above the limit in ColorChanged.
  lastStencil = Stencil - 1;
  lastSubsurfaceColor.a = SubsurfaceColor.a + 0.1f;
  lastSubsurfaceFalloff.a = SubsurfaceFalloff.a + 0.1f;
  lastSubsurfaceScaler = SubsurfaceScaler - 1.0f;
}

void TdSSSS::updateSubsurface() {
  engine::Material* material = m_curMat.Get();
  if (!material) return;
  if (ColorChanged(SubsurfaceColor, lastSubsurfaceColor) || ColorChanged(SubsurfaceFalloff, lastSubsurfaceFalloff)) {
    lastSubsurfaceColor = SubsurfaceColor;
    lastSubsurfaceFalloff = SubsurfaceFalloff;
    KernelArray = CalculateKernel(PickSample, NormalizedColor(SubsurfaceColor), NormalizedColor(SubsurfaceFalloff));
    material->SetVectorArray("_Kernel", KernelArray);
  }
  if (Stencil != lastStencil) {
    lastStencil = Stencil;
    material->SetInt("_Stencil", Stencil);
  }
  if (SubsurfaceScaler != lastSubsurfaceScaler) {
    lastSubsurfaceScaler = SubsurfaceScaler;
    material->SetFloat("_SSSScale", SubsurfaceScaler);
  }
}

void TdSSSS::clearSubsurfaceBuffer() {
  if (engine::Mesh* mesh = m_mesh.Get()) engine::Object::DestroyImmediate(mesh);
  m_mesh.Reset();
  if (SubsurfaceBuffer) {
    // Removal uses the camera that received the buffer, not the handle's present main camera.
    if (engine::Camera* camera = m_bufferCamera.Get()) {
      camera->RemoveCommandBuffer(engine::CameraEvent::BeforeForwardAlpha, SubsurfaceBuffer);
    }
    SubsurfaceBuffer->Clear();
    SubsurfaceBuffer.reset();
  }
  m_bufferCamera.Reset();
  if (engine::Material* material = m_curMat.Get()) engine::Object::DestroyImmediate(material);
  m_curMat.Reset();
}

void TdSSSS::DoDisable() {
  clearSubsurfaceBuffer();
  KernelArray.clear();
}
