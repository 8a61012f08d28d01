#include "worldmap/motion/CloudShadowManager.h"

#include <any>

#include "assets/ResourceModule.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Lumora::GameFramework {

CloudShadowManager::~CloudShadowManager() = default;

void CloudShadowManager::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("Layer", Layer);
  s.Field("CameraRoot", CameraRoot);
  s.Field("TargetCamera", TargetCamera);
  s.Field("ShadowDest", ShadowDest);
  s.Field("ShadowPrefabPath", ShadowPrefabPath);
  s.Field("MaxCount", MaxCount);
  s.Field("ChannelCount", ChannelCount);
  s.Field("ChannelSpeedRange", ChannelSpeedRange);
  s.Field("CreateRange", CreateRange);
  s.Field("LifeRange", LifeRange);
  s.Field("FadeTimeRange", FadeTimeRange);
  s.Field("SizeRange", SizeRange);
  s.Field("OffsetRange", OffsetRange);
  s.Field("Direction", Direction);
}

void CloudShadowManager::Start() {
  engine::Ref<CloudShadowManager> self(this);
  CloudShadow::onClose = [self](CloudShadow* shadow) {
    if (CloudShadowManager* m = self.Get()) m->OnShadowClosed(shadow);
  };
}

void CloudShadowManager::OnEnable() {
  m_nextCreateTime = engine::Time::RealtimeSinceStartup() + kFirstAttemptDelay;
  engine::Camera* camera = TargetCamera.Get();
  if (!camera) return;
  const int w = camera->pixelWidth() / 2;
  const int h = camera->pixelHeight() / 2;
  if (engine::RenderTexture* rt = m_rt.Get(); rt && (rt->width() != w || rt->height() != h)) ReleaseTexture();
  if (!m_rt.Get()) {
    m_rt = engine::RenderTexture::GetTemporary(w, h, 0, engine::RenderTextureFormat::R8,
                                               engine::RenderTextureReadWrite::Linear);
  }
  camera->SetTargetRenderTexture(m_rt.Get());
  camera->gameObject()->SetActive(true);
  if (engine::Renderer* dest = ShadowDest.Get()) {
    engine::MaterialPropertyBlock block;
    dest->GetPropertyBlock(block);
    block.SetTexture("_MainTex", m_rt.Get());
    dest->SetPropertyBlock(block);
  }
}

void CloudShadowManager::ReleaseTexture() {
  engine::RenderTexture* rt = m_rt.Get();
  if (!rt) return;
  if (engine::Camera* camera = TargetCamera.Get(); camera && camera->targetRenderTexture() == rt) {
    camera->SetTargetRenderTexture(nullptr);
  }
  engine::RenderTexture::ReleaseTemporary(rt);
  m_rt.Reset();
}

void CloudShadowManager::OnDisable() {
  ReleaseTexture();
  if (engine::Camera* camera = TargetCamera.Get()) {
    camera->SetTargetRenderTexture(nullptr);
    camera->gameObject()->SetActive(false);
  }
  if (m_loadTaskId != 0) {
    if (ResourceModule* resources = ResourceModule::Instance()) resources->Cancel(m_loadTaskId);
    m_loadTaskId = 0;
  }
}

void CloudShadowManager::LateUpdate() {
  if (engine::Time::RealtimeSinceStartup() > m_nextCreateTime) TrySpawn();
  engine::Transform* root = CameraRoot.Get();
  engine::Renderer* dest = ShadowDest.Get();
  if (root && dest) dest->transform()->SetLocalPosition(root->LocalPosition());
}

void CloudShadowManager::TrySpawn() {
  m_nextCreateTime = engine::Time::RealtimeSinceStartup() + engine::Random::Range(CreateRange.x, CreateRange.y);
  MapDynamicLayerBehaviour* layer = Layer.Get();
  if (static_cast<int32_t>(m_shadows.size()) >= MaxCount || !layer || !layer->IsVisible()) return;
  // One request at a time: a second would lose the first one's id.
  if (m_loadTaskId != 0) return;
  ResourceModule* resources = ResourceModule::Instance();
  if (!resources) return;
  engine::Ref<CloudShadowManager> self(this);
  m_loadTaskId = resources->Load(
      ShadowPrefabPath, transform(),
      [self](engine::GameObject* instance, const std::any&) {
        if (CloudShadowManager* m = self.Get()) {
          m->OnLoaded(instance);
        } else if (instance) {
          if (ResourceModule* r = ResourceModule::Instance()) r->Release(instance);
        }
      },
      {}, true, LoadPriority::NORMAL, true);
}

void CloudShadowManager::OnLoaded(engine::GameObject* instance) {
  m_loadTaskId = 0;
  if (!instance) return;
  CloudShadow* shadow = CameraRoot.Get() ? instance->GetComponent<CloudShadow>() : nullptr;
  if (!shadow) {
    if (ResourceModule* resources = ResourceModule::Instance()) resources->Release(instance);
    return;
  }
  CreateShadow(shadow);
}

void CloudShadowManager::CreateShadow(CloudShadow* shadow) {
  engine::Transform* root = CameraRoot.Get();
  MapDynamicLayerBehaviour* layer = Layer.Get();
  if (!shadow || !root || !layer) return;
  const int32_t channel = engine::Random::Range(0, ChannelCount);
  engine::Vector2 speedRange(0.5f, 1.0f);
  if (channel >= 0 && static_cast<size_t>(channel) < ChannelSpeedRange.size()) {
    speedRange = ChannelSpeedRange[static_cast<size_t>(channel)];
  } else if (!ChannelSpeedRange.empty()) {
    speedRange = ChannelSpeedRange.front();
  }
  const float time = engine::Random::Range(LifeRange.x, LifeRange.y);
  const float size = engine::Random::Range(SizeRange.x, SizeRange.y);
  const float speed = engine::Random::Range(speedRange.x, speedRange.y);
  const float fadeTime = engine::Random::Range(FadeTimeRange.x, FadeTimeRange.y);
  const float offset = engine::Random::Range(OffsetRange.x, OffsetRange.y);
  engine::Vector4 mask(0.0f, 0.0f, 0.0f, 0.0f);
  if (channel == 0) mask.x = 1.0f;
  if (channel == 1) mask.y = 1.0f;
  if (channel == 2) mask.z = 1.0f;
  if (channel == 3) mask.w = 1.0f;
  layer->Init();
  m_shadows.insert(shadow);
  shadow->Init(layer->Layer(), root->LocalPosition(), Direction.Normalized(), mask, size, offset, speed, time,
               fadeTime);
}

void CloudShadowManager::OnShadowClosed(CloudShadow* shadow) {
  if (m_shadows.erase(shadow) == 0) return;
  if (ResourceModule* resources = ResourceModule::Instance()) resources->Release(shadow->gameObject());
}

void CloudShadowManager::CloseAllShadow(bool immediate) {
  const std::vector<CloudShadow*> snapshot(m_shadows.begin(), m_shadows.end());
  for (CloudShadow* shadow : snapshot) {
    if (m_shadows.contains(shadow)) shadow->Close(immediate);
  }
}

}  // namespace Lumora::GameFramework
