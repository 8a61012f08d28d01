/*
 * Builds a blurred still of the cameras below its own and redraws it from a BeforeRendering
 * callback. OnPreRender rebuilds the still only when isActive is false, then blits it each time.
 * The bottom blur of a chain renders its cameras into a source texture it keeps; a higher one has
 * CopyChain compose that source and the cameras of the blurs above it into a temporary. Enabling
 * covers the blur below, and disabling either passes the cameras up or uncovers the one below, so
 * prevBlur and preBlurOnce_0 must be changed as a pair.
 */
#include "render/postprocess/PreBlurOnce.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"

using engine::Camera;
using engine::RenderTexture;

namespace {

// The enabled cameras by depth, lower first; equal depths keep their order.
std::vector<Camera*> CamerasByDepth() {
  std::vector<Camera*> sorted = Camera::allCameras();
  std::stable_sort(sorted.begin(), sorted.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  return sorted;
}

bool RendersToOwnTexture(const Camera& camera) {
  // A camera with a target of its own does not draw to the screen, so it has no place in the
  // background picture.
  return camera.targetTexture() || camera.targetRenderTexture() || camera.targetColorBuffer();
}

}  // namespace

void PreBlurOnce::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("BlurSize", BlurSize);
  s.Field("downsample", downsample);
  s.Field("BlurShaderName", BlurShaderName);
}

engine::Shader* PreBlurOnce::BlurShader() {
  if (!m_blurShader) m_blurShader = PostProcessHandle::LoadShader(BlurShaderName);
  return m_blurShader.Get();
}

void PreBlurOnce::SetBlurParams(int downSample, float blurSize) {
  downsample = downSample;
  BlurSize = blurSize;
}

// A divisor of 0 would divide the screen by zero.
int PreBlurOnce::SourceWidth() const { return engine::Screen::Width() / std::max(1, downsample); }
// Integer division drops the remainder: 1080 rows at downsample 5 give 216, at 7 they give 154.
int PreBlurOnce::SourceHeight() const { return engine::Screen::Height() / std::max(1, downsample); }

Camera* PreBlurOnce::OwnCamera() const { return gameObject()->GetComponent<Camera>(); }

void PreBlurOnce::OnEnable() {
  Camera* own = OwnCamera();
  // A link kept from an earlier enable is used again without a search. Otherwise the walk goes
  // upward in depth and stops at the own camera, so the last candidate found is the nearest blur
  // below: with blurs at depths 1 and 3 and this one at 5, the blur at 3 is taken.
  if (!prevBlur && own) {
    PreBlurOnce* candidate = nullptr;
    for (Camera* camera : CamerasByDepth()) {
      if (camera == own) break;
      if (auto* blur = camera->gameObject()->GetComponent<PreBlurOnce>()) candidate = blur;
    }
    if (candidate) {
      prevBlur = candidate;
      candidate->preBlurOnce_0 = this;
    }
  }
  if (PreBlurOnce* below = prevBlur.Get()) {
    // Covered, not leaving: the lower blur keeps its place in the chain.
    below->m_covered = true;
    below->SetEnabled(false);
    below->m_covered = false;
  }
  if (own) {
    // Remembered so that OnDisable removes the callback from the very camera it was added to.
    m_hookedCamera = own;
    const engine::Ref<PreBlurOnce> self(this);
    m_preRenderId = own->AddStageCallback(
        engine::CameraEvent::BeforeRendering,
        [self](Camera&, RenderTexture*, RenderTexture*) {
          if (PreBlurOnce* blur = self.Get()) blur->OnPreRender();
        },
        "PreBlurOnce.OnPreRender");
  }
}

// Runs from both OnDisable and OnDestroy. Each reference is reset along with its release, so a
// second run finds nothing and no texture goes back to the pool twice.
void PreBlurOnce::ReleaseTextures() {
  if (RenderTexture* rt = renderBuffer.Get()) RenderTexture::ReleaseTemporary(rt);
  renderBuffer.Reset();
  if (engine::Material* material = matBlur.Get()) engine::Object::DestroyImmediate(material);
  matBlur.Reset();
  if (RenderTexture* rt = sourceSimpleTexture.Get()) RenderTexture::ReleaseTemporary(rt);
  sourceSimpleTexture.Reset();
}

void PreBlurOnce::OnDisable() {
  if (Camera* camera = m_hookedCamera.Get()) camera->RemoveStageCallback(m_preRenderId);
  m_hookedCamera.Reset();
  ReleaseTextures();
  // A covered blur gives up its textures but keeps its camera list and both links, which CopyChain
  // of the blur above still relies on.
  if (m_covered) return;
  if (PreBlurOnce* up = preBlurOnce_0.Get()) {
    std::vector<engine::Ref<Camera>> handed;
    for (const auto& ref : cameras) {
      Camera* camera = ref.Get();
      if (!camera) continue;
      const bool held = std::any_of(up->cameras.begin(), up->cameras.end(),
                                    [camera](const engine::Ref<Camera>& c) { return c.Get() == camera; });
      if (!held) handed.push_back(ref);
    }
    // Handed cameras go to the front because RenderCameras draws in list order and they lie lower.
    // Those the upper blur already holds were left out, or they would be drawn twice. The
    // neighbours are then joined directly: in a chain A, B, C, the leaving of B links C with A.
    up->cameras.insert(up->cameras.begin(), handed.begin(), handed.end());
    up->prevBlur = prevBlur;
    if (PreBlurOnce* down = prevBlur.Get()) down->preBlurOnce_0 = up;
    return;
  }
  cameras.clear();
  if (PreBlurOnce* down = prevBlur.Get()) {
    down->preBlurOnce_0.Reset();
    down->SetEnabled(true);
  }
}

void PreBlurOnce::OnDestroy() { ReleaseTextures(); }

void PreBlurOnce::FillCameras() {
  // The list is a snapshot: cameras that appear later are not picked up until OnDisable clears it.
  // New entries also invalidate the picture.
  if (!cameras.empty()) return;
  Camera* own = OwnCamera();
  for (Camera* camera : CamerasByDepth()) {
    if (camera == own) break;
    cameras.emplace_back(camera);
    isActive = false;
  }
}

void PreBlurOnce::OnPreRender() {
  // The picture can vanish in two ways: OnDisable releases it without touching isActive, or the
  // device loses its content. Both are caught here and lead to a rebuild.
  if (!renderBuffer || !renderBuffer->IsCreated()) isActive = false;
  FillCameras();
  if (!isActive) {
    // Without the blur shader there is nothing to draw the picture with.
    if (!BlurShader()) return;
    isActive = true;
    if (!prevBlur) {
      PrepareSource();
      Blur(sourceSimpleTexture.Get());
    } else {
      RenderTexture* t = RenderTexture::GetTemporary(SourceWidth(), SourceHeight(), 16);
      t->SetFilterMode(engine::FilterMode::Bilinear);
      if (!t->IsCreated()) t->Create();
      RenderTexture* previous = RenderTexture::active();
      RenderTexture::SetActive(t);
      RenderTexture::SetActive(previous);
      CopyChain(t);
      Blur(t);
      RenderTexture::ReleaseTemporary(t);
    }
  }
  engine::Material* material = matBlur.Get();
  RenderTexture* picture = renderBuffer.Get();
  if (!material || !picture) return;
  material->SetRenderTexture("_MainTex", picture);
  // Uses the material as Blur left it, with _blurSize at BlurSize + 1, which is 1.7 by default.
  engine::Blits::Blit(picture, nullptr, material, 0);
}

void PreBlurOnce::PrepareSource() {
  bool fresh = false;
  if (!sourceSimpleTexture) {
    RenderTexture* t = RenderTexture::GetTemporary(SourceWidth(), SourceHeight(), 16);
    t->SetFilterMode(engine::FilterMode::Bilinear);
    sourceSimpleTexture = t;
    fresh = true;
  }
  if (!sourceSimpleTexture->IsCreated()) {
    sourceSimpleTexture->Create();
    fresh = true;
  }
  // Only a new or recreated texture is filled, so the cameras are not rendered again while the
  // source keeps its content.
  if (fresh) RenderCameras(sourceSimpleTexture.Get());
}

void PreBlurOnce::RenderCameras(RenderTexture* target) {
  FillCameras();
  // Walks a copy, so code run by Render can change the list without breaking the loop. Cameras
  // with their own target are skipped because the reset to null below would take that target away.
  for (const auto& ref : std::vector(cameras)) {
    Camera* camera = ref.Get();
    if (!camera || RendersToOwnTexture(*camera)) continue;
    camera->SetTargetRenderTexture(target);
    camera->Render();
    camera->SetTargetRenderTexture(nullptr);
  }
}

void PreBlurOnce::CopyChain(RenderTexture* target) {
  if (PreBlurOnce* down = prevBlur.Get()) {
    // The recursion goes to the bottom first: its source is copied in, then each blur draws its
    // cameras over it on the way back up. The reverse order would let the bottom copy overwrite
    // the rest.
    down->CopyChain(target);
    RenderCameras(target);
    return;
  }
  PrepareSource();
  engine::Blits::Blit(sourceSimpleTexture.Get(), target);
}

void PreBlurOnce::Blur(RenderTexture* source) {
  if (!source) return;
  if (!matBlur) {
    engine::Material* material = engine::Material::Create(BlurShader());
    material->SetHideFlags(engine::HideFlags::DontSave);
    matBlur = material;
  }
  if (!renderBuffer) {
    RenderTexture* rt = RenderTexture::GetTemporary(source->width(), source->height(), 0, source->format());
    rt->SetFilterMode(engine::FilterMode::Bilinear);
    renderBuffer = rt;
  }
  if (!renderBuffer->IsCreated()) renderBuffer->Create();
  RenderTexture* d = RenderTexture::GetTemporary(source->width(), source->height(), 0, source->format());
  d->SetFilterMode(engine::FilterMode::Bilinear);
  engine::Material* material = matBlur.Get();
  engine::Blits::Blit(source, renderBuffer.Get());
  // Each round draws to the scratch texture and back, so the result always ends in renderBuffer.
  // With BlurSize 0.7 the two rounds use 0.7 and 1.7.
  for (int k = 0; k < 2; ++k) {
    material->SetFloat("_blurSize", BlurSize + static_cast<float>(k));
    engine::Blits::Blit(renderBuffer.Get(), d, material, 0);
    engine::Blits::Blit(d, renderBuffer.Get(), material, 0);
  }
  RenderTexture::ReleaseTemporary(d);
}
