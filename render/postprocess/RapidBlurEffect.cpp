/*
 * Takes a single blurred picture of the cameras up to its own depth each time Launch is called.
 * Launch renders every chosen camera into its own temporary, blends them in sorted order into the
 * first and hands that to Blur, which shrinks and filters it into renderBuffer. That texture stays
 * held until the next Launch, Stop or OnDestroy returns it to the pool; the other temporaries are
 * returned before Launch ends.
 */
#include "render/postprocess/RapidBlurEffect.h"

#include <algorithm>

#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/SystemInfo.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"

using engine::Camera;
using engine::RenderTexture;
using Lumora::GameFramework::GameConfig;

namespace {

Camera* UICamera() {
  if (auto* data = GameConfig::gameData.Get()) return data->UICamera.Get();
  return nullptr;
}

engine::Material* MakeMaterial(engine::Shader* shader) {
  // A missing shader gives no material, which Launch takes as the sign to do nothing.
  if (!shader) return nullptr;
  engine::Material* material = engine::Material::Create(shader);
  material->SetHideFlags(engine::HideFlags::DontSave);
  return material;
}

}  // namespace

void RapidBlurEffect::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("BlurShaderName", BlurShaderName);
  s.Field("BlendShaderName", BlendShaderName);
  s.Field("DownSampleNum", DownSampleNum);
  s.Field("BlurSize", BlurSize);
}

int RapidBlurEffect::PixelWidth() {
  if (Camera* camera = UICamera()) return camera->pixelWidth();
  return engine::Screen::Width();
}

int RapidBlurEffect::PixelHeight() {
  if (Camera* camera = UICamera()) return camera->pixelHeight();
  return engine::Screen::Height();
}

// The two directions differ: a lower depth gives -1 at once, but a higher one gives 1 only when it
// leads by more than 1. Depths 1.5 and 1 therefore compare as 0, and swapped as -1.
int RapidBlurEffect::CompareDepth(const Camera* a, const Camera* b) {
  if (a->depth() < b->depth()) return -1;
  if (a->depth() - b->depth() > 1.0f) return 1;
  return 0;
}

// An insertion sort that shifts a camera only past neighbours comparing as greater, so depths 2
// and 0.5 change places while 1 and 0.5 stay as they came. CompareDepth is not the strict weak
// ordering std::sort requires, so the two cannot simply be exchanged.
void RapidBlurEffect::SortCameras(std::vector<Camera*>& cameras) {
  for (size_t i = 1; i < cameras.size(); ++i) {
    Camera* moving = cameras[i];
    size_t j = i;
    while (j > 0 && CompareDepth(cameras[j - 1], moving) > 0) {
      cameras[j] = cameras[j - 1];
      --j;
    }
    cameras[j] = moving;
  }
}

void RapidBlurEffect::SetBlurParams(int downSample, float blurSize) {
  DownSampleNum = downSample;
  BlurSize = blurSize;
}

// Fills only what is missing, so Start and Launch may both call it in either order. Shaders come
// before the materials made from them.
void RapidBlurEffect::EnsureMaterials() {
  if (!m_currentCamera) m_currentCamera = gameObject()->GetComponent<Camera>();
  if (!BlurShader) BlurShader = PostProcessHandle::LoadShader(BlurShaderName);
  if (!BlendShader) BlendShader = PostProcessHandle::LoadShader(BlendShaderName);
  if (!BlurMaterial) BlurMaterial = MakeMaterial(BlurShader.Get());
  if (!BlendMaterial) BlendMaterial = MakeMaterial(BlendShader.Get());
}

void RapidBlurEffect::Start() { EnsureMaterials(); }

void RapidBlurEffect::Launch() {
  if (!engine::SystemInfo::Current().supportsImageEffects) return;
  // Launched before its first frame: the materials are made now.
  EnsureMaterials();
  Camera* own = m_currentCamera.Get();
  if (!own || !BlurMaterial || !BlendMaterial) return;
  listCameras.clear();
  std::vector<Camera*> sorted = Camera::allCameras();
  SortCameras(sorted);
  for (Camera* camera : sorted) {
    if (camera->targetTexture() || camera->targetRenderTexture() || camera->targetColorBuffer()) continue;
    // Equal depth passes, so the own camera is part of the picture when it draws to the screen.
    if (camera->depth() > own->depth()) continue;
    listCameras.push_back(camera);
  }
  if (listCameras.empty()) return;
  const int w = PixelWidth();
  const int h = PixelHeight();
  std::vector<RenderTexture*> pictures;
  for (Camera* camera : listCameras) {
    RenderTexture* t = RenderTexture::GetTemporary(w, h, 16);
    t->SetFilterMode(engine::FilterMode::Bilinear);
    pictures.push_back(t);
    camera->SetTargetRenderTexture(t);
    camera->Render();
    camera->SetTargetRenderTexture(nullptr);
  }
  // The first picture doubles as the accumulator for the blend.
  blendSource = pictures[0];
  for (size_t i = 1; i < pictures.size(); ++i) {
    RenderTexture* e = RenderTexture::GetTemporary(w, h, 0);
    BlendMaterial->SetRenderTexture("_BlendTex", pictures[i]);
    engine::Blits::Blit(blendSource.Get(), e, BlendMaterial.Get(), 0);
    // A texture cannot be read and written in one blit, so the blend goes to a temporary and is
    // copied back. With three pictures, the second and then the third are blended onto the first.
    engine::Blits::Blit(e, blendSource.Get());
    RenderTexture::ReleaseTemporary(e);
  }
  Blur(blendSource.Get());
  // Must follow Blur, which still reads the first picture. That one is released here as part of
  // the list, so blendSource is only reset and not released again.
  for (RenderTexture* t : pictures) RenderTexture::ReleaseTemporary(t);
  blendSource.Reset();
}

void RapidBlurEffect::Blur(RenderTexture* source) {
  // A divisor below 1 counts as 1; a source 1920 wide with DownSampleNum 4 gives 480.
  const int divisor = std::max(1, DownSampleNum);
  const int w = source->width() / divisor;
  const int h = source->height() / divisor;
  if (RenderTexture* previous = renderBuffer.Get()) RenderTexture::ReleaseTemporary(previous);
  RenderTexture* current = RenderTexture::GetTemporary(w, h, 0, source->format());
  current->SetFilterMode(engine::FilterMode::Bilinear);
  engine::Blits::Blit(source, current);
  engine::Material* material = BlurMaterial.Get();
  // Two rounds of passes 0 and 1 make four draws, the second round with _blurSize raised by 1.
  // Each draw takes a new texture and returns the one it read, so exactly one is left at the end
  // and renderBuffer takes it over.
  for (int k = 0; k < 2; ++k) {
    material->SetFloat("_blurSize", BlurSize + static_cast<float>(k));
    for (int pass = 0; pass < 2; ++pass) {
      RenderTexture* next = RenderTexture::GetTemporary(w, h, 0, source->format());
      next->SetFilterMode(engine::FilterMode::Bilinear);
      engine::Blits::Blit(current, next, material, pass);
      RenderTexture::ReleaseTemporary(current);
      current = next;
    }
  }
  renderBuffer = current;
}

// Can be called without a Launch: with no picture held, it only clears the target of the UI
// camera.
void RapidBlurEffect::Stop() {
  if (RenderTexture* rt = renderBuffer.Get()) RenderTexture::ReleaseTemporary(rt);
  renderBuffer.Reset();
  if (Camera* camera = UICamera()) camera->SetTargetRenderTexture(nullptr);
}

void RapidBlurEffect::OnDestroy() {
  if (RenderTexture* rt = renderBuffer.Get()) RenderTexture::ReleaseTemporary(rt);
  renderBuffer.Reset();
}
