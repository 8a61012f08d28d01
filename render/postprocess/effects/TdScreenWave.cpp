/*
 * Keeps the start time and centre of one wave and draws it until its progress passes 1. Update
 * reacts to input by restarting the clock and writing the centre; OnRenderHandle uploads changed
 * parameters, restarts the clock if there were any, and then works out the progress and blits.
 * Both read the same game time, and a later start simply replaces the running wave.
 */
#include "render/postprocess/effects/TdScreenWave.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"

void TdScreenWave::Init() {
  Title = "ScreenWave";
  Propertys = {"distanceFactor", "timeFactor", "totalFactor", "waveWidth", "waveSpeed", "waterWaveRang"};
  checkSupport();
}

const std::vector<PostProcessField>& TdScreenWave::Fields() const {
  static const std::vector<PostProcessField> kFields = {
      PostProcessField::Of("distanceFactor", &TdScreenWave::distanceFactor),
      PostProcessField::Of("timeFactor", &TdScreenWave::timeFactor),
      PostProcessField::Of("totalFactor", &TdScreenWave::totalFactor),
      PostProcessField::Of("waveWidth", &TdScreenWave::waveWidth),
      PostProcessField::Of("waveSpeed", &TdScreenWave::waveSpeed),
      PostProcessField::Of("waterWaveRang", &TdScreenWave::waterWaveRang),
  };
  return kFields;
}

void TdScreenWave::ZeroCopies() {
  m_distanceFactor = 0.0f;
  m_waveSpeed = 0.0f;
  m_waveWidth = 0.0f;
  m_totalFactor = 0.0f;
  m_timeFactor = 0.0f;
  m_waterWaveRang = 0.0f;
}

void TdScreenWave::checkSupport() {
  PostProcessHandle::EnsureEffectMaterial(kShaderName, m_curShader, m_curMat, Enable);
  engine::Shader* shader = m_curShader.Get();
  // Zeroed whenever the effect stays usable, so the next step writes every property.
  if (engine::SystemInfo::Current().supportsImageEffects && shader && shader->isSupported()) ZeroCopies();
}

void TdScreenWave::DoEnable(PostProcessHandle* /*handle*/) {
  checkSupport();
  m_waveStartTime = engine::Time::GameTime();
}

void TdScreenWave::DoDisable() {
  if (engine::Material* material = m_curMat.Get()) engine::Object::DestroyImmediate(material);
  m_curMat.Reset();
}

void TdScreenWave::Update() {
  engine::Material* material = m_curMat.Get();
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  if (engine::Application::IsMobilePlatform()) {
    for (const engine::Touch& touch : engine::Input::touches()) {
      // Only the first frame of a touch starts a wave; holding or dragging does not. If several
      // touches begin together, the last in the list sets the centre.
      if (touch.phase != engine::TouchPhase::Began) continue;
      m_waveStartTime = engine::Time::GameTime();
      // The clock restarts even when this fails. The size test prevents a division by zero; on a
      // screen 1920 wide, x = 480 is stored as 0.25.
      if (material && width > 0.0f && height > 0.0f) {
        material->SetFloat("_centerPosX", touch.position.x / width);
        material->SetFloat("_centerPosY", touch.position.y / height);
      }
    }
  } else if (engine::Input::GetMouseButtonDown(0)) {
    m_waveStartTime = engine::Time::GameTime();
    const engine::Vector2 mouse = engine::Input::mousePosition();
    if (material && width > 0.0f && height > 0.0f) {
      material->SetFloat("_centerPosX", mouse.x / width);
      material->SetFloat("_centerPosY", mouse.y / height);
    }
  }
}

void TdScreenWave::OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target,
                                  engine::RenderTexture*& /*depth*/, int& count) {
  engine::Material* material = m_curMat.Get();
  if (!material) return;
  const float now = engine::Time::GameTime();
  // Uploads a value only when it differs from its copy, and restarts the wave at this frame's
  // time, so any change makes the progress below 0.
  auto write = [&](float value, float& copy, const char* property) {
    if (value == copy) return;
    copy = value;
    if (property) material->SetFloat(property, value);
    m_waveStartTime = now;
  };
  write(distanceFactor, m_distanceFactor, "_distanceFactor");
  write(timeFactor, m_timeFactor, "_timeFactor");
  write(totalFactor, m_totalFactor, "_totalFactor");
  write(waveWidth, m_waveWidth, "_waveWidth");
  write(waterWaveRang, m_waterWaveRang, "_waterWaveRang");
  // The speed has no shader property of its own, as it acts through t. It is still tracked, so
  // that a new speed starts a new wave instead of making the running one jump.
  write(waveSpeed, m_waveSpeed, nullptr);
  const float t = (now - m_waveStartTime) * waveSpeed;
  // At the default speed of 0.8 the wave lasts 1 / 0.8 = 1.25 seconds. A finished wave leaves
  // count and the textures alone; at a speed of 0 or less t never passes 1 and the blit goes on.
  if (t > 1.0f) return;
  material->SetFloat("_curWaveDis", t);
  engine::Blits::Blit(source, target, material, 0);
  ++count;
}
