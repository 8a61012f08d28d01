/*
 * Draws a snow effect in the camera's image step. OnEnable registers the callback, OnRenderImage
 * advances the clock and blits through the material, and OnDisable undoes both the registration
 * and the material. The controls travel in two directions: OnValidate pushes an instance's values
 * into the shared statics, and Update pulls the statics back into each instance.
 */
#include "render/scene/Snow.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "engine/render/RenderTexture.h"

float Snow::ChangeThreshold = Snow::kDefaultThreshold;
float Snow::ChangeSize = Snow::kDefaultSize;
float Snow::ChangeSpeed = Snow::kDefaultSpeed;
float Snow::ChangeGradient = Snow::kDefaultGradient;

// Running instances pick up the defaults at their next Update.
void Snow::ResetStatics() {
  ChangeThreshold = kDefaultThreshold;
  ChangeSize = kDefaultSize;
  ChangeSpeed = kDefaultSpeed;
  ChangeGradient = kDefaultGradient;
}

// SCMaterial and the camera reference are not transferred, as they are set up again while the
// effect runs.
void Snow::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("SCShader", SCShader);
  s.Field("TimeX", TimeX);
  s.Field("ScreenResolution", ScreenResolution);
  s.Field("Threshold", Threshold);
  s.Field("Size", Size);
  s.Field("Speed", Speed);
  s.Field("Gradient", Gradient);
}

void Snow::OnValidate() {
  ChangeThreshold = Threshold;
  ChangeSize = Size;
  ChangeSpeed = Speed;
  ChangeGradient = Gradient;
}

void Snow::Start() {
  // Without this push, the first Update would overwrite the instance's own settings with the
  // shared ones. With several instances, the last to start sets the values for all of them.
  OnValidate();
  if (!engine::SystemInfo::Current().supportsImageEffects) SetEnabled(false);
}

void Snow::Update() {
  // Outside play mode the instance's own values stay as edited.
  if (!engine::Application::IsPlaying()) return;
  Threshold = ChangeThreshold;
  Size = ChangeSize;
  Speed = ChangeSpeed;
  Gradient = ChangeGradient;
}

void Snow::OnEnable() {
  auto* camera = gameObject()->GetComponent<engine::Camera>();
  if (!camera) return;
  m_camera = camera;
  // The callback holds a reference instead of a raw this, so it does nothing once the object is
  // gone.
  const engine::Ref<Snow> self(this);
  m_imageStepId = camera->AddStageCallback(
      engine::CameraEvent::ImageStep,
      [self](engine::Camera&, engine::RenderTexture* source, engine::RenderTexture* destination) {
        if (Snow* snow = self.Get()) snow->OnRenderImage(source, destination);
      },
      "Snow.OnRenderImage");
}

void Snow::OnDisable() {
  // Uses the camera remembered by OnEnable, since the id belongs to that camera.
  if (engine::Camera* camera = m_camera.Get()) camera->RemoveStageCallback(m_imageStepId);
  m_camera = nullptr;
  m_imageStepId = 0;
  if (engine::Material* material = SCMaterial.Get()) engine::Object::DestroyImmediate(material);
  SCMaterial = nullptr;
}

engine::Material* Snow::EnsureMaterial() {
  // The cached material keeps the shader it was made with; another SCShader takes effect only once
  // OnDisable has dropped the material.
  if (engine::Material* material = SCMaterial.Get()) return material;
  engine::Material* material = engine::Material::Create(SCShader.Get());
  material->SetHideFlags(engine::HideFlags::HideAndDontSave);
  SCMaterial = material;
  return material;
}

void Snow::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
  if (!SCShader) {
    // A plain copy, so the destination still receives the image.
    engine::Blits::Blit(source, destination);
    return;
  }
  TimeX += engine::Time::DeltaTime() * Speed;
  // Subtracting keeps the overshoot: 100.5 becomes 0.5.
  if (TimeX > 100.0f) TimeX -= 100.0f;
  engine::Material* material = EnsureMaterial();
  material->SetFloat("_TimeX", TimeX);
  material->SetFloat("_Threshold", Threshold);
  material->SetFloat("_Size", Size);
  material->SetFloat("_Gradient", Gradient);
  float width = 0.0f;
  float height = 0.0f;
  if (source) {
    width = static_cast<float>(source->width());
    height = static_cast<float>(source->height());
  } else if (engine::Camera* camera = m_camera.Get()) {
    // Straight to the screen: the camera's own pixels.
    width = static_cast<float>(camera->pixelWidth());
    height = static_cast<float>(camera->pixelHeight());
  }
  material->SetVector("_ScreenResolution", engine::Vector4(width, height, 0.0f, 0.0f));
  engine::Blits::Blit(source, destination, material);
}
