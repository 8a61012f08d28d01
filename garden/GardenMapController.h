// The garden scene's controller and the scripts' facade of the garden: it
// owns the loaded configuration, sets up the item manager, the mask and the
// fog on its first frame (in that order), turns the server's tree bit array
// into the garden's trees, keeps the list of trees a walker can reach (not
// enclosed on four sides by trees) and forwards the cell, placement, fog and
// tree calls. Until the set-up has run, every call answers as an empty map
// and changes nothing.
//
// The tree words are column-major: with n = ceil(W / 32) words a column,
// cell (x, z) is bit z mod 32 of word x × n + z / 32.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

namespace engine {
class Texture2D;
}

namespace Lumora::GameFramework {

class AnimatorProxy;
class GardenConfig;
class GardenFog;
class GardenItemManager;
class GardenMask;

class GardenMapController : public engine::Behaviour {
 public:
  struct Config {
    engine::Ref<engine::Camera> MainCamera;     // orthographic
    engine::Ref<engine::Transform> CameraRoot;  // its local position is the point looked at
    engine::Ref<GardenItemManager> ItemManager;
    engine::Ref<GardenMask> Mask;
    engine::Ref<GardenFog> Fog;

    void Transfer(engine::Serializer& s);
  };

  // The controller of the loaded garden scene; null when none is.
  static inline GardenMapController* Instance = nullptr;

  GardenMapController();
  ~GardenMapController() override;
  std::string TypeName() const override { return "GardenMapController"; }
  void Transfer(engine::Serializer& s) override;

  // Disposes a loaded configuration, loads a new one, then sets up the item
  // manager, the mask and the fog. Keeps the reachable list and the tree count.
  void Init();
  void Dispose();
  GardenConfig* ItemConfig() const { return m_config.get(); }
  bool IsReady() const { return m_ready; }

  // The layout's tree words (every layout tree set).
  std::vector<uint32_t> BuildLayoutWords();
  void FillFullTree();
  // The layout's words changed by the server's (word index, bit mask) pairs.
  void FillFullTree(const std::vector<uint32_t>& treeData);
  void FillTrees(const std::vector<uint32_t>& words);
  void ResetGardenData() { Init(); }
  void SetAllClear();
  int32_t GetTreeTotal() const { return m_tree_num; }
  int32_t GetTreeCount() const;
  bool HasTree(int32_t x, int32_t z) const;
  bool IsTree(int32_t x, int32_t z) const;
  bool IsSceneHaveTree() const;
  bool IsSceneHaveTreeByLock(bool hasLockTree) const;
  // The live list.
  const std::vector<engine::Vector2Int>& GetUnSurroundTrees() const { return m_lstUnSurroundTrees; }
  void InitTreeSurround();
  void ResetTreeSurround(int32_t x, int32_t z);
  bool CellSurroundTree(int32_t x, int32_t z) const;
  bool IsSurroundAllTree(int32_t x, int32_t z) const { return CellSurroundTree(x, z); }
  bool IsLockTree(int32_t x, int32_t z) const;
  void LockTree(int32_t x, int32_t z, bool isLock);
  bool GetClosestTree(int32_t x, int32_t z, int32_t& ox, int32_t& oz) const;
  int32_t GetTreeLevel(int32_t x, int32_t z) const;
  bool GetTreePosition(int32_t x, int32_t z, float& ox, float& oz) const;
  bool GetTreeRandomOffsetPosition(int32_t x, int32_t z, float& dx, float& dz) const;
  void SetTreeState(int32_t x, int32_t z, int32_t state);
  void SetTreeShake(int32_t x, int32_t z, bool shake, AnimatorProxy* proxy);
  void SetTreeFall(int32_t x, int32_t z);
  void RefreshNoneFogTreeLoad();
  bool HasFog(int32_t x, int32_t z) const;
  // Lua area ids count from 1, the fog's keys from 0 (0 becomes 65535).
  void ClearAreaFog(uint16_t areaId);
  void ShowOrHideAreaFag(uint16_t areaId, bool isShow);
  int32_t GetMask(int32_t x, int32_t z) const;
  int32_t GetItemType(int32_t x, int32_t z) const;
  void SetItem(int32_t x, int32_t z, int32_t w, int32_t h, int32_t itemType);
  bool IsCanPut(int32_t x, int32_t z, int32_t w, int32_t h, int32_t maskType) const;
  void GetFilterGird(int32_t x, int32_t z, int32_t itemWidth, int32_t itemHeight, int32_t& ox, int32_t& oz) const;
  engine::Texture2D* GetMaskTexture() const;
  void SetVisibleMask(int32_t visibleMaskBit);
  void MoveItemSetGirdShow(const std::vector<int32_t>& ignoreGird, bool isShow, int32_t maskType);

  float Size() const { return m_size; }

  Config config;
  // Set whenever the reachable list may have changed; the nearest-tree
  // search clears it when it rebuilds from the list.
  bool m_changeUnSurroundTrees = false;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  GardenMask* ReadyMask() const;
  GardenItemManager* ReadyItems() const;
  GardenFog* ReadyFog() const;
  void SetTreeIsCanAddIntoUnSurroundTrees(int32_t x, int32_t z, bool needCheck);
  void IsCellInsertUnSurroundTree(int32_t x, int32_t z);
  bool IsListed(int32_t x, int32_t z) const;

  std::unique_ptr<GardenConfig> m_config;
  float m_size = 0.0f;
  int32_t m_tree_num = 0;
  std::vector<engine::Vector2Int> m_lstUnSurroundTrees;
  bool m_ready = false;
};

}  // namespace Lumora::GameFramework
