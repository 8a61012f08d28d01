// BlurTexture: beside a raw image, blurs every frame the render texture that
// another raw image (sourceImg) shows ("Hidden/RapidBlurEffect", pass 0
// twice) and shows the result; the previous result goes back to the pool.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Material;
class RawImage;
class RenderTexture;
class Shader;
}  // namespace engine

class BlurTexture : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "BlurTexture"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::RawImage> sourceImg;
  std::string BlurShaderName = "Hidden/RapidBlurEffect";
  // The divisor of the result size; values below 1 count as 1.
  int DownSampleNum = 3;
  float BlurSize = 1.0f;

  engine::RenderTexture* result() const { return renderBuffer.Get(); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::RenderTexture* Blur(engine::RenderTexture* source);

  engine::Ref<engine::Shader> BlurShader;
  engine::Ref<engine::Material> BlurMaterial;
  engine::Ref<engine::RenderTexture> renderBuffer;
  engine::Ref<engine::RawImage> m_rawimage;
};
