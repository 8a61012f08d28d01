// PreBlurOnce: on a camera, renders once every camera of lower depth into a
// downsampled texture, blurs it ("Hidden/RapidBlurEffect", "_blurSize") and
// then draws the stored picture as its camera's background every frame
// until the picture is lost. Blurs on stacked cameras form a chain: the top
// one is enabled and covers the ones below (prevBlur below, preBlurOnce_0
// above); disabling it hands its cameras up or re-enables the one below.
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

class PreBlurOnce : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "PreBlurOnce"; }
  void Transfer(engine::Serializer& s) override;

  float BlurSize = 0.7f;
  // Screen sides are divided by it; values below 1 count as 1.
  int downsample = 5;
  std::string BlurShaderName = "Hidden/RapidBlurEffect";

  engine::Shader* BlurShader();
  // Take effect at the next rebuild of the picture.
  void SetBlurParams(int downSample, float blurSize);

  // The chain neighbours and the state, for the owner's tools and tests.
  PreBlurOnce* below() const { return prevBlur.Get(); }
  PreBlurOnce* above() const { return preBlurOnce_0.Get(); }
  bool pictureValid() const { return isActive; }
  engine::RenderTexture* picture() const { return renderBuffer.Get(); }
  engine::RenderTexture* sourceTexture() const { return sourceSimpleTexture.Get(); }
  const std::vector<engine::Ref<engine::Camera>>& cameraList() const { return cameras; }
  engine::Material* material() const { return matBlur.Get(); }
  // The size of the downsampled pictures: the screen divided by downsample.
  int SourceWidth() const;
  int SourceHeight() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnPreRender();
  void FillCameras();
  void PrepareSource();
  void RenderCameras(engine::RenderTexture* target);
  void CopyChain(engine::RenderTexture* target);
  void Blur(engine::RenderTexture* source);
  void ReleaseTextures();
  engine::Camera* OwnCamera() const;

  engine::Ref<engine::Shader> m_blurShader;
  std::vector<engine::Ref<engine::Camera>> cameras;
  engine::Ref<engine::Material> matBlur;
  engine::Ref<engine::RenderTexture> sourceSimpleTexture;
  engine::Ref<PreBlurOnce> preBlurOnce_0;
  engine::Ref<PreBlurOnce> prevBlur;
  bool isActive = false;
  engine::Ref<engine::RenderTexture> renderBuffer;
  engine::Ref<engine::Camera> m_hookedCamera;
  int m_preRenderId = 0;
  // Set while the blur above disables this one to cover it.
  bool m_covered = false;
};
