// FxHdrItem: offers the renderers of its object and of its active
// descendants to the stack's bloom. The registration changes no image.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Renderer;
}

class TdBloom;

class FxHdrItem : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "FxHdrItem"; }

  TdBloom* bloom() const { return m_TdBloom.Get(); }
  size_t rendererCount() const { return m_Renderers.size(); }

 protected:
  void OnEnable() override { Init(); }
  void Start() override { Init(); }
  void OnDisable() override;

 private:
  void Init();

  engine::Ref<TdBloom> m_TdBloom;
  std::vector<engine::Ref<engine::Renderer>> m_Renderers;
  bool m_Initialized = false;
};
