// Instanced drawing of one item type (trees, water tiles): the visible
// chunks of that type, a fade vector per item that the shader animates
// from "_Time", and batches of at most 500 instances, rebuilt only when
// something changed and drawn every frame through engine::Graphics.
//
// Index: MapInstancingBase (ChunkData, FadeType, BatchGroup, BatchData),
// then the tree and water drawers in their own headers.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/Material.h"
#include "engine/Matrix4x4.h"
#include "engine/Mesh.h"
#include "engine/Quaternion.h"
#include "engine/Vector.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "worldmap/core/IInstancingItemManager.h"
#include "worldmap/core/MapItemData.h"

namespace engine {
class GameObject;
}

namespace Lumora::GameFramework {

class MapInstancingBase {
 public:
  static constexpr int kBatchSize = 500;

  enum class FadeType : int32_t { None = 0, FadeIn = 1, FadeOut = 2 };

  class ChunkData {
   public:
    int32_t x = 0;
    int32_t z = 0;
    FadeType fade = FadeType::None;
    float removeTime = 0.0f;
    // The owner's list: the drawer only reads it.
    const std::vector<MapItemData>* items = nullptr;
    // (fading out or hidden, fading in, start time, speed), one per item.
    std::vector<engine::Vector4> fades;
  };

  class BatchGroup {
   public:
    // Pooled process-wide; the arrays are overwritten, never cleared.
    struct BatchData {
      std::array<engine::Matrix4x4, kBatchSize> matrices;
      std::array<engine::Vector4, kBatchSize> offsets;
      std::array<engine::Vector4, kBatchSize> fades;
    };

    BatchGroup(engine::Mesh* mesh, engine::Material* material);
    ~BatchGroup();
    BatchGroup(const BatchGroup&) = delete;
    BatchGroup& operator=(const BatchGroup&) = delete;

    // Only fills an empty slot: the first material offered stays.
    void SetMaterial(engine::Material* material);
    engine::Material* Material() const { return m_material.Get(); }
    // Every batch goes back to the pool.
    void Clear();
    void AddItem(const engine::Vector3& position, const engine::Quaternion& rotation, const engine::Vector3& scale,
                 const engine::Vector4& offset, const engine::Vector4& fade);
    // One draw call per batch: 500 instances each, the last one m_index.
    void Draw();
    size_t BatchCount() const { return m_datas.size(); }
    static void ClearPool();

   private:
    int32_t m_index = 0;
    BatchData* m_current = nullptr;
    engine::Ref<engine::Material> m_material;
    engine::Ref<engine::Mesh> m_mesh;
    engine::MaterialPropertyBlock m_block;
    std::vector<BatchData*> m_datas;
  };

  MapInstancingBase();
  virtual ~MapInstancingBase();
  MapInstancingBase(const MapInstancingBase&) = delete;
  MapInstancingBase& operator=(const MapInstancingBase&) = delete;

  virtual void Init(IInstancingItemManager* layer);
  // Batches and per-key data cleared, every loaded key unloaded, chunks
  // dropped; the drawer is not used again.
  virtual void Dispose();

  void SetDirty() { m_dirty = true; }
  void SetPosition(const engine::Vector3& position);
  void SetScale(float scale);
  void SetMaxScale(float scale);
  // Once a frame: the removal check (with fading), a rebuild when dirty, the draw.
  void Draw();
  // x, z: the absolute cell of the chunk's origin. The list must outlive the drawer.
  void AddChunk(int32_t id, int32_t x, int32_t z, const std::vector<MapItemData>* items);
  // At once without fading, after the fade with it.
  void RemoveChunk(int32_t id);
  static void ClearBatchPool();

  // What tests and benchmarks look at.
  const std::map<int32_t, std::unique_ptr<ChunkData>>& Chunks() const { return m_chunks; }
  const std::map<int32_t, std::unique_ptr<ChunkData>>& ChunkPool() const { return m_chunkPool; }
  const std::set<uint8_t>& Resources() const { return m_resources; }
  bool IsDirty() const { return m_dirty; }
  long long RebuildCount() const { return m_rebuilds; }
  float Scale() const { return m_scale; }

  // The fade vector's two writes: the flags, the start time; the speed stays.
  static void FadeIn(engine::Vector4& fade, float now);
  static void FadeOut(engine::Vector4& fade, float now);

 protected:
  virtual void OnClearItemDatas() = 0;
  virtual void OnAddItemData(uint8_t key, engine::GameObject* prefab) = 0;
  virtual void OnBuildItemBatch(const ChunkData& chunk, const MapItemData& item, engine::Vector4& fade,
                                float now) = 0;
  virtual void OnClearBatch() = 0;
  virtual void OnDrawBatch() = 0;

  IInstancingItemManager* m_layer = nullptr;
  engine::Vector3 m_position;
  float m_scale = 1.0f;
  float m_maxScale = 3.4028235e38f;
  std::map<int32_t, std::unique_ptr<ChunkData>> m_chunks;
  std::map<int32_t, std::unique_ptr<ChunkData>> m_chunkPool;
  std::set<uint8_t> m_resources;
  bool m_dirty = false;
  bool m_enableFade = false;
  float m_fadeSpeed = 0.0f;
  float m_fadeTime = 0.0f;
  float m_lastCheckTime = 0.0f;
  std::vector<int32_t> m_keyForRemove;

  static int ID_TIME();
  static int ID_OFFSET();
  static int ID_FADE();

 private:
  ChunkData* DoAddChunk(int32_t id, int32_t x, int32_t z, const std::vector<MapItemData>* items);
  void CheckRemove();
  void RebuildBatches();

  long long m_rebuilds = 0;
};

}  // namespace Lumora::GameFramework
