// BatchMark: hands a decoration object's meshes to the scene's BatchManager
// under its material and group, and switches the object's own renderers off.
// The object is in its batch exactly while the mark is enabled on an active
// object, has a material, shows no replacement material and the instancing
// exemption does not apply (m_isCheckGPUInstancing on a device that draws
// instanced: the mark then does nothing at all). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"

class BatchMark : public engine::Behaviour {
 public:
  BatchMark() = default;
  std::string TypeName() const override { return "BatchMark"; }
  void Transfer(engine::Serializer& s) override;

  // Leaves the old group (when enabled), then joins the new one.
  void SetGroupId(int groupId);
  // Leaves the batch and stays disabled: the object shows nothing.
  void ClearGroupId();
  // The own renderers show mat; with hideOri the object also leaves its batch.
  void ReplaceMaterial(engine::Material* mat, bool hideOri);
  // The own renderers get the original material back and go off; with
  // showOri the object joins its batch again.
  void ReductionMaterial(bool showOri);
  // Collects the lists again from the own transform.
  void InitData();
  // Once: the own renderers go off.
  void InitRenders();
  // The batchable meshes under tr, depth first: a node whose name holds
  // "shadow" (case-sensitive) is skipped but its children are visited; a
  // child with a mark of its own is left to that mark; a filter counts only
  // when its mesh is readable.
  static void GetExportItem(engine::Transform* tr, std::vector<engine::Ref<engine::MeshFilter>>& meshs,
                            std::vector<engine::Ref<engine::MeshRenderer>>& renders);

  int groupId() const { return m_groupId; }
  engine::Material* material() const { return m_mat.Get(); }
  const std::vector<engine::Ref<engine::MeshFilter>>& meshs() const { return m_meshs; }
  const std::vector<engine::Ref<engine::MeshRenderer>>& renders() const { return m_renders; }

  bool m_isCheckGPUInstancing = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Exempt() const;
  void JoinBatch();
  void LeaveBatch();
  static void Collect(engine::Transform* tr, bool isRoot, std::vector<engine::Ref<engine::MeshFilter>>& meshs,
                      std::vector<engine::Ref<engine::MeshRenderer>>& renders);

  std::vector<engine::Ref<engine::MeshFilter>> m_meshs;
  std::vector<engine::Ref<engine::MeshRenderer>> m_renders;
  engine::Ref<engine::Material> m_mat;
  int m_groupId = 0;
  bool m_isInit = false;
  bool m_isHide = false;
};
