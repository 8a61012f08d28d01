// The scene component through which a dynamic layer is made, attached to the
// map's item manager and switched with its object: disabling hides every
// shown chunk of the layer, enabling shows them again. The item manager owns
// the layer once Init gave it; the component only refers to it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Vector.h"
#include "worldmap/core/MapDynamicLayer.h"
#include "worldmap/core/MapItemManager.h"

namespace Lumora::GameFramework {

class MapLodObject;

class MapDynamicLayerBehaviour : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MapDynamicLayerBehaviour"; }
  void Transfer(engine::Serializer& s) override;

  // Once: later calls do nothing. Without an initialised item manager nothing
  // is made, and a later call tries again.
  void Init();
  // True while there is no layer.
  bool InPositionVisible(const engine::Vector3& position);
  bool IsVisible() const;
  // Null before Init and once the item manager has let its layers go.
  MapDynamicLayer* Layer() const;

  engine::Ref<MapItemManager> ItemMgr;
  int32_t ChunkWidth = 40;
  int32_t ExpandWidth = 10;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  MapLodObject* Lod() const;

  engine::Ref<MapLodObject> m_lod;
  bool m_enabled = false;
  MapDynamicLayer* m_layer = nullptr;
};

}  // namespace Lumora::GameFramework
