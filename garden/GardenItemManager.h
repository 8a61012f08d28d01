// The garden's item and tree streaming. For now the least form under its
// final name: it records the calls it gets (in `calls`, as "Name(args)") and
// answers the tree lookups from the configuration's chunks, which it loads
// on demand. Item and tree objects come with the streaming.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {
class BinaryReader;
}

namespace Lumora::GameFramework {

class AnimatorProxy;
class GardenConfig;

class GardenItemManager : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "GardenItemManager"; }

  void Init(GardenConfig& config);
  // Disposes the configuration it was given.
  void Dispose();
  engine::BinaryReader* ChunkReader();

  void Refresh(const engine::Vector3& position);
  void RefreshTrees();
  void RemoveTree(const engine::Vector2Int& cell);
  void LockTree(int32_t x, int32_t z);
  int32_t GetTreeLevel(int32_t x, int32_t z);
  bool GetTreePosition(int32_t x, int32_t z, float& ox, float& oz);
  bool GetTreeRandomOffsetPosition(int32_t x, int32_t z, float& dx, float& dz);
  void ChangeTreeRes(int32_t x, int32_t z, int32_t state);
  void SetTreeShake(int32_t x, int32_t z, bool shake, AnimatorProxy* proxy);
  void SetTreeFall(int32_t x, int32_t z);
  void CheckLoadCacheFogTrees();

  std::vector<std::string> calls;
  int32_t refreshCount = 0;  // Refresh is per frame: counted, not listed
  engine::Vector3 lastRefresh;

 private:
  GardenConfig* m_config = nullptr;
};

}  // namespace Lumora::GameFramework
