// One cloud shadow's course across the view: a straight line centred on the
// camera, shifted sideways, fading in and out at its ends. It registers with
// the map's dynamic layer at the four corners of every chunk step along the
// course and closes at the end, on Close, or as soon as no chunk it crosses
// is shown. A course closes once.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Renderer.h"
#include "engine/Vector.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "worldmap/core/IMapDynamicItem.h"
#include "worldmap/core/MapDynamicLayer.h"

namespace Lumora::GameFramework {

class CloudShadow : public engine::Behaviour, public IMapDynamicItem {
 public:
  using CloseHandler = std::function<void(CloudShadow* shadow)>;
  static inline CloseHandler onClose;

  std::string TypeName() const override { return "CloudShadow"; }

  void Init(MapDynamicLayer* layer, const engine::Vector3& posCamera, const engine::Vector3& direction,
            const engine::Vector4& channel, float size, float offset, float speed, float time, float fadeTime);
  // Nothing without a running course. Immediate: closes now. Otherwise, with
  // more than the fade time left, fades out over it while moving on.
  void Close(bool immediate);
  void Increment() override { ++m_reference; }
  void Decrement() override;

  bool IsOpen() const { return m_open; }
  int Reference() const { return m_reference; }
  int TweenId() const { return m_tweenId; }
  float FadeRatio() const { return m_fadeRatio; }
  float RatioPass() const { return m_ratioPass; }
  const engine::Vector3& StartPosition() const { return m_posStart; }
  const engine::MaterialPropertyBlock& Block() const { return m_block; }
  // The fade for a course progress r (0 to 1).
  void Fade(float r);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Register(bool add);
  void DoClose(bool fromTween);
  void ApplyBlock();
  MapDynamicLayer* Layer() const;

  engine::Ref<engine::Renderer> m_renderer;
  engine::MaterialPropertyBlock m_block;
  MapDynamicLayer* m_layer = nullptr;
  std::weak_ptr<const int> m_layerAlive;
  engine::Vector3 m_direction;
  float m_speed = 0.0f;
  float m_time = 0.0f;
  float m_fadeTime = 0.0f;
  float m_fadeRatio = 0.0f;
  float m_ratioPass = 0.0f;
  int m_tweenId = 0;
  int m_reference = 0;
  engine::Vector3 m_posStart;
  bool m_open = false;
  bool m_registered = false;
};

}  // namespace Lumora::GameFramework
