// Trees drawn instanced: each a quad of the built-in "Quad.fbx" cut out of
// its template's sprite, sized by the zoom-driven item scale (capped by
// m_maxScale) and hidden, fading, at and above its own hide scale.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/Quaternion.h"
#include "engine/Vector.h"
#include "worldmap/core/MapInstancingBase.h"

namespace Lumora::GameFramework {

class MapInstancingTree final : public MapInstancingBase {
 public:
  // Lengths in world units.
  struct SpriteData {
    engine::Vector2 size;    // rect / pixels per unit
    engine::Vector2 pivot;   // pivot pixels / pixels per unit
    engine::Vector4 offset;  // the rect in texture coordinates: width, height, left, bottom
    engine::Vector3 position;
    engine::Vector3 rotate;  // Euler degrees, each in [0, 360)
    engine::Vector3 scale;
    // rotate as a rotation, made once rather than per instance and rebuild.
    engine::Quaternion rotation;
  };

  void Init(IInstancingItemManager* layer) override;

  const std::unordered_map<uint8_t, SpriteData>& Datas() const { return m_datas; }
  BatchGroup* Group() const { return m_batchGroup.get(); }

 protected:
  void OnClearItemDatas() override { m_datas.clear(); }
  void OnAddItemData(uint8_t key, engine::GameObject* prefab) override;
  void OnBuildItemBatch(const ChunkData& chunk, const MapItemData& item, engine::Vector4& fade, float now) override;
  void OnClearBatch() override;
  void OnDrawBatch() override;

 private:
  // Whether to draw; starts and ends fades by the item's hide scale.
  bool UpdateFade(const MapItemData& item, engine::Vector4& fade, float now);

  std::unordered_map<uint8_t, SpriteData> m_datas;
  std::unique_ptr<BatchGroup> m_batchGroup;
};

}  // namespace Lumora::GameFramework
