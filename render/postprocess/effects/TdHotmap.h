// TdHotmap: the "Hotmap" effect of the stack's fixed list: a heat-map view
// of the ground with shader "Hidden/PostProcess/TdHotmap" pass 0. While on,
// the hot-map renderer's object (CreateHotMap) is active and writes its
// view-projection into the material; the marked plane "HotmapPlane" gets
// "_Lerp" = m_lerp and the marked grounds "Ground_1" and "Ground_2" fade out
// with "_Alpha" = max(1 - 2 m_lerp, 0)^3. Off, they return to "_Alpha" 1
// and "_Lerp" 0.
#pragma once

#include <string>

#include "engine/Object.h"
#include "render/postprocess/IPostProcess.h"

namespace engine {
class Shader;
}  // namespace engine

class TdHotmap : public IPostProcess {
 public:
  static constexpr const char* kShaderName = "Hidden/PostProcess/TdHotmap";

  TdHotmap() : IPostProcess("TdHotmap") {}
  void Init() override;
  void DoEnable(PostProcessHandle* handle) override;
  void DoDisable() override;
  void OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target, engine::RenderTexture*& depth,
                      int& count) override;
  const std::vector<PostProcessField>& Fields() const override;

  // max(1 - 2 lerp, 0) cubed.
  static float GroundAlpha(float lerp);

  float m_lerp = 0.0f;
  float m_brightness = 0.8f;
  engine::Ref<PostProcessHandle> para;

  engine::Material* material() const { return m_curMat.Get(); }

 private:
  void checkSupport();

  engine::Ref<engine::Shader> m_curShader;
  engine::Ref<engine::Material> m_curMat;
};
