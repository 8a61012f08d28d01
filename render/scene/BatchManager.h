// BatchManager: combines, per material and group, the meshes of the marked
// decoration objects (BatchMark) into world-space combined meshes of at most
// 65535 vertices each (a single larger source gets one of its own). Adds and
// removes of one frame are rebuilt together at the end of the frame, once per
// touched (material, group). The combined objects are children of the
// manager, reused by index and deactivated, never destroyed, when their
// bucket goes. One manager per scene; main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/render/MeshFilter.h"

class BatchManager : public engine::Behaviour {
 public:
  // The batching data of one (material, group).
  class Data {
   public:
    // Stores the object's filters (replacing an earlier list) and the material.
    void Add(int64_t id, std::vector<engine::Ref<engine::MeshFilter>> meshs, engine::Material* mat);
    // True when the id was present and is removed.
    bool Remove(int64_t id);
    // Rebuilds the pair's combined meshes under owner.
    void Refresh(int64_t key1, int key2, BatchManager& owner);

    // The combined objects made so far, in index order.
    const std::vector<engine::Ref<engine::MeshFilter>>& combined() const { return m_meshs; }
    int sourceObjectCount() const { return static_cast<int>(m_subMeshDic.size()); }

   private:
    std::vector<engine::Ref<engine::MeshFilter>> m_meshs;
    engine::Ref<engine::Material> m_mat;
    bool m_hasSubMeshes = false;  // an object was ever added
    // The contributing objects' filters by object identity, in the order the
    // objects came (a repeated add keeps its place).
    std::vector<std::pair<int64_t, std::vector<engine::Ref<engine::MeshFilter>>>> m_subMeshDic;
  };

  BatchManager() = default;
  std::string TypeName() const override { return "BatchManager"; }

  // The first manager created, until it is destroyed.
  static BatchManager* Instance() { return ms_instance.Get(); }

  void AddMesh(engine::Material* mat, int groupId, int64_t objId, std::vector<engine::Ref<engine::MeshFilter>> meshs);
  void RemoveMesh(engine::Material* mat, int groupId, int64_t objId);
  // Records the pair and, when no refresh is pending and the manager is
  // active and enabled, starts the end-of-frame refresh.
  void SetDirty(int64_t key1, int key2);

  // Inspection (tests, demo).
  Data* FindData(engine::Material* mat, int groupId) const;
  bool isChecking() const { return m_isChecking; }
  int refreshCount() const { return m_refreshCount; }
  int dirtyPairCount() const;

  // The state of a fresh process.
  static void ResetState() { ms_instance = nullptr; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Starts the pending refresh: it waits for the end of the frame, after the
  // cameras have rendered.
  void StartRefresh();
  engine::Routine RefreshAtEndOfFrame();
  void CancelRefresh();
  // The refresh: every dirty pair rebuilt once.
  void CheckRefresh();

  static inline engine::Ref<BatchManager> ms_instance;
  bool m_isChecking = false;
  engine::RoutineHandle m_refresh;
  int m_refreshCount = 0;
  std::map<int64_t, std::map<int, std::unique_ptr<Data>>> m_dataDic;
  std::map<int64_t, std::map<int, bool>> m_dirtyDic;
};
