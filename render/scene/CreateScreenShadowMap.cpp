/*
 * Owns the temporary texture behind the global shadow map and the camera step that blurs it.
 * Enabling takes the texture, hands it to the camera and registers the step; disabling undoes this
 * and gives up the shared instance reference. LateUpdate keeps the orthographic size equal to the
 * scene camera's. The blur material is made at the first blurred image and kept until the
 * component is destroyed.
 */
#include "render/scene/CreateScreenShadowMap.h"

#include <algorithm>

#include "assets/LoadModule.h"
#include "core/RegisteredModule.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/Transform.h"

namespace {
engine::Ref<CreateScreenShadowMap>& Held() {
  static engine::Ref<CreateScreenShadowMap> instance;
  return instance;
}

// The engine's own lookup serves only when no load module is registered, not when the module
// returns null.
engine::Shader* FindShader(const std::string& name) {
  using Lumora::GameFramework::LoadModule;
  if (auto* loads = Lumora::GameFramework::FindRegisteredModule<LoadModule>()) return loads->GetShader(name);
  return engine::Shader::Find(name);
}
}  // namespace

CreateScreenShadowMap* CreateScreenShadowMap::Instance() { return Held().Get(); }

void CreateScreenShadowMap::ResetStatics() { Held().Reset(); }

void CreateScreenShadowMap::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("m_camera", m_camera);
  s.Field("m_blue", m_blue);
  s.Field("m_blueSize", m_blueSize);
  s.Field("m_heightLerp", m_heightLerp);
  s.Field("m_heightRange", m_heightRange);
  s.Field("m_sceneCamera", m_sceneCamera);
}

void CreateScreenShadowMap::Awake() {
  if (!m_camera) m_camera = gameObject()->GetComponent<engine::Camera>();
}

// Taking the texture and publishing it are guarded separately, so an instance that still has its
// texture can publish it again.
void CreateScreenShadowMap::SetGlobalTexture() {
  engine::Camera* camera = m_camera.Get();
  if (!m_rt) {
    engine::RenderTexture* rt = engine::RenderTexture::GetTemporary(
        engine::Screen::Width() / 2, engine::Screen::Height() / 2, 0, engine::RenderTextureFormat::ARGB32);
    m_rt = rt;
    if (camera) camera->SetTargetRenderTexture(rt);
  }
  if (Instance() != this) {
    Held() = this;
    engine::Shader::SetGlobalTexture("_ScreenShadowMap", m_rt.Get());
  }
}

void CreateScreenShadowMap::OnEnable() {
  SetGlobalTexture();
  engine::Camera* camera = m_camera.Get();
  // A nonzero id means the step is registered; a second one would blur the image twice.
  if (!camera || m_imageStepId) return;
  const engine::Ref<CreateScreenShadowMap> self(this);
  // Kept apart from m_camera so that the step is removed from the camera it was added to, even if
  // m_camera changes meanwhile.
  m_stepCamera = camera;
  m_imageStepId = camera->AddStageCallback(
      engine::CameraEvent::ImageStep,
      [self](engine::Camera&, engine::RenderTexture* source, engine::RenderTexture* destination) {
        if (CreateScreenShadowMap* map = self.Get()) map->OnRenderImage(source, destination);
      },
      "CreateScreenShadowMap.OnRenderImage");
}

void CreateScreenShadowMap::OnDisable() {
  if (engine::Camera* camera = m_stepCamera.Get(); camera && m_imageStepId) camera->RemoveStageCallback(m_imageStepId);
  m_imageStepId = 0;
  m_stepCamera.Reset();
  // Another instance may have taken over since, and its registration must stay.
  if (Instance() == this) Held().Reset();
  if (engine::RenderTexture* rt = m_rt.Get()) {
    // The camera lets go of the texture before it is released, and a target set by other code is
    // left in place.
    if (engine::Camera* camera = m_camera.Get(); camera && camera->targetRenderTexture() == rt) {
      camera->SetTargetRenderTexture(nullptr);
    }
    engine::RenderTexture::ReleaseTemporary(rt);
  }
  m_rt.Reset();
}

void CreateScreenShadowMap::OnDestroy() {
  if (engine::Material* material = m_mat.Get()) engine::Object::DestroyImmediate(material);
  m_mat.Reset();
}

void CreateScreenShadowMap::LateUpdate() {
  engine::Camera* camera = m_camera.Get();
  engine::Camera* scene = m_sceneCamera.Get();
  if (camera && scene && camera->orthographic() && camera->orthographicSize() != scene->orthographicSize()) {
    camera->SetOrthographicSize(scene->orthographicSize());
  }
}

float CreateScreenShadowMap::BlurSizeAt(float height) const {
  if (!m_heightLerp) return m_blueSize;
  const float span = m_heightRange.y - m_heightRange.x;
  // With a size of 2 and the range 0 to 100, height 25 gives 2 x 0.75 = 1.5.
  return m_blueSize * std::clamp((m_heightRange.y - height) / span, 0.0f, 1.0f);
}

void CreateScreenShadowMap::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
  // The reference is empty after the publishing instance was disabled; one that still renders then
  // puts its own texture in place.
  if (!Instance()) SetGlobalTexture();
  // Even without a blur the image must be copied, or the destination would get nothing from this
  // step.
  if (!m_blue || m_blueSize <= 0.0f) {
    engine::Blits::Blit(source, destination);
    return;
  }
  if (!m_mat) {
    engine::Shader* shader = FindShader(kBlurShader);
    if (!shader) {
      m_blue = false;
      engine::Blits::Blit(source, destination);
      return;
    }
    engine::Material* made = engine::Material::Create(shader);
    made->SetHideFlags(engine::HideFlags::HideAndDontSave);
    m_mat = made;
  }
  engine::Material* material = m_mat.Get();
  material->SetFloat("_BlurSize", BlurSizeAt(transform()->Position().y));
  engine::RenderTexture* sized = m_rt.Get() ? m_rt.Get() : source;
  const int w = sized ? sized->width() : engine::Screen::Width() / 2;
  const int h = sized ? sized->height() : engine::Screen::Height() / 2;
  // Pass 2 reads the result of pass 1 while it writes the destination, so a texture between the
  // two is needed.
  engine::RenderTexture* temp = engine::RenderTexture::GetTemporary(w, h, 0, engine::RenderTextureFormat::ARGB32);
  engine::Blits::Blit(source, temp, material, 1);
  engine::Blits::Blit(temp, destination, material, 2);
  engine::RenderTexture::ReleaseTemporary(temp);
}
