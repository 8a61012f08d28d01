/*
 * Copies the camera target into a temporary texture by command buffer and publishes the copy as a
 * global shader texture. Enabling stores the handle and then attaches the opaque buffer, in that
 * order because the camera is looked up through the handle; disabling detaches it. Each buffer
 * pointer doubles as the flag for being attached, and the camera that received the buffer is
 * remembered beside it, so removal goes to that camera even if the handle's main camera has
 * changed.
 */
#include "render/postprocess/effects/TdGrabTexture.h"

#include "engine/Camera.h"
#include "engine/Shader.h"
#include "engine/render/CommandBuffer.h"
#include "render/postprocess/PostProcessHandle.h"

using engine::CameraEvent;
using engine::RenderTexture;
using engine::RenderTextureFormat;

void TdGrabTexture::Init() {
  Title = "GrabTexture";
  Propertys = {};
}

engine::Camera* TdGrabTexture::Camera() const { return para ? para->MainCamera() : nullptr; }

void TdGrabTexture::DoEnable(PostProcessHandle* handle) {
  para = handle;
  AddOpaqueCmd();
}

void TdGrabTexture::DoDisable() { RemoveOpaqueCmd(); }

RenderTextureFormat TdGrabTexture::OpaqueFormat() {
  RenderTextureFormat format = RenderTextureFormat::Default;
  if (RenderTexture::SupportsRenderTextureFormat(RenderTextureFormat::ARGBHalf)) {
    format = RenderTextureFormat::ARGBHalf;
  } else if (RenderTexture::SupportsRenderTextureFormat(RenderTextureFormat::RGB111110Float)) {
    format = RenderTextureFormat::RGB111110Float;
  }
  // Only an untouched Default can fail this test, since the other two formats were chosen after
  // passing it.
  if (!RenderTexture::SupportsRenderTextureFormat(format)) format = RenderTextureFormat::ARGB32;
  return format;
}

void TdGrabTexture::AddOpaqueCmd() {
  engine::Camera* camera = Camera();
  // A second call while attached does nothing, so one effect never adds its buffer twice; without
  // a camera nothing is created and a later call can still attach.
  if (!camera || opaqueCmdBuffer) return;
  opaqueCmdBuffer = std::make_shared<engine::CommandBuffer>("Td_Grab_Opaque_CMD");
  opaqueCopyID = engine::Shader::PropertyToID("_TdGrabOpaque");
  // The size is read from the camera once, at recording; removing and adding the buffer records a
  // new one.
  opaqueCmdBuffer->GetTemporaryRT(opaqueCopyID, camera->pixelWidth(), camera->pixelHeight(), 0, OpaqueFormat());
  opaqueCmdBuffer->Blit(engine::RenderTargetIdentifier::CameraTarget(),
                        engine::RenderTargetIdentifier::Property(opaqueCopyID));
  opaqueCmdBuffer->SetGlobalTexture("_TdGrabOpaque", engine::RenderTargetIdentifier::Property(opaqueCopyID));
  camera->AddCommandBuffer(CameraEvent::AfterSkybox, opaqueCmdBuffer);
  m_opaqueCamera = camera;
}

void TdGrabTexture::RemoveOpaqueCmd() {
  if (!opaqueCmdBuffer) return;
  opaqueCmdBuffer->ReleaseTemporaryRT(opaqueCopyID);
  if (engine::Camera* camera = m_opaqueCamera.Get()) camera->RemoveCommandBuffer(CameraEvent::AfterSkybox, opaqueCmdBuffer);
  opaqueCmdBuffer->Clear();
  opaqueCmdBuffer.reset();
  m_opaqueCamera.Reset();
}

void TdGrabTexture::AddTransparentCmd() {
  engine::Camera* camera = Camera();
  if (!camera || transparentCmdBuffer) return;
  transparentCmdBuffer = std::make_shared<engine::CommandBuffer>("Td_Grab_Transparent_CMD");
  transparentCopyID = engine::Shader::PropertyToID("_TdGrabTransparent");
  transparentCmdBuffer->GetTemporaryRT(transparentCopyID, camera->pixelWidth(), camera->pixelHeight(), 0,
                                       RenderTextureFormat::RGB111110Float);
  transparentCmdBuffer->Blit(engine::RenderTargetIdentifier::CameraTarget(),
                             engine::RenderTargetIdentifier::Property(transparentCopyID));
  transparentCmdBuffer->SetGlobalTexture("_TdGrabTransparent",
                                         engine::RenderTargetIdentifier::Property(transparentCopyID));
  // Runs after the transparent geometry, so this copy includes it, while the opaque copy is taken
  // earlier, after the sky.
  camera->AddCommandBuffer(CameraEvent::AfterForwardAlpha, transparentCmdBuffer);
  m_transparentCamera = camera;
}

void TdGrabTexture::RemoveTransparentCmd() {
  if (!transparentCmdBuffer) return;
  transparentCmdBuffer->ReleaseTemporaryRT(transparentCopyID);
  if (engine::Camera* camera = m_transparentCamera.Get()) {
    camera->RemoveCommandBuffer(CameraEvent::AfterForwardAlpha, transparentCmdBuffer);
  }
  transparentCmdBuffer->Clear();
  // Dropping the pointer is what lets AddTransparentCmd attach again.
  transparentCmdBuffer.reset();
  m_transparentCamera.Reset();
}
