/*
 * Blurs a copy of the image vertically, then horizontally, and combines it with the untouched
 * source around a focal depth. DoEnable restarts the easing clock and, when there is a target and
 * a camera, records the target's draws into a command buffer on that camera. OnRenderHandle
 * advances the easing on each call and draws only while a material exists. DoDisable releases what
 * DoEnable set up, so the two calls belong in pairs.
 */
#include "render/postprocess/effects/TdDepthOfField.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"
#include "render/postprocess/TdRenderTextureManager.h"

using engine::RenderTexture;

void TdDepthOfField::Init() {
  Title = "DepthOfField";
  Propertys = {"focalDistance", "nearBlurScale", "farBlurScale", "downScale", "offset",
               "target",        "aniTime",       "aniDefaultValue", "aniValue"};
  checkSupport();
}

const std::vector<PostProcessField>& TdDepthOfField::Fields() const {
  // Built on the first call and shared by all instances, since the entries take member pointers
  // and not values.
  static const std::vector<PostProcessField> kFields = {
      PostProcessField::Of("focalDistance", &TdDepthOfField::focalDistance),
      PostProcessField::Of("nearBlurScale", &TdDepthOfField::nearBlurScale),
      PostProcessField::Of("farBlurScale", &TdDepthOfField::farBlurScale),
      PostProcessField::Of("downScale", &TdDepthOfField::downScale),
      PostProcessField::Of("offset", &TdDepthOfField::offset),
      PostProcessField::Of("target", &TdDepthOfField::target),
      PostProcessField::Of("aniTime", &TdDepthOfField::aniTime),
      PostProcessField::Of("aniDefaultValue", &TdDepthOfField::aniDefaultValue),
      PostProcessField::Of("aniValue", &TdDepthOfField::aniValue),
  };
  return kFields;
}

void TdDepthOfField::checkSupport() {
  PostProcessHandle::EnsureEffectMaterial(kShaderName, m_curShader, m_curMat, Enable);
}

engine::Camera* TdDepthOfField::Camera() const { return para ? para->MainCamera() : nullptr; }

// Places a point on the view axis and reads its depth back in viewport space. With near 0.3, far
// 100.3 and a distance of 50.3, d is 50 and the result 50 / 100 = 0.5. Nothing is clamped, so a
// distance beyond far gives more than 1.
float TdDepthOfField::FocalDistance01(const engine::Camera* camera, float distance) {
  if (!camera) return 0.0f;
  const float d = distance - camera->nearClipPlane();
  const engine::Transform* t = camera->transform();
  const engine::Vector3 point = t->Position() + t->Forward() * d;
  return camera->WorldToViewportPoint(point).z / (camera->farClipPlane() - camera->nearClipPlane());
}

void TdDepthOfField::DoEnable(PostProcessHandle* handle) {
  para = handle;
  checkSupport();
  // With the default values the speed is (1.0 - 1.5) / 1.3, about -0.385 per second. It is
  // negative for a rising value because OnRenderHandle subtracts it.
  m_aniTime = 0.0f;
  m_aniValue = aniDefaultValue;
  // A zero or negative easing time has no speed: the end value holds at once.
  m_aniSpeed = aniTime > 0.0f ? (aniDefaultValue - aniValue) / aniTime : 0.0f;
  engine::Camera* camera = Camera();
  if (target && camera) {
    cmd = std::make_shared<engine::CommandBuffer>("Dof");
    m_targetRenderer.clear();
    target->GetComponentsInChildren(m_targetRenderer);
    // Recorded once with the materials assigned at this moment; children added or materials
    // swapped later show up only after the next enable.
    for (engine::Renderer* renderer : m_targetRenderer) {
      cmd->DrawRenderer(renderer, renderer->sharedMaterial(), -1);
    }
    camera->AddCommandBuffer(engine::CameraEvent::BeforeImageEffects, cmd);
    // Remembered because the handle may have another main camera by the time DoDisable removes the
    // buffer.
    m_cmdCamera = camera;
  }
}

void TdDepthOfField::DoDisable() {
  if (engine::Material* material = m_curMat.Get()) engine::Object::DestroyImmediate(material);
  m_curMat.Reset();
  if (cmd) {
    if (engine::Camera* camera = m_cmdCamera.Get()) {
      camera->RemoveCommandBuffer(engine::CameraEvent::BeforeImageEffects, cmd);
    }
    cmd->Clear();
    cmd.reset();
  }
  m_cmdCamera.Reset();
  m_targetRenderer.clear();
}

void TdDepthOfField::OnRenderHandle(RenderTexture*& source, RenderTexture*& target_, RenderTexture*& /*depth*/,
                                    int& count) {
  // At 0.65 of 1.3 seconds the default value is 1.0 + 0.65 * 0.385 = 1.25. Past the end the clock
  // is set back to aniTime, so it does not keep growing.
  if (aniTime <= 0.0f || m_aniTime > aniTime) {
    m_aniValue = aniValue;
    if (aniTime > 0.0f) m_aniTime = aniTime;
  } else {
    m_aniValue = aniDefaultValue - m_aniTime * m_aniSpeed;
  }
  if (engine::Material* material = m_curMat.Get()) {
    const float f = FocalDistance01(Camera(), focalDistance);
    TdRenderTextureManager& tracker = TdRenderTextureManager::Instance();
    RenderTexture* t1 = tracker.Get(source->width(), source->height(), 0, source->format(),
                                    engine::RenderTextureReadWrite::Default, engine::FilterMode::Bilinear,
                                    engine::TextureWrapMode::Clamp, "Dof_temp1");
    RenderTexture* t2 = tracker.Get(source->width(), source->height(), 0, source->format(),
                                    engine::RenderTextureReadWrite::Default, engine::FilterMode::Bilinear,
                                    engine::TextureWrapMode::Clamp, "Dof_temp2");
    // The blur goes from t1 to t2 and back, so source stays sharp for the last pass and t1 holds
    // the finished blur.
    engine::Blits::Blit(source, t1);
    material->SetVector("_offsets", engine::Vector4(0.0f, offset, m_aniValue, f));
    engine::Blits::Blit(t1, t2, material, 0);
    material->SetVector("_offsets", engine::Vector4(offset, 0.0f, m_aniValue, f));
    engine::Blits::Blit(t2, t1, material, 0);
    material->SetRenderTexture("_BlurTex", t1);
    material->SetFloat("_blurScale", farBlurScale);
    engine::Blits::Blit(source, target_, material, 1);
    tracker.Release(t1);
    tracker.Release(t2);
    ++count;
  }
  m_aniTime += engine::Time::DeltaTime();
}
