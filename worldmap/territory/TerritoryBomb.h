// An object whose territory square is previewed while it moves (the
// building preview's inner refresh, at every change of its cell). Enabling
// it forces the first refresh.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class TerritoryManager;

class TerritoryBomb : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TerritoryBomb"; }
  void Transfer(engine::Serializer& s) override;

  uint8_t buildType = 2;

 protected:
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  engine::Ref<TerritoryManager> m_manager;
  int32_t m_lastPosition[2] = {0, 0};
};

}  // namespace Lumora::GameFramework
