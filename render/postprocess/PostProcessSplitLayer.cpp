/*
 * Keeps a hidden camera and a pooled texture in step with the main camera and draws the split mask
 * in two passes. OnEnable finds the handle, creates the camera and registers AfterMainRender,
 * which the handle then calls after its main render. Each call loads missing shaders, fits the
 * texture to the handle's resolution, lays down occluder depth, draws the mask layers over it and
 * passes the result to the output material. OnDisable undoes the registration, the texture and the
 * camera, so every enable starts from nothing.
 */
#include "render/postprocess/PostProcessSplitLayer.h"

#include <fmt/format.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"

void PostProcessSplitLayer::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("splitLayerMask", splitLayerMask);
  s.Field("splitOutputMaterial", splitOutputMaterial);
  s.Field("excludeOcclusionMask", excludeOcclusionMask);
}

void PostProcessSplitLayer::OnEnable() {
  postHandle = gameObject()->GetComponent<PostProcessHandle>();
  if (!postHandle) {
    engine::Debug::LogError(
        "[PostProcessSplitLayer] must sit on the same scene object as the PostProcessHandle or PostProcessManager");
    // Leaves m_afterRenderId at 0, so OnDisable has no registration to remove. A failed load of
    // the output shader below is only logged, and the setup goes on.
    SetEnabled(false);
    return;
  }
  if (engine::Material* output = splitOutputMaterial.Get()) {
    if (engine::Shader* shader = PostProcessHandle::LoadShader(SplitOutputShaderName)) {
      output->SetShader(shader);
    } else {
      engine::Debug::LogError(
          fmt::format("[PostProcessSplitLayer] Load split output shader failed: {}", SplitOutputShaderName));
    }
  }
  if (!m_maskCamera) {
    engine::GameObject* child = engine::GameObject::Create("_SplitMaskCamera", transform());
    child->SetHideFlags(engine::HideFlags::HideAndDontSave);
    child->transform()->SetLocalPosition(engine::Vector3::Zero());
    child->transform()->SetLocalRotation(engine::Quaternion::Identity());
    engine::Camera* camera = child->AddComponent<engine::Camera>();
    // Disabled so that the engine's own frame loop skips it; AfterMainRender renders it by
    // explicit calls.
    camera->SetEnabled(false);
    m_maskCamera = camera;
  }
  // The callback reaches this object through a Ref and checks it on each call, so it does not
  // depend on a raw this staying alive.
  const engine::Ref<PostProcessSplitLayer> self(this);
  m_afterRenderId = postHandle->AddAfterMainRender([self] {
    if (PostProcessSplitLayer* layer = self.Get()) layer->AfterMainRender();
  });
}

void PostProcessSplitLayer::OnDisable() {
  if (PostProcessHandle* handle = postHandle.Get(); handle && m_afterRenderId != 0) {
    handle->RemoveAfterMainRender(m_afterRenderId);
  }
  m_afterRenderId = 0;
  // Comes before the camera is destroyed, because the release still has to detach the texture from
  // it.
  ReleaseMaskTexture();
  if (engine::Camera* camera = m_maskCamera.Get()) engine::Object::DestroyImmediate(camera->gameObject());
  m_maskCamera.Reset();
}

// Loads only what is still missing, so a failed load is tried again at the next call. Both shaders
// are tried before returning, so one call can log both failures.
bool PostProcessSplitLayer::EnsureShaders() {
  if (!maskShader) {
    maskShader = PostProcessHandle::LoadShader(SplitMaskShaderName);
    if (!maskShader) {
      engine::Debug::LogError(fmt::format("[PostProcessSplitLayer] Load mask shader failed: {}", SplitMaskShaderName));
    }
  }
  if (!depthOnlyShader) {
    depthOnlyShader = PostProcessHandle::LoadShader(SplitDepthOnlyShaderName);
    if (!depthOnlyShader) {
      engine::Debug::LogError(
          fmt::format("[PostProcessSplitLayer] Load depth only shader failed: {}", SplitDepthOnlyShaderName));
    }
  }
  return maskShader && depthOnlyShader;
}

// Needs a live postHandle, which AfterMainRender checks first. A texture of the right size is
// reused; a change of resolution in either side returns it to the pool and takes a new one. The 24
// depth bits hold the occluders between the two passes.
void PostProcessSplitLayer::EnsureMaskTexture() {
  const engine::Resolution size = postHandle->PostResolution();
  if (engine::RenderTexture* rt = m_maskRT.Get(); rt && rt->width() == size.width && rt->height() == size.height) {
    return;
  }
  ReleaseMaskTexture();
  engine::RenderTexture* rt = engine::RenderTexture::GetTemporary(
      size.width, size.height, 24, engine::RenderTextureFormat::ARGB32, engine::RenderTextureReadWrite::Linear);
  rt->SetName("_SplitMaskRT");
  m_maskRT = rt;
}

void PostProcessSplitLayer::ReleaseMaskTexture() {
  engine::RenderTexture* rt = m_maskRT.Get();
  m_maskRT.Reset();
  if (!rt) return;
  // The pool may give this texture to another user, so the camera must not keep it as its target.
  if (engine::Camera* camera = m_maskCamera.Get(); camera && camera->targetRenderTexture() == rt) {
    camera->SetTargetRenderTexture(nullptr);
  }
  engine::RenderTexture::ReleaseTemporary(rt);
}

void PostProcessSplitLayer::AfterMainRender() {
  engine::Material* output = splitOutputMaterial.Get();
  PostProcessHandle* handle = postHandle.Get();
  engine::Camera* maskCam = m_maskCamera.Get();
  // An empty mask or a missing partner ends the work before a shader is loaded or a texture is
  // taken.
  if (splitLayerMask == 0 || !output || !handle || !maskCam) return;
  if (!EnsureShaders()) return;
  EnsureMaskTexture();

  // The mask camera sees exactly what the main camera sees.
  if (engine::Camera* main = handle->MainCamera()) {
    engine::Transform* from = main->transform();
    maskCam->transform()->SetPositionAndRotation(from->Position(), from->Rotation());
    maskCam->SetFieldOfView(main->fieldOfView());
    maskCam->SetNearClipPlane(main->nearClipPlane());
    maskCam->SetFarClipPlane(main->farClipPlane());
    maskCam->SetOrthographic(main->orthographic());
    maskCam->SetOrthographicSize(main->orthographicSize());
    maskCam->SetAspect(main->aspect());
    // A layer must be seen by the main camera and not be excluded: layers 1011 with exclusion 0010
    // leave 1001 as occluders.
    maskCam->SetCullingMask(main->cullingMask() & ~excludeOcclusionMask);
  }
  maskCam->SetTargetRenderTexture(m_maskRT.Get());
  maskCam->SetEnabled(false);
  maskCam->SetDepthTextureMode(engine::DepthTextureMode::None);
  maskCam->SetClearFlags(engine::CameraClearFlags::SolidColor);
  maskCam->SetBackgroundColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
  maskCam->RenderWithShader(depthOnlyShader.Get(), "");

  maskCam->SetCullingMask(splitLayerMask);
  // Clearing here would wipe the depth of the first pass, and the mask objects could no longer be
  // hidden by the scene in front of them.
  maskCam->SetClearFlags(engine::CameraClearFlags::Nothing);
  maskCam->RenderWithShader(maskShader.Get(), "");

  // Set on every call, since EnsureMaskTexture may have replaced the texture.
  output->SetRenderTexture("_MaskTex", m_maskRT.Get());
}
