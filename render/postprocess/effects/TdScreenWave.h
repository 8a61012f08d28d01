// TdScreenWave: the "ScreenWave" effect of the stack's fixed list: a water
// ripple drawn over the image from the point last touched (mobile) or
// left-clicked (elsewhere), with shader "Td/PostProcess/ScreenWaterWave"
// pass 0. The wave restarts at each enable, parameter change and new touch
// or click; its progress t = (game time - start) x waveSpeed, and nothing is
// drawn once t is above 1. The centre is a fraction of the screen size on
// both paths.
#pragma once

#include <string>

#include "engine/Object.h"
#include "render/postprocess/IPostProcess.h"

namespace engine {
class Shader;
}  // namespace engine

class TdScreenWave : public IPostProcess {
 public:
  static constexpr const char* kShaderName = "Td/PostProcess/ScreenWaterWave";

  TdScreenWave() : IPostProcess("TdScreenWave") {}
  void Init() override;
  void DoEnable(PostProcessHandle* handle) override;
  // Destroys the material; the switch stays.
  void DoDisable() override;
  void Update() override;
  void OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target, engine::RenderTexture*& depth,
                      int& count) override;
  const std::vector<PostProcessField>& Fields() const override;

  float distanceFactor = 60.0f;
  float timeFactor = -20.0f;
  float totalFactor = 1.0f;
  float waveWidth = 0.4f;
  float waveSpeed = 0.8f;
  float waterWaveRang = 0.1f;

  float waveStartTime() const { return m_waveStartTime; }
  engine::Material* material() const { return m_curMat.Get(); }

 private:
  void checkSupport();
  void ZeroCopies();

  float m_distanceFactor = 0.0f;
  float m_waveSpeed = 0.0f;
  float m_waveWidth = 0.0f;
  float m_totalFactor = 0.0f;
  float m_timeFactor = 0.0f;
  float m_waterWaveRang = 0.0f;
  float m_waveStartTime = 0.0f;
  engine::Ref<engine::Shader> m_curShader;
  engine::Ref<engine::Material> m_curMat;
};
