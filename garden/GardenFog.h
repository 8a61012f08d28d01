// The garden's fog. For now the least form under its final name: it records
// the calls it gets (in `calls`, as "Name(args)") and reports no fog, except
// on the cells a test puts into `fogCells` (ids x + z × map width).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {
class Texture2D;
}

namespace Lumora::GameFramework {

class GardenConfig;

class GardenFog : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "GardenFog"; }

  void Init(GardenConfig& config, engine::Texture2D* maskTexture);
  void InitData();
  void SetVisible(bool visible);
  bool HasFog(int32_t x, int32_t z) const;
  void ClearTreeFog(int32_t x, int32_t z, bool immediate);
  void ClearTreeFog(const engine::Vector2Int& cell, bool immediate) { ClearTreeFog(cell.x, cell.y, immediate); }
  void ClearAreaFog(uint16_t key);
  void ShowOrHideAreaFog(uint16_t key, bool isShow);

  std::vector<std::string> calls;
  std::set<int64_t> fogCells;

 private:
  int32_t m_width = 0;
};

}  // namespace Lumora::GameFramework
