#include "worldmap/scene/DrawToRenderTexture.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"

namespace Lumora::GameFramework {

void DrawToRenderTexture::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("targetCamera", targetCamera);
  s.Field("globalTextureName", globalTextureName);
  s.Field("textureScale", textureScale);
}

int DrawToRenderTexture::ScaledSize(float scale, int screenSize) {
  // The default rounding mode of the floating-point environment: to nearest, ties to even.
  return static_cast<int>(std::nearbyint(static_cast<double>(scale) * static_cast<double>(screenSize)));
}

void DrawToRenderTexture::FindCamera() {
  if (!targetCamera.Get() && gameObject()) targetCamera = gameObject()->GetComponent<engine::Camera>();
}

void DrawToRenderTexture::Start() { FindCamera(); }

void DrawToRenderTexture::OnEnable() {
  FindCamera();
  if (!m_texture.Get()) {
    engine::RenderTexture* texture =
        engine::RenderTexture::New(ScaledSize(textureScale, engine::Screen::Width()),
                                   ScaledSize(textureScale, engine::Screen::Height()), 0, engine::RenderTextureFormat::R8,
                                   engine::RenderTextureReadWrite::Linear);
    texture->SetUseMipMap(false);
    if (!globalTextureName.empty()) {
      texture->SetName(globalTextureName);
      engine::Shader::SetGlobalTexture(globalTextureName, texture);
    }
    m_texture = texture;
  }
  if (engine::Camera* camera = targetCamera.Get()) {
    camera->SetTargetRenderTexture(m_texture.Get());
    camera->SetEnabled(true);
  }
}

void DrawToRenderTexture::OnDisable() {
  if (engine::Camera* camera = targetCamera.Get()) {
    camera->SetTargetRenderTexture(nullptr);
    camera->SetEnabled(false);
  }
  if (engine::RenderTexture* texture = m_texture.Get()) {
    texture->Release();
    engine::Object::Destroy(texture);
  }
  m_texture.Reset();
}

}  // namespace Lumora::GameFramework
