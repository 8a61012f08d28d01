#include "ui/UIHierarchy.h"

#include "engine/Serializer.h"

namespace Lumora::GameFramework {

namespace {

// The serializer resolves references only for fields of the node it works
// on, so the lists' references travel through temporary parallel arrays.
constexpr const char* kTempItems = "__items";
constexpr const char* kTempParents = "__parents";

// The list stored under `key`, or null when there is none.
const engine::Json* StoredList(const engine::Json& node, const char* key) {
  auto it = node.find(key);
  return it != node.end() && it->is_array() ? &*it : nullptr;
}

void TransferItems(engine::Serializer& s, const char* key, std::vector<UIHierarchy::ItemInfo>& list) {
  engine::Json& node = s.Node();
  std::vector<engine::Ref<engine::Object>> items;
  if (s.IsWriting()) {
    for (const auto& info : list) items.push_back(info.item);
    s.Field(kTempItems, items);
    engine::Json array = engine::Json::array();
    for (size_t i = 0; i < list.size(); ++i) {
      array.push_back({{"name", list[i].name}, {"item", node[kTempItems][i]}, {"exportAsList", list[i].exportAsList}});
    }
    node.erase(kTempItems);
    node[key] = std::move(array);
    return;
  }
  const engine::Json* stored = StoredList(node, key);
  if (!stored) return;
  engine::Json refs = engine::Json::array();
  for (const auto& entry : *stored) refs.push_back(entry.is_object() && entry.contains("item") ? entry["item"] : nullptr);
  node[kTempItems] = std::move(refs);
  s.Field(kTempItems, items);
  node.erase(kTempItems);
  std::vector<UIHierarchy::ItemInfo> out;
  size_t i = 0;
  for (const auto& entry : node[key]) {
    UIHierarchy::ItemInfo info;
    if (entry.is_object()) {
      if (auto n = entry.find("name"); n != entry.end() && n->is_string()) info.name = n->get<std::string>();
      if (auto e = entry.find("exportAsList"); e != entry.end() && e->is_number_integer())
        info.exportAsList = e->get<int32_t>();
    }
    if (i < items.size()) info.item = items[i];
    ++i;
    out.push_back(std::move(info));
  }
  list = std::move(out);
}

void TransferEffects(engine::Serializer& s, std::vector<UIHierarchy::EffectItemInfo>& list) {
  engine::Json& node = s.Node();
  std::vector<engine::Ref<engine::Object>> items;
  std::vector<engine::Ref<engine::Object>> parents;
  if (s.IsWriting()) {
    for (const auto& info : list) {
      items.push_back(info.item);
      parents.push_back(info.parent);
    }
    s.Field(kTempItems, items);
    s.Field(kTempParents, parents);
    engine::Json array = engine::Json::array();
    for (size_t i = 0; i < list.size(); ++i) {
      array.push_back({{"name", list[i].name}, {"item", node[kTempItems][i]}, {"parent", node[kTempParents][i]}});
    }
    node.erase(kTempItems);
    node.erase(kTempParents);
    node["effects"] = std::move(array);
    return;
  }
  const engine::Json* stored = StoredList(node, "effects");
  if (!stored) return;
  engine::Json itemRefs = engine::Json::array();
  engine::Json parentRefs = engine::Json::array();
  for (const auto& entry : *stored) {
    const bool object = entry.is_object();
    itemRefs.push_back(object && entry.contains("item") ? entry["item"] : nullptr);
    parentRefs.push_back(object && entry.contains("parent") ? entry["parent"] : nullptr);
  }
  node[kTempItems] = std::move(itemRefs);
  node[kTempParents] = std::move(parentRefs);
  s.Field(kTempItems, items);
  s.Field(kTempParents, parents);
  node.erase(kTempItems);
  node.erase(kTempParents);
  std::vector<UIHierarchy::EffectItemInfo> out;
  size_t i = 0;
  for (const auto& entry : node["effects"]) {
    UIHierarchy::EffectItemInfo info;
    if (entry.is_object()) {
      if (auto n = entry.find("name"); n != entry.end() && n->is_string()) info.name = n->get<std::string>();
    }
    if (i < items.size()) info.item = items[i];
    if (i < parents.size()) info.parent = parents[i];
    ++i;
    out.push_back(std::move(info));
  }
  list = std::move(out);
}

}  // namespace

void UIHierarchy::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("exportAsList", exportAsList);
  TransferItems(s, "widgets", widgets);
  TransferEffects(s, effects);
  TransferItems(s, "externals", externals);
}

void UIHierarchy::SetWidgets(const std::vector<ItemInfo>& data) {
  if (data.empty()) return;
  widgets.assign(data.begin(), data.end());
}

void UIHierarchy::SetEffects(const std::vector<EffectItemInfo>& data) {
  if (data.empty()) return;
  effects.assign(data.begin(), data.end());
}

}  // namespace Lumora::GameFramework
