// Spawns cloud shadows near the camera while the map's dynamic layer is
// shown (the first attempt 3 s after enabling, then every CreateRange
// seconds, at most MaxCount alive), recycles them when they close, and
// renders them into a half-size one-channel texture that a receiver
// following the camera shows over the map.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "engine/render/RenderTexture.h"
#include "worldmap/core/MapDynamicLayerBehaviour.h"
#include "worldmap/motion/CloudShadow.h"

namespace Lumora::GameFramework {

class CloudShadowManager : public engine::Behaviour {
 public:
  static constexpr float kFirstAttemptDelay = 3.0f;

  ~CloudShadowManager() override;
  std::string TypeName() const override { return "CloudShadowManager"; }
  void Transfer(engine::Serializer& s) override;

  void CloseAllShadow(bool immediate);
  // A shadow made from an arrived instance (what the instance handler does).
  void CreateShadow(CloudShadow* shadow);
  // The spawn attempt the late frame runs when it is due.
  void TrySpawn();

  const std::unordered_set<CloudShadow*>& Shadows() const { return m_shadows; }
  float NextCreateTime() const { return m_nextCreateTime; }
  engine::RenderTexture* Texture() const { return m_rt.Get(); }
  int32_t PendingLoad() const { return m_loadTaskId; }

  engine::Ref<MapDynamicLayerBehaviour> Layer;
  engine::Ref<engine::Transform> CameraRoot;
  engine::Ref<engine::Camera> TargetCamera;
  engine::Ref<engine::Renderer> ShadowDest;
  std::string ShadowPrefabPath;
  int32_t MaxCount = 3;
  int32_t ChannelCount = 3;
  std::vector<engine::Vector2> ChannelSpeedRange;
  engine::Vector2 CreateRange{15.0f, 45.0f};
  engine::Vector2 LifeRange{30.0f, 60.0f};
  engine::Vector2 FadeTimeRange{1.0f, 2.0f};
  engine::Vector2 SizeRange{10.0f, 30.0f};
  engine::Vector2 OffsetRange{5.0f, 10.0f};
  engine::Vector3 Direction{1.0f, 0.0f, 0.0f};

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void OnShadowClosed(CloudShadow* shadow);
  void OnLoaded(engine::GameObject* instance);
  void ReleaseTexture();

  float m_nextCreateTime = 0.0f;
  std::unordered_set<CloudShadow*> m_shadows;
  engine::Ref<engine::RenderTexture> m_rt;
  int32_t m_loadTaskId = 0;
};

}  // namespace Lumora::GameFramework
