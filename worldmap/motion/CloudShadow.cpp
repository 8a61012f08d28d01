#include "worldmap/motion/CloudShadow.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/TweenPackage.h"

namespace Lumora::GameFramework {
namespace {

const std::string kChannel = "_Channel";
const std::string kFadeRatio = "_FadeRatio";

}  // namespace

void CloudShadow::Awake() {
  if (engine::GameObject* go = gameObject()) m_renderer = go->GetComponentInChildren<engine::Renderer>(true);
}

MapDynamicLayer* CloudShadow::Layer() const { return m_layerAlive.expired() ? nullptr : m_layer; }

void CloudShadow::ApplyBlock() {
  if (engine::Renderer* renderer = m_renderer.Get()) renderer->SetPropertyBlock(m_block);
}

void CloudShadow::Fade(float r) {
  m_ratioPass = r;
  if (m_fadeRatio <= 0.0f) return;
  if (r < m_fadeRatio) {
    m_block.SetFloat(kFadeRatio, 1.0f - r / m_fadeRatio);
  } else if (r > 1.0f - m_fadeRatio) {
    m_block.SetFloat(kFadeRatio, (r - (1.0f - m_fadeRatio)) / m_fadeRatio);
  } else {
    return;
  }
  ApplyBlock();
}

void CloudShadow::Init(MapDynamicLayer* layer, const engine::Vector3& posCamera, const engine::Vector3& direction,
                       const engine::Vector4& channel, float size, float offset, float speed, float time,
                       float fadeTime) {
  // A course still running ends first: one course at a time.
  if (m_open) DoClose(false);
  m_layer = layer;
  m_layerAlive = layer ? layer->AliveToken() : std::weak_ptr<const int>();
  m_direction = direction;
  m_speed = speed;
  m_time = time;
  m_fadeTime = fadeTime;
  m_fadeRatio = time > 0.0f ? fadeTime / time : 1.0f;
  m_reference = 0;
  const engine::Vector3 side = (engine::Quaternion::Euler(0.0f, 90.0f, 0.0f) * direction).Normalized();
  const float travel = speed * time;
  m_posStart = posCamera - direction * (travel / 2.0f) + side * offset;
  gameObject()->SetActive(true);
  m_block.SetVector(kChannel, channel);
  m_block.SetFloat(kFadeRatio, 1.0f);
  Fade(0.0f);
  ApplyBlock();
  transform()->SetLocalScale(engine::Vector3(size, 1.0f, size));
  transform()->SetLocalPosition(m_posStart);
  m_open = true;
  engine::Ref<CloudShadow> self(this);
  m_tweenId = engine::TweenPackage::MoveLocal(gameObject(), m_posStart + direction * travel, time)
                  .SetOnUpdate([self](float r) {
                    if (CloudShadow* s = self.Get()) s->Fade(r);
                  })
                  .SetOnComplete([self] {
                    if (CloudShadow* s = self.Get()) s->DoClose(true);
                  })
                  .id();
  Register(true);
}

void CloudShadow::Register(bool add) {
  MapDynamicLayer* layer = Layer();
  if (!layer) return;
  if (add == m_registered) return;
  m_registered = add;
  const auto w = static_cast<float>(layer->ChunkWidth());
  if (w <= 0.0f) return;
  const float h = w / 2.0f;
  const int n = static_cast<int>(std::ceil((m_speed * m_time + transform()->LocalScale().x) / w));
  for (int j = 0; j <= n; ++j) {
    const engine::Vector3 c = m_posStart + m_direction * (static_cast<float>(j) * w);
    for (const engine::Vector3& corner : {c + engine::Vector3(-h, 0.0f, -h), c + engine::Vector3(h, 0.0f, -h),
                                          c + engine::Vector3(-h, 0.0f, h), c + engine::Vector3(h, 0.0f, h)}) {
      if (add) {
        layer->AddItem(this, corner);
      } else {
        layer->RemoveItem(this, corner);
      }
    }
  }
}

void CloudShadow::Decrement() {
  --m_reference;
  // Its own unregistration counts down too; the course closes once.
  if (m_reference == 0 && m_open) DoClose(false);
}

void CloudShadow::Close(bool immediate) {
  if (m_tweenId == 0 || !m_open) return;
  if (immediate) {
    DoClose(false);
    return;
  }
  if (!(m_fadeTime < m_time * (1.0f - m_ratioPass))) return;
  engine::TweenPackage::Cancel(m_tweenId);
  engine::Ref<CloudShadow> self(this);
  const engine::Vector3 to = transform()->LocalPosition() + m_direction * (m_speed * m_fadeTime);
  m_tweenId = engine::TweenPackage::MoveLocal(gameObject(), to, m_fadeTime)
                  .SetOnUpdate([self](float r) {
                    CloudShadow* s = self.Get();
                    if (!s) return;
                    s->m_block.SetFloat(kFadeRatio, r);
                    s->ApplyBlock();
                  })
                  .SetOnComplete([self] {
                    if (CloudShadow* s = self.Get()) s->DoClose(true);
                  })
                  .id();
}

void CloudShadow::DoClose(bool fromTween) {
  if (!m_open) return;
  m_open = false;
  if (m_tweenId != 0 && !fromTween) engine::TweenPackage::Cancel(m_tweenId);
  m_tweenId = 0;
  Register(false);
  m_reference = 0;
  gameObject()->SetActive(false);
  if (onClose) {
    const CloseHandler handler = onClose;
    handler(this);
  }
}

void CloudShadow::OnDestroy() {
  if (m_tweenId != 0) engine::TweenPackage::Cancel(m_tweenId);
  m_tweenId = 0;
  m_open = false;
  // The layer must not count an object that is gone.
  Register(false);
}

}  // namespace Lumora::GameFramework
