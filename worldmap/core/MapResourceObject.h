// One pooled scene object of a map item: shared by the chunk records of one
// layer, type and cell (Reference counts them), hidden at and above its hide
// scale, sized by the item scale unless it ignores it, and faded in and out
// through its first sprite renderer's alpha.
#pragma once

#include <cstdint>

#include "assets/ResourceObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class MapResourceObject final : public ResourceObject {
 public:
  enum class FadeStatus : int32_t { None = 0, FadeIn = 1, FadeOut = 2 };

  MapResourceObject() { m_active = false; }

  // Reference becomes 1.
  void Init(const engine::Vector3& initScale, float hideScale, bool ignoreScale, float fadeSpeed);
  void SetHideScale(float hideScale) { m_hideScale = hideScale; }
  bool IsCanRemove() const { return Reference == 0; }
  void SetItemScale(float scale);
  // Once a frame while fading is on.
  void Update();

  void Unload() override;
  void OnLoaded(engine::GameObject* go) override;
  void SetActive(bool active) override;

  FadeStatus Status() const { return m_status; }
  float HideScale() const { return m_hideScale; }
  const engine::Vector3& InitScale() const { return m_initScale; }
  // The remembered local position (applied to the instance when it arrives).
  const engine::Vector3& LocalPosition() const { return m_position; }

  int32_t Reference = 0;

 private:
  void DoSetActive(bool active);

  engine::Vector3 m_originScale = engine::Vector3::One();
  engine::Vector3 m_initScale = engine::Vector3::One();
  float m_hideScale = 0.0f;
  bool m_ignoreScale = false;
  float m_itemScale = 1.0f;
  float m_fadeSpeed = 0.0f;
  engine::Ref<engine::SpriteRenderer> m_renderer;
  FadeStatus m_status = FadeStatus::None;
  bool m_itemVisible = false;
};

}  // namespace Lumora::GameFramework
