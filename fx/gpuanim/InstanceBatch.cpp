#include "fx/gpuanim/InstanceBatch.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

InstanceBatch::InstanceBatch(engine::Mesh* mesh, std::vector<engine::Ref<engine::Material>> materials,
                             engine::Renderer* renderer)
    : sharedMesh(mesh), sharedMaterials(std::move(materials)) {
  if (!renderer) return;
  castShadows = renderer->shadowCastingMode();
  receiveShadows = renderer->receiveShadows();
  lightProbeUsage = renderer->lightProbeUsage();
  if (engine::GameObject* go = renderer->gameObject()) layer = go->layer();
  AddToBatch(renderer->transform());
}

bool InstanceBatch::AddToBatch(engine::Transform* t) {
  if (count >= MAX_SIZE_PER_BATCH || !t) return false;
  count += 1;
  _transforms.emplace_back(t);
  _trans2index[t->InstanceId()] = count - 1;
  ++m_layoutVersion;
  return true;
}

int InstanceBatch::IndexOf(engine::Transform* t) const {
  if (!t) return -1;
  auto it = _trans2index.find(t->InstanceId());
  return it == _trans2index.end() ? -1 : it->second;
}

int InstanceBatch::SlotOf(engine::Transform* t) const {
  const int slot = IndexOf(t);
  if (slot < 0) {
    throw std::out_of_range(
        fmt::format("the transform {} is not in this instance batch", t ? t->gameObject()->Name() : "null"));
  }
  return slot;
}

void InstanceBatch::Remove(engine::Transform* t) {
  const int slot = SlotOf(t);
  RemoveFromBatchAt(slot);
}

template <typename T>
void InstanceBatch::MoveDown(PropertyArrays<T>& map, int from, int last) {
  for (auto& [id, values] : map) {
    std::move(values.begin() + from + 1, values.begin() + last + 1, values.begin() + from);
    values[static_cast<size_t>(last)] = T{};
  }
}

void InstanceBatch::RemoveFromBatchAt(int registerIdx) {
  if (registerIdx < 0 || registerIdx >= count) {
    throw std::out_of_range(fmt::format("slot {} is not in this instance batch of {}", registerIdx, count));
  }
  const int last = count - 1;
  for (auto it = _trans2index.begin(); it != _trans2index.end();) {
    if (it->second == registerIdx) {
      it = _trans2index.erase(it);
      continue;
    }
    if (it->second > registerIdx) --it->second;
    ++it;
  }
  _transforms.erase(_transforms.begin() + registerIdx);
  MoveDown(_floatPropertyArray, registerIdx, last);
  MoveDown(_vectorPropertyArray, registerIdx, last);
  MoveDown(_matirxPropertyArray, registerIdx, last);
  count -= 1;
  ++m_layoutVersion;
}

int InstanceBatch::DropLostInstances() {
  int dropped = 0;
  for (int i = count - 1; i >= 0; --i) {
    if (_transforms[static_cast<size_t>(i)].Get()) continue;
    RemoveFromBatchAt(i);
    ++dropped;
  }
  return dropped;
}

template <typename T>
void InstanceBatch::CachePropertyValue(PropertyArrays<T>& map, int arrayIndex, int id, const T& value) {
  auto it = std::find_if(map.begin(), map.end(), [id](const auto& entry) { return entry.first == id; });
  if (it == map.end()) {
    map.emplace_back(id, std::vector<T>(MAX_SIZE_PER_BATCH, T{}));
    it = map.end() - 1;
  }
  it->second[static_cast<size_t>(arrayIndex)] = value;
}

void InstanceBatch::SetFloatAt(int slot, int id, float value) {
  CachePropertyValue(_floatPropertyArray, slot, id, value);
}

void InstanceBatch::SetVectorAt(int slot, int id, const engine::Vector4& value) {
  CachePropertyValue(_vectorPropertyArray, slot, id, value);
}

void InstanceBatch::SetMatrixAt(int slot, int id, const engine::Matrix4x4& value) {
  CachePropertyValue(_matirxPropertyArray, slot, id, value);
}

void InstanceBatch::SetFloat(engine::Transform* t, int id, float value) {
  CachePropertyValue(_floatPropertyArray, SlotOf(t), id, value);
}

void InstanceBatch::SetVector(engine::Transform* t, int id, const engine::Vector4& value) {
  CachePropertyValue(_vectorPropertyArray, SlotOf(t), id, value);
}

void InstanceBatch::SetMatrix(engine::Transform* t, int id, const engine::Matrix4x4& value) {
  CachePropertyValue(_matirxPropertyArray, SlotOf(t), id, value);
}

namespace {

template <typename T>
const std::vector<T>* Find(const std::vector<std::pair<int, std::vector<T>>>& map, int id) {
  for (const auto& [key, values] : map) {
    if (key == id) return &values;
  }
  return nullptr;
}

}  // namespace

const std::vector<float>* InstanceBatch::FloatArray(int id) const { return Find(_floatPropertyArray, id); }
const std::vector<engine::Vector4>* InstanceBatch::VectorArray(int id) const {
  return Find(_vectorPropertyArray, id);
}
const std::vector<engine::Matrix4x4>* InstanceBatch::MatrixArray(int id) const {
  return Find(_matirxPropertyArray, id);
}

void InstanceBatch::UpdateMatrices() {
  m_lost = false;
  if (matrices.size() != static_cast<size_t>(count)) matrices.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    engine::Transform* t = _transforms[static_cast<size_t>(i)].Get();
    if (!t) {
      m_lost = true;
      matrices[static_cast<size_t>(i)] = engine::Matrix4x4::Identity();
      continue;
    }
    matrices[static_cast<size_t>(i)] = t->LocalToWorldMatrix();
  }
}

template <typename T, typename Setter>
void InstanceBatch::SetPropertyValue(const PropertyArrays<T>& map, Setter setter) {
  for (const auto& [id, values] : map) setter(id, values);
}

void InstanceBatch::UpdateBlockPropertys() {
  SetPropertyValue(_floatPropertyArray, [this](int id, const std::vector<float>& values) {
    propertyBlock.SetFloatArray(id, values.data(), values.size());
  });
  SetPropertyValue(_vectorPropertyArray, [this](int id, const std::vector<engine::Vector4>& values) {
    propertyBlock.SetVectorArray(id, values.data(), values.size());
  });
  SetPropertyValue(_matirxPropertyArray, [this](int id, const std::vector<engine::Matrix4x4>& values) {
    propertyBlock.SetMatrixArray(id, values.data(), values.size());
  });
}

void InstanceBatch::BacthSingleMaterial(int materialIdx) {
  if (materialIdx < 0 || materialIdx >= static_cast<int>(sharedMaterials.size()) || count == 0) return;
  engine::Graphics::DrawMeshInstanced(sharedMesh.Get(), submeshIndex, sharedMaterials[materialIdx].Get(),
                                      matrices.data(), count, &propertyBlock, castShadows, receiveShadows, layer,
                                      lightProbeUsage);
}

void InstanceBatch::Bacth() {
  if (count == 0) return;
  // Once per frame: every material draws the same instances and values.
  UpdateMatrices();
  if (m_lost) {
    DropLostInstances();
    if (count == 0) return;
    UpdateMatrices();
  }
  UpdateBlockPropertys();
  for (int k = 0; k < static_cast<int>(sharedMaterials.size()); ++k) BacthSingleMaterial(k);
}

}  // namespace Lumora::GameFramework
