// InstanceBatch: up to 1023 instances of one mesh and one material list,
// drawn with one instanced draw per material each frame. Per-instance shader
// values are cached in fixed arrays of 1023 per property (zero-filled when
// the property is first set, so instances that never set it draw 0) and
// handed to the draw in the property block.
//
// Slots follow the instances: removing one moves every later instance, and
// its cached values, down one slot. An instance whose transform is gone
// (its object destroyed without leaving the batch) is dropped at the next
// draw. The matrices and the block are refreshed once per draw and serve
// every material. Main thread.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Matrix4x4.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Lumora::GameFramework {

class InstanceBatch {
 public:
  static constexpr int MAX_SIZE_PER_BATCH = 1023;

  // Takes the renderer's shadow, light-probe and layer settings and adds its
  // transform as the first instance.
  InstanceBatch(engine::Mesh* mesh, std::vector<engine::Ref<engine::Material>> materials, engine::Renderer* renderer);

  engine::Ref<engine::Mesh> sharedMesh;
  std::vector<engine::Ref<engine::Material>> sharedMaterials;
  int submeshIndex = 0;
  int count = 0;
  std::vector<engine::Matrix4x4> matrices;
  engine::MaterialPropertyBlock propertyBlock;
  engine::ShadowCastingMode castShadows = engine::ShadowCastingMode::On;
  bool receiveShadows = true;
  // The first renderer's scene-object layer.
  int layer = 0;
  engine::LightProbeUsage lightProbeUsage = engine::LightProbeUsage::BlendProbes;

  // False when full.
  bool AddToBatch(engine::Transform* t);
  // Throws std::out_of_range for a transform that is not in the batch.
  void Remove(engine::Transform* t);
  void RemoveFromBatchAt(int registerIdx);

  // Cache the value in the instance's slot; std::out_of_range for a
  // transform that is not in the batch.
  void SetFloat(engine::Transform* t, int id, float value);
  void SetVector(engine::Transform* t, int id, const engine::Vector4& value);
  void SetMatrix(engine::Transform* t, int id, const engine::Matrix4x4& value);

  // The frame's draws: one per material.
  void Bacth();
  void BacthSingleMaterial(int materialIdx);
  void UpdateMatrices();
  void UpdateBlockPropertys();
  // Drops the instances whose transform is gone; returns how many.
  int DropLostInstances();

  // The same by slot (IndexOf), for writers that keep their slot while
  // layoutVersion stays the same.
  void SetFloatAt(int slot, int id, float value);
  void SetVectorAt(int slot, int id, const engine::Vector4& value);
  void SetMatrixAt(int slot, int id, const engine::Matrix4x4& value);
  // Changes whenever an instance joins or leaves (slots move).
  int layoutVersion() const { return m_layoutVersion; }

  int IndexOf(engine::Transform* t) const;
  const std::vector<engine::Ref<engine::Transform>>& transforms() const { return _transforms; }
  // The cached array of a property (null when no instance set it).
  const std::vector<float>* FloatArray(int id) const;
  const std::vector<engine::Vector4>* VectorArray(int id) const;
  const std::vector<engine::Matrix4x4>* MatrixArray(int id) const;

 private:
  template <typename T>
  using PropertyArrays = std::vector<std::pair<int, std::vector<T>>>;

  template <typename T>
  static void CachePropertyValue(PropertyArrays<T>& map, int arrayIndex, int id, const T& value);
  template <typename T, typename Setter>
  void SetPropertyValue(const PropertyArrays<T>& map, Setter setter);
  template <typename T>
  static void MoveDown(PropertyArrays<T>& map, int from, int last);
  int SlotOf(engine::Transform* t) const;

  std::vector<engine::Ref<engine::Transform>> _transforms;
  std::unordered_map<int64_t, int> _trans2index;  // by the transform's instance id
  PropertyArrays<float> _floatPropertyArray;
  PropertyArrays<engine::Vector4> _vectorPropertyArray;
  PropertyArrays<engine::Matrix4x4> _matirxPropertyArray;
  int m_layoutVersion = 0;
  bool m_lost = false;  // the last matrix refresh met a transform that is gone
};

}  // namespace Lumora::GameFramework
