// RapidBlurEffect: on a camera, on request renders every camera up to its
// own depth into separate textures, lays them over one another
// ("Hidden/ImageOverLay", "_BlendTex") and blurs the result
// ("Hidden/RapidBlurEffect", passes 0 and 1) into a texture it keeps until
// Stop. Cameras sort by a comparison that calls depths within 1 of each
// other equal; the sort is a stable insertion sort, which needs no strict
// weak order.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class Material;
class RenderTexture;
class Shader;
}  // namespace engine

class RapidBlurEffect : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "RapidBlurEffect"; }
  void Transfer(engine::Serializer& s) override;

  std::string BlurShaderName = "Hidden/RapidBlurEffect";
  std::string BlendShaderName = "Hidden/ImageOverLay";
  // The divisor of the blur texture size; values below 1 count as 1.
  int DownSampleNum = 3;
  float BlurSize = 1.0f;

  // The pixel size of the scene settings' UI camera (the screen without one).
  static int PixelWidth();
  static int PixelHeight();
  // -1 when a's depth is lower, 1 when higher by more than 1, else 0.
  static int CompareDepth(const engine::Camera* a, const engine::Camera* b);
  // Stable insertion sort under CompareDepth.
  static void SortCameras(std::vector<engine::Camera*>& cameras);

  void SetBlurParams(int downSample, float blurSize);
  // Renders and blurs when the platform supports image effects.
  void Launch();
  void Stop();

  engine::RenderTexture* result() const { return renderBuffer.Get(); }
  const std::vector<engine::Camera*>& cameras() const { return listCameras; }
  engine::Material* blendMaterial() const { return BlendMaterial.Get(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void EnsureMaterials();
  void Blur(engine::RenderTexture* source);

  engine::Ref<engine::Shader> BlurShader;
  engine::Ref<engine::Material> BlurMaterial;
  engine::Ref<engine::Shader> BlendShader;
  engine::Ref<engine::Material> BlendMaterial;
  engine::Ref<engine::RenderTexture> renderBuffer;
  engine::Ref<engine::RenderTexture> blendSource;
  engine::Ref<engine::Camera> m_currentCamera;
  std::vector<engine::Camera*> listCameras;
};
