// One kingdom tile of the world map: an instance of the tile template with
// its ground, minimap, resource decoration, fog plane and state mask. It asks
// the world map controller which kingdom it shows and whether that kingdom's
// fog and state mask are on.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

class WorldTerrain : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "WorldTerrain"; }
  void Transfer(engine::Serializer& s) override;

  // Places the tile at tile (x, z) of a world of kingdoms width cells wide
  // and reads its kingdom, fog and state.
  void Init(int32_t width, int32_t x, int32_t z);
  // Kingdom and fog, from the world map controller (nothing without one).
  void Refresh();
  // The state mask, from the world map controller (nothing without one).
  void RefreshState();
  void ShowResource(bool visible);
  void SetFogVisible(bool visible);

  const std::array<int32_t, 2>& Offset() const { return m_offset; }
  bool FogVisible() const { return m_fogVisible; }

  engine::Ref<engine::Transform> Minimap;
  engine::Ref<engine::Transform> Resource;
  engine::Ref<engine::Renderer> FogRenderer;
  engine::Ref<engine::GameObject> StateMask;
  engine::Ref<engine::GameObject> SimpleFog;
  std::vector<int32_t> SimpleFogWidth;  // the plane's width for fog status 1, 2, …

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int32_t KingdomId() const;

  std::array<int32_t, 2> m_offset{0, 0};
  engine::Ref<engine::Material> m_fogMaterial;
  bool m_fogVisible = false;
};

}  // namespace Lumora::GameFramework
