// The garden's item and tree streaming: turns the point the camera looks at
// into the visible chunks, loads a chunk's records on first need, places
// item and tree objects (one reference-counted object a cell, whatever the
// key), draws water instanced when the device can (fixed at Init) or as
// scaled objects, and keeps the trees' state records, which outlive their
// objects: a tree shown again shows its stage, form and status again.
//
// Chunks that enter the view are shown at once; those that left it are
// hidden on the first late frame without a change. Trees whose cell lies
// under fog wait until CheckLoadCacheFogTrees finds it clear. Felled trees
// are removed by the tick of every tenth frame once their fall clip ended;
// their records stay dead for the manager's life. "Now" is scaled game time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Vector.h"
#include "garden/GardenDefine.h"
#include "garden/GardenItemData.h"
#include "garden/GardenItemObject.h"
#include "garden/GardenItemTree.h"
#include "worldmap/core/IInstancingItemManager.h"
#include "worldmap/core/MapChunkCache.h"
#include "worldmap/core/MapInstancingBase.h"
#include "worldmap/core/MapItemData.h"
#include "worldmap/core/MapRefreshArea.h"

namespace engine {
class BinaryReader;
}

namespace Lumora::GameFramework {

class AnimatorProxy;
class GardenConfig;
class GardenItemChunk;
class GardenMask;

class GardenItemManager : public engine::Behaviour, public IInstancingItemManager {
 public:
  enum RemoveTreeFlag : int32_t {
    RemoveTreeFlag_GardenItemTree = 2,  // drop the tree's object
    RemoveTreeFlag_TreeStatusInfo = 4,  // mark the tree's record dead
  };

  class GardenTreeStatusInfo {
   public:
    int32_t TreeId = 0;
    // The proxy a shake follows (null otherwise); a weak handle.
    engine::Ref<AnimatorProxy> OwnerData;
    bool ResLoadComplete = false;
    bool IsTreeDead = false;
    GardenTreeOperation Operation = GardenTreeOperation::GardenTreeOperation_ChangeAnimation;
    GardenTreeOperation LastOperation = GardenTreeOperation::GardenTreeOperation_ChangeAnimation;
    GardenTreeAnimatorClipStatus TreeAnimatorStatus = GardenTreeAnimatorClipStatus::GardenTreeAnimatorClipStatus_Idl;
    int32_t StageData = 0;
    float BeginStatusTime = 0.0f;
    float EndStatusTime = 0.0f;
    bool UseModel = false;

    GardenItemTree* ItemTree() const { return m_itemTree; }
    void AddItemTree(GardenItemTree* tree) { m_itemTree = tree; }
    void DisposeItemTree() { m_itemTree = nullptr; }
    // Keeps the stage, the form, death and the last operation.
    void ResetStatus();

   private:
    GardenItemTree* m_itemTree = nullptr;
  };

  class FogLoadTreeItemInfo {
   public:
    int32_t key = 0;
    int32_t x = 0;
    int32_t z = 0;
    float dx = 0.0f;
    float dz = 0.0f;
    float sx = 1.0f;
    float sz = 1.0f;
  };

  GardenItemManager();
  ~GardenItemManager() override;
  std::string TypeName() const override { return "GardenItemManager"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::Material> WaterMaterial;
  bool EnableInstancing = true;

  // A second set-up keeps the placed objects; the chunks shown afterwards share them.
  void Init(GardenConfig& config);
  // Drawers, the configuration (disposed), the chunk cache, the objects; then the tree reset.
  void Dispose();
  engine::BinaryReader* ChunkReader();

  void Refresh(const engine::Vector3& position);

  // Trees.
  void RefreshTrees();
  void CheckLoadCacheFogTrees();
  void ChangeTreeRes(int32_t x, int32_t z, int32_t state);
  void SetTreeShake(int32_t x, int32_t z, bool shake, AnimatorProxy* proxy);
  void SetTreeFall(int32_t x, int32_t z);
  void LockTree(int32_t x, int32_t z);
  void RemoveTree(const engine::Vector2Int& cell);
  void RemoveTree(int32_t x, int32_t z);
  int32_t GetTreeLevel(int32_t x, int32_t z);
  bool GetTreePosition(int32_t x, int32_t z, float& ox, float& oz);
  bool GetTreeRandomOffsetPosition(int32_t x, int32_t z, float& dx, float& dz);
  void ChangeTreeStatus(int32_t treeId, GardenTreeOperation operation, GardenTreeAnimatorClipStatus treeStatus,
                        AnimatorProxy* ownerData, int32_t state, bool useModel);
  void ExecuteStatus(GardenTreeStatusInfo& record);
  void RemoveTreeItemOrStatusByFlag(int32_t treeId, int32_t flags);
  // Shaking trees back to idle.
  void Reset();

  // IInstancingItemManager.
  bool EnableFade() const override { return false; }
  float FadeSpeed() const override { return 0.0f; }
  engine::GameObject* LoadItem(uint8_t key) override;
  void UnloadItem(uint8_t key) override;
  engine::Mesh* LoadWaterMesh() override;
  void UnloadWaterMesh() override;
  MapTerrainType GetTerrainType(int32_t, int32_t) override { return static_cast<MapTerrainType>(0); }
  engine::Material* GetWaterMaterial(MapTerrainType) override { return WaterMaterial.Get(); }
  bool IsGridVisible(float, float) override { return true; }

  // Chunks and records.
  void OnAddItemChunk(GardenItemChunk* chunk);
  void OnRemoveItemChunk(GardenItemChunk* chunk);
  void AddItems(const std::vector<GardenItemData>& records, int32_t ox, int32_t oz);
  void RemoveItems(const std::vector<GardenItemData>& records, int32_t ox, int32_t oz);
  void AddTrees(const std::vector<GardenItemData>& records, int32_t ox, int32_t oz);
  void RemoveTrees(const std::vector<GardenItemData>& records, int32_t ox, int32_t oz);
  void AddWaters(int32_t id, const std::vector<MapItemData>& records, int32_t ox, int32_t oz);
  void RemoveWaters(int32_t id, const std::vector<MapItemData>& records, int32_t ox, int32_t oz);
  void AddItem(int32_t key, int32_t x, int32_t z, float dx, float dz, float sx, float sz);
  void RemoveItem(int32_t x, int32_t z);
  MapInstancingBase* GetInstancing(MapItemType itemType, bool create);
  bool FindChunk(int32_t cx, int32_t cz, int32_t& id, GardenItemChunk*& chunk);
  bool FindChunk(int32_t id, GardenItemChunk*& chunk);
  bool FindChunkInPosition(int32_t x, int32_t z, GardenItemChunk*& chunk);

  // What tests and benchmarks look at.
  bool UseInstancing() const { return m_useInstancing; }
  const std::unordered_map<int32_t, std::unique_ptr<GardenItemObject>>& Items() const { return m_items; }
  GardenItemObject* ItemAt(int32_t cellId) const;
  GardenTreeStatusInfo* TreeStatus(int32_t treeId) const;
  size_t TreeStatusCount() const { return m_dictTreeStatus.size(); }
  const std::vector<int32_t>& ExpiredTrees() const { return m_lstExpiredTimeTree; }
  bool IsWaitingForFog(int32_t cellId) const { return m_cacheFogLoadTreeItem.contains(cellId); }
  const MapRefreshArea& Area() const { return m_area; }
  MapChunkCache<GardenItemChunk*>* ChunkCache() const { return m_itemChunkCache.get(); }
  int32_t MapWidth() const;
  // The expiry scan of every tenth frame.
  void TickExpiredTrees();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  int32_t CellId(int32_t x, int32_t z) const;
  int32_t WrappedCellId(int32_t x, int32_t z) const;
  void AddItemTree(int32_t key, int32_t x, int32_t z, float dx, float dz, float sx, float sz);
  void CreateTreeRes(int32_t id, int32_t key, int32_t x, int32_t z, float dx, float dz, float sx, float sz);
  void OnTreeArrived(int32_t id, GardenItemTree* tree, const std::string& basePath);
  void OnTreeResChanged(int32_t id, GardenTreeOperation last);
  // Takes the object out of m_items; a record holding it lets go first.
  void DropItem(int32_t cellId);
  void DisposeDrawers();
  std::string WaterMeshPath() const;

  GardenConfig* m_config = nullptr;
  std::unique_ptr<MapChunkCache<GardenItemChunk*>> m_itemChunkCache;
  engine::Ref<GardenMask> m_mask;
  bool m_useInstancing = false;
  MapRefreshArea m_area;
  std::unordered_map<int32_t, std::unique_ptr<GardenItemObject>> m_items;
  // Disposed objects, freed at the next frame: one may be removed from
  // inside its own arrival callback.
  std::vector<std::unique_ptr<GardenItemObject>> m_disposed;
  std::map<MapItemType, std::unique_ptr<MapInstancingBase>> m_instancing;
  std::unordered_map<int32_t, std::unique_ptr<GardenTreeStatusInfo>> m_dictTreeStatus;
  std::vector<int32_t> m_lstExpiredTimeTree;
  std::unordered_map<int32_t, FogLoadTreeItemInfo> m_cacheFogLoadTreeItem;
  // The drawers' templates: inactive copies and their paths, kept until
  // UnloadItem (which may come after the configuration is gone).
  struct Prototype {
    engine::Ref<engine::GameObject> copy;
    std::string path;
  };
  std::unordered_map<uint8_t, Prototype> m_prototypes;
};

}  // namespace Lumora::GameFramework
