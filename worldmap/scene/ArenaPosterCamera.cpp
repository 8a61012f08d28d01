#include "worldmap/scene/ArenaPosterCamera.h"

#include "core/Debuger.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Object.h"
#include "engine/Serializer.h"
#include "engine/ui/CanvasScaler.h"

namespace Lumora::GameFramework {

void ArenaPosterCamera::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("Cam", Cam);
  s.Field("Smr", Smr);
  s.Field("Can", Can);
}

void ArenaPosterCamera::Start() {
  engine::Canvas* canvas = Can.Get();
  engine::CanvasScaler* scaler = canvas ? canvas->gameObject()->GetComponent<engine::CanvasScaler>() : nullptr;
  if (!scaler) {
    Debuger::LogError("ArenaPosterCamera: no canvas with a canvas scaler");
    return;
  }
  const engine::Vector2 size = scaler->referenceResolution();
  engine::RenderTexture* texture = engine::RenderTexture::New(static_cast<int>(size.x), static_cast<int>(size.y), 0,
                                                              engine::RenderTextureFormat::ARGB32);
  texture->Create();
  m_texture = texture;
  if (engine::Camera* cam = Cam.Get()) cam->SetTargetRenderTexture(texture);
  if (engine::SkinnedMeshRenderer* smr = Smr.Get()) {
    if (engine::Material* material = smr->material()) material->SetRenderTexture("_MainTex", texture);
  }
}

void ArenaPosterCamera::OnDestroy() {
  engine::RenderTexture* texture = m_texture.Get();
  if (!texture) return;
  if (engine::Camera* cam = Cam.Get(); cam && cam->targetRenderTexture() == texture) {
    cam->SetTargetRenderTexture(nullptr);
  }
  texture->Release();
  engine::Object::Destroy(texture);
  m_texture.Reset();
}

}  // namespace Lumora::GameFramework
