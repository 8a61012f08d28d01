// InstancingBatch<T>: the instances of one mesh and material, drawn in blocks
// of at most 500 (T, an InstancingData type). A rebuild turns the objects into
// blocks; it runs only when the batch is dirty (an object was added or
// removed), and a dynamic batch with objects stays dirty, so it rebuilds every
// late frame. Blocks come from a pool (taking one runs its Init, giving it
// back its Clear). Main thread only.
#pragma once

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/ConfigData.h"
#include "core/ObjectPool.h"
#include "engine/Time.h"
#include "render/quality/IInstancingBatch.h"
#include "render/quality/InstancingData.h"

namespace Lumora::GameFramework {

template <typename T>
class InstancingBatch : public IInstancingBatch {
  static_assert(std::is_base_of_v<InstancingData, T>, "blocks are InstancingData");

 public:
  InstancingBatch() : m_pool([](T& block) { block.Init(); }, [](T& block) { block.Clear(); }) {}
  ~InstancingBatch() override { Clear(); }

  void Init(engine::Mesh* mesh, engine::Material* material, bool isDynamic) override {
    m_mesh = mesh;
    m_material = material;
    m_isDynamic = isDynamic;
    m_block = std::make_unique<engine::MaterialPropertyBlock>();
    m_lastTime = engine::Time::RealtimeSinceStartup();
  }

  void Dispose() override {
    Clear();
    m_pool.Clear([](T& block) { block.Dispose(); }, false);
  }

  // Once per object; marks the batch dirty either way.
  void AddObject(InstancingObject* item) override {
    if (item && !m_index_of.contains(item)) {
      m_index_of.emplace(item, m_objects.size());
      m_objects.push_back(item);
    }
    m_dirty = true;
  }
  // Marks the batch dirty, also for an object it does not hold.
  void RemoveObject(InstancingObject* item) override {
    if (auto it = m_index_of.find(item); it != m_index_of.end()) {
      const size_t index = it->second;
      m_index_of.erase(it);
      if (index + 1 != m_objects.size()) {
        m_objects[index] = m_objects.back();
        m_index_of[m_objects[index]] = index;
      }
      m_objects.pop_back();
    }
    m_dirty = true;
  }

  void Draw() override {
    PreDrawItems();
    UpdateData();
    DrawItems();
  }

  void SetRenderLayer(int layer) override { m_renderLayer = layer; }
  int RenderLayer() const { return m_renderLayer; }

  bool IsCanRemove() const override {
    return m_objects.empty() &&
           engine::Time::RealtimeSinceStartup() - m_lastTime > static_cast<float>(ConfigData::Instance().AssetCacheTime);
  }

  // The rebuild: nothing unless dirty.
  void UpdateData() {
    if (!m_dirty) return;
    const size_t n = m_objects.size();
    m_dirty = n > 0 && m_isDynamic;
    m_lastTime = engine::Time::RealtimeSinceStartup();
    Clear();
    if (n == 0) return;
    for (InstancingObject* object : m_objects) {
      if (!m_current || m_index == InstancingData::kMaxCount) {
        m_current = m_pool.Get();
        m_datas.push_back(m_current);
        m_index = 0;
      }
      object->UpdateData();
      m_current->FillItem(m_index, *object);
      ++m_index;
    }
  }

  // Inspection (tests, benchmarks).
  int objectCount() const { return static_cast<int>(m_objects.size()); }
  const std::vector<T*>& blocks() const { return m_datas; }
  int lastBlockCount() const { return m_index; }
  bool isDirty() const { return m_dirty; }
  engine::MaterialPropertyBlock* propertyBlock() const { return m_block.get(); }

 private:
  void Clear() {
    m_index = 0;
    m_current = nullptr;
    for (T* block : m_datas) m_pool.Release(block);
    m_datas.clear();
  }

  void PreDrawItems() {
    for (size_t i = 0; i < m_datas.size(); ++i) {
      const int count = i + 1 == m_datas.size() ? m_index : InstancingData::kMaxCount;
      m_datas[i]->PreDraw(m_mesh.Get(), m_material.Get(), m_block.get(), count, m_renderLayer);
    }
  }

  void DrawItems() {
    for (size_t i = 0; i < m_datas.size(); ++i) {
      const int count = i + 1 == m_datas.size() ? m_index : InstancingData::kMaxCount;
      m_datas[i]->Draw(m_mesh.Get(), m_material.Get(), m_block.get(), count, m_renderLayer);
    }
  }

  engine::Ref<engine::Material> m_material;
  engine::Ref<engine::Mesh> m_mesh;
  std::unique_ptr<engine::MaterialPropertyBlock> m_block = std::make_unique<engine::MaterialPropertyBlock>();
  int m_index = 0;
  T* m_current = nullptr;
  // The registered objects in the order they came (a removal moves the last
  // one into the gap), and where each sits.
  std::vector<InstancingObject*> m_objects;
  std::unordered_map<InstancingObject*, size_t> m_index_of;
  std::vector<T*> m_datas;
  ObjectPool<T> m_pool;
  bool m_dirty = false;
  bool m_isDynamic = false;
  float m_lastTime = 0.0f;
  int m_renderLayer = 0;
};

}  // namespace Lumora::GameFramework
