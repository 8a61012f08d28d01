// TdColorGrading: the "ColorGrading" effect of the stack's fixed list: grades
// the image through a 3D lookup texture ("_ClutTex") converted from a 2D
// lookup strip, with tint, hue, saturation, brightness and contrast; shader
// "Hidden/PostProcess/TdColorGrading", pass 1 in linear and pass 0 in gamma
// colour space. A strip of dim slices side by side (width dim x dim, height
// dim): slice b holds blue level b, its column the red and its row the green
// level. No strip means the 16-level identity cube.
#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/Object.h"
#include "render/postprocess/IPostProcess.h"

namespace engine {
class Shader;
class Texture2D;
class Texture3D;
}  // namespace engine

class TdColorGrading : public IPostProcess {
 public:
  TdColorGrading() : IPostProcess("TdColorGrading") {}
  void Init() override;
  void InitData();
  void DoEnable(PostProcessHandle* handle) override;
  // Destroys the material and the converted cube at once.
  void DoDisable() override;
  void Update() override;
  void OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target, engine::RenderTexture*& depth,
                      int& count) override;
  const std::vector<PostProcessField>& Fields() const override;

  // Converts the strip into converted3DLut (the identity without one);
  // errors are logged and leave no cube.
  void Convert(engine::Texture2D* lookupTexture);
  void SetIdentityLut();
  // True exactly when the height is the square root of the width, rounded down.
  static bool ValidDimensions(const engine::Texture2D* texture);
  // The cube's texels, x + y * dim + z * dim * dim, from the strip's pixels
  // (bottom row first, `width` a row): texel (r, g, b) is pixel (b * dim + r, g).
  static void ConvertStrip(const std::vector<engine::Color32>& pixels, int width, int dim,
                           std::vector<engine::Color32>& texels);

  static constexpr const char* kShaderName = "Hidden/PostProcess/TdColorGrading";

  engine::Texture2D* lookupTexture = nullptr;
  float amount = 0.0f;
  engine::Color tintColor{1.0f, 1.0f, 1.0f, 1.0f};
  float hue = 51.0f;
  float saturation = -0.61f;
  float brightness = -0.18f;
  float contrast = 0.0f;
  int lutSize = 0;

  engine::Material* material() const { return m_curMat.Get(); }
  engine::Texture3D* converted3DLut() const { return m_converted3DLut.Get(); }

 private:
  void checkSupport();
  void DestroyLut();

  engine::Ref<engine::Shader> m_curShader;
  engine::Ref<engine::Material> m_curMat;
  engine::Ref<engine::Texture2D> m_oldTexture;
  engine::Ref<engine::Texture3D> m_converted3DLut;
  float m_amount = 0.0f;
  engine::Color m_tintColor{0.0f, 0.0f, 0.0f, 1.0f};
  float m_hue = 0.0f;
  float m_saturation = 0.0f;
  float m_brightness = 0.0f;
  float m_contrast = 0.0f;
  int m_lutSize = 0;
};
