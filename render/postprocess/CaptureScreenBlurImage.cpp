/*
 * Records a screen capture into a command buffer and runs it at the end of the frame. CaptureBlur
 * drives it: ReInit drops the earlier result and takes a new pooled texture, the derived class
 * records its blur, and the scheduled action executes the buffer and shows the texture. Derived
 * code can use commandBuffer, width, height and renderTargetId once ReInit has run.
 */
#include "render/postprocess/CaptureScreenBlurImage.h"

#include "engine/Application.h"
#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/ui/VertexHelper.h"

using engine::RenderTexture;

void CaptureScreenBlurImage::Transfer(engine::Serializer& s) {
  RawImage::Transfer(s);
  s.Field("blurMaterial", blurMaterial);
  s.Field("downSamplingScale", downSamplingScale);
}

void CaptureScreenBlurImage::CaptureBlur() {
  ReInit();
  DoCaptureBlur();
  // The action may capture this because m_pending is a member and cancels itself when destroyed.
  m_pending.Schedule(
      [this] {
        if (commandBuffer) commandBuffer->Execute();
        SetRenderTexture(renderTexture.Get());
        SetVerticesDirty();
      },
      PROFILER_TAG() + ".CaptureBlur");
}

void CaptureScreenBlurImage::Release() {
  // The pending commands name the result: they must not run once it is back in the pool.
  m_pending.Cancel();
  if (RenderTexture* rt = renderTexture.Get()) RenderTexture::ReleaseTemporary(rt);
  renderTexture.Reset();
  // The identifier is emptied too, so nothing recorded later can name the texture just given back.
  renderTargetId = engine::RenderTargetIdentifier();
  SetRenderTexture(nullptr);
  SetVerticesDirty();
}

void CaptureScreenBlurImage::ReInit() {
  // Releasing first cancels a waiting capture before its buffer is cleared and recorded anew.
  Release();
  if (commandBuffer) {
    commandBuffer->Clear();
  } else {
    commandBuffer = std::make_shared<engine::CommandBuffer>(PROFILER_TAG());
  }
  const int screenW = engine::Screen::Width();
  const int screenH = engine::Screen::Height();
  // A scale of 2 turns 1920 x 1080 into 960 x 540; the test also keeps 0 out of the division.
  if (downSamplingScale > 0.0f) {
    width = static_cast<int>(static_cast<float>(screenW) / downSamplingScale);
    height = static_cast<int>(static_cast<float>(screenH) / downSamplingScale);
  } else {
    width = screenW;
    height = screenH;
  }
  RenderTexture* rt = RenderTexture::GetTemporary(width, height, 0, engine::RenderTextureFormat::ARGB32,
                                                  engine::RenderTextureReadWrite::Default);
  // The pool may return a texture that already exists on the GPU, and the mip setting is left
  // alone there.
  if (!rt->IsCreated()) rt->SetAutoGenerateMips(false);
  rt->SetFilterMode(filterMode);
  rt->SetWrapMode(engine::TextureWrapMode::Clamp);
  renderTexture = rt;
  renderTargetId = engine::RenderTargetIdentifier(rt);
}

void CaptureScreenBlurImage::CreateBufferRT(int rtId) {
  commandBuffer->GetTemporaryRT(rtId, width, height, 0);
}

void CaptureScreenBlurImage::CaptureScreenToRT(int rtId) {
  commandBuffer->Blit(engine::RenderTargetIdentifier::Screen(), engine::RenderTargetIdentifier::Property(rtId));
}

void CaptureScreenBlurImage::CaptureScreenToRT(int rtId, engine::Material* material, int passIndex) {
  commandBuffer->Blit(engine::RenderTargetIdentifier::Screen(), engine::RenderTargetIdentifier::Property(rtId),
                      material, passIndex);
}

void CaptureScreenBlurImage::OnPopulateMesh(engine::VertexHelper& vh) {
  if (!RawImage::renderTexture() && !texture()) {
    vh.Clear();
    return;
  }
  RawImage::OnPopulateMesh(vh);
}

void CaptureScreenBlurImage::OnDestroy() {
  // Release calls the raw image's setters, so it comes before the base class is torn down.
  Release();
  if (commandBuffer) commandBuffer->Clear();
  commandBuffer.reset();
  RawImage::OnDestroy();
}
