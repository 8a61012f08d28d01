// PlaneShadowEx: keeps a planar-shadow renderer's culling box current and
// m_scale times its automatic size. A refresh without force does nothing
// while the object has not moved. Main thread.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Renderer.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class PlaneShadowEx : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "PlaneShadowEx"; }
  void Transfer(engine::Serializer& s) override;

  void RefreshBound(bool isForce);

  float m_scale = 1.0f;
  engine::Ref<engine::Renderer> m_renderer;

 protected:
  void OnEnable() override;
  void LateUpdate() override { RefreshBound(false); }

 private:
  engine::Vector3 m_pos;
};

}  // namespace Lumora::GameFramework
