// CaptureScreenBlurImage: a raw image that, on request, captures the screen
// at the end of the frame and shows a blurred copy of it, recorded into one
// command buffer that runs once per capture. The derived control records
// the blur (DoCaptureBlur). Without a texture the control draws nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "render/postprocess/FrameEndAction.h"

namespace engine {
class Material;
}

class CaptureScreenBlurImage : public engine::RawImage {
 public:
  void Transfer(engine::Serializer& s) override;

  engine::FilterMode filterMode = engine::FilterMode::Bilinear;
  engine::Ref<engine::Material> blurMaterial;
  // The screen's sides are divided by it for the result (0 or less: full size).
  float downSamplingScale = 2.0f;
  int width = 0;
  int height = 0;

  // Captures and blurs; the result shows from the end of this frame on.
  void CaptureBlur();
  // The result goes back to the pool and the control shows nothing; a
  // capture still waiting for the end of the frame is dropped.
  void Release();

  engine::RenderTexture* result() const { return renderTexture.Get(); }
  const std::shared_ptr<engine::CommandBuffer>& buffer() const { return commandBuffer; }
  bool capturePending() const { return m_pending.Pending(); }

 protected:
  virtual std::string PROFILER_TAG() const = 0;
  virtual void ReInit();
  virtual void DoCaptureBlur() = 0;

  void CreateBufferRT(int rtId);
  void CaptureScreenToRT(int rtId);
  void CaptureScreenToRT(int rtId, engine::Material* material, int passIndex);

  void OnPopulateMesh(engine::VertexHelper& vh) override;
  void OnDestroy() override;

  std::shared_ptr<engine::CommandBuffer> commandBuffer;
  engine::Ref<engine::RenderTexture> renderTexture;
  engine::RenderTargetIdentifier renderTargetId;

 private:
  FrameEndAction m_pending;
};
