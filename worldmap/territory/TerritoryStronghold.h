// A stronghold's square on the world map, coloured by its owner through the
// shader properties "_ColorValue" (a colour index as (index + 0.5) / 64) and
// "_Size" (its side in cells).
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "worldmap/territory/TerritoryState.h"

namespace engine {
class MeshRenderer;
}

namespace Lumora::GameFramework {

class TerritoryStronghold : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TerritoryStronghold"; }
  void Transfer(engine::Serializer& s) override;

  // The state of a stronghold without an owner.
  TerritoryState DefaultState = TerritoryState::Invalid;

  void Init(int64_t aid, int32_t width);
  const engine::MaterialPropertyBlock& Block() const { return m_block; }

 private:
  engine::Ref<engine::MeshRenderer> m_renderer;
  engine::MaterialPropertyBlock m_block;
  bool m_initialised = false;
};

}  // namespace Lumora::GameFramework
