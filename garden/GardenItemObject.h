// One placed garden item: a pooled template instance shared by the chunk
// records that land on its cell (Reference counts them), scaled by factors
// of the instance's own scale. The instance goes back to its pool with the
// scale it came with.
#pragma once

#include <cstdint>

#include "assets/ResourceObject.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class GardenItemObject : public ResourceObject {
 public:
  // Factors of the instance's own scale; applied at once when it is there.
  void SetItemScale(float sx, float sy, float sz);
  void Unload() override;
  void OnLoaded(engine::GameObject* go) override;

  const engine::Vector3& OriginScale() const { return m_originScale; }
  const engine::Vector3& InitScale() const { return m_initScale; }
  const engine::Vector3& LocalPosition() const { return m_position; }

  int32_t Reference = 0;

 protected:
  engine::Vector3 m_originScale = engine::Vector3::One();
  engine::Vector3 m_initScale = engine::Vector3::One();
};

}  // namespace Lumora::GameFramework
