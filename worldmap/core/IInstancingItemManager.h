// The owner of an instanced drawer (MapInstancingBase): it loads the item
// templates and the water mesh, knows the terrain ring and the visibility of
// every cell, and drives the drawer each frame. The world and war maps' item
// layer and the garden's item manager implement it.
#pragma once

#include <cstdint>

#include "worldmap/core/MapTypes.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
}  // namespace engine

namespace Lumora::GameFramework {

class IInstancingItemManager {
 public:
  virtual ~IInstancingItemManager() = default;

  virtual bool EnableFade() const = 0;
  // 1/seconds: a fade lasts 1 / FadeSpeed.
  virtual float FadeSpeed() const = 0;
  // The template of the key, loaded synchronously; null when it cannot be
  // loaded. Called at most once per key while the key stays loaded; the
  // owner keeps the template until UnloadItem.
  virtual engine::GameObject* LoadItem(uint8_t key) = 0;
  // Called once for every key LoadItem gave a template for.
  virtual void UnloadItem(uint8_t key) = 0;
  // The mesh of every water tile, loaded once by the water drawer.
  virtual engine::Mesh* LoadWaterMesh() = 0;
  virtual void UnloadWaterMesh() = 0;
  virtual MapTerrainType GetTerrainType(int32_t x, int32_t z) = 0;
  virtual engine::Material* GetWaterMaterial(MapTerrainType terrainType) = 0;
  // False hides an item standing at that absolute position.
  virtual bool IsGridVisible(float x, float z) = 0;
};

}  // namespace Lumora::GameFramework
