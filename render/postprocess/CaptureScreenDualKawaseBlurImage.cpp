/*
 * Blurs the captured screen by shrinking it through a chain of textures and enlarging it again.
 * ReInit prepares the property ids, then DoCaptureBlur records the copy, the way down, the way up
 * and the releases into the base class's command buffer. Nothing is drawn while recording; the
 * work happens when the base executes the buffer.
 */
#include "render/postprocess/CaptureScreenDualKawaseBlurImage.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Application.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"

using engine::RenderTargetIdentifier;

namespace {

int ScreenCopyId() {
  static const int id = engine::Shader::PropertyToID("_ScreenCopy");
  return id;
}

}  // namespace

void CaptureScreenDualKawaseBlurImage::Transfer(engine::Serializer& s) {
  CaptureScreenBlurImage::Transfer(s);
  s.Field("iteration", iteration);
  s.Field("blurRadius", blurRadius);
}

// An iteration of 0 gives 1 and 40 gives 16, so indexes into spids_pyramid stay in range.
int CaptureScreenDualKawaseBlurImage::Levels() const { return std::clamp(iteration, 1, maxPyramidSize); }

void CaptureScreenDualKawaseBlurImage::ReInit() {
  CaptureScreenBlurImage::ReInit();
  // The ids do not depend on the capture, so the table is filled once and kept.
  if (spids_pyramid.empty()) {
    for (int i = 0; i < maxPyramidSize; ++i) {
      spids_pyramid.push_back(engine::Shader::PropertyToID(fmt::format("_BlurMip{}", i)));
    }
  }
}

void CaptureScreenDualKawaseBlurImage::DoCaptureBlur() {
  engine::CommandBuffer& cmd = *commandBuffer;
  engine::Material* material = blurMaterial.Get();
  const int levels = Levels();
  cmd.GetTemporaryRT(ScreenCopyId(), engine::Screen::Width(), engine::Screen::Height(), 0);
  cmd.Blit(RenderTargetIdentifier::Screen(), RenderTargetIdentifier::Property(ScreenCopyId()));
  cmd.SetGlobalFloat("_BlurOffset", blurRadius);
  int w = width;
  int h = height;
  for (int i = 0; i < levels; ++i) {
    cmd.GetTemporaryRT(spids_pyramid[i], w, h, 0);
    if (i == 0) {
      cmd.Blit(RenderTargetIdentifier::Property(ScreenCopyId()), RenderTargetIdentifier::Property(spids_pyramid[0]),
               material, 0);
    } else {
      cmd.Blit(RenderTargetIdentifier::Property(spids_pyramid[i - 1]), RenderTargetIdentifier::Property(spids_pyramid[i]),
               material, 1);
    }
    // From 960 x 540, four levels measure 960 x 540, 480 x 270, 240 x 135 and 120 x 67; the floor
    // of 1 keeps further halving from reaching 0.
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
  // With four levels this blits 3 to 2, 2 to 1 and 1 to 0, overwriting the textures of the way
  // down. With one level the loop is skipped and the blit below does the whole way up.
  for (int i = levels - 1; i >= 1; --i) {
    cmd.Blit(RenderTargetIdentifier::Property(spids_pyramid[i]), RenderTargetIdentifier::Property(spids_pyramid[i - 1]),
             material, 2);
  }
  cmd.Blit(RenderTargetIdentifier::Property(spids_pyramid[0]), renderTargetId, material, 2);
  cmd.ReleaseTemporaryRT(ScreenCopyId());
  for (int i = 0; i < levels; ++i) cmd.ReleaseTemporaryRT(spids_pyramid[i]);
}
