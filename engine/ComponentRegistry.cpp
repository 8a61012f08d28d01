#include "engine/ComponentRegistry.h"

#include <vector>

namespace engine {
namespace {

struct Registry {
  // Entries stay where they are: Find hands out pointers to them.
  std::vector<std::unique_ptr<ComponentRegistry::TypeInfo>> types;
  std::unordered_map<std::string, size_t> byName;
  std::unordered_map<std::type_index, size_t> byType;
  Registry() {
    ComponentRegistry::TypeInfo transform;
    transform.name = "Transform";
    transform.type = typeid(Transform);
    transform.makeTransform = [] { return std::make_unique<Transform>(); };
    types.push_back(std::make_unique<ComponentRegistry::TypeInfo>(std::move(transform)));
    byName.emplace("Transform", 0);
    byType.emplace(typeid(Transform), 0);
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void ComponentRegistry::Add(TypeInfo info) {
  Registry& r = TheRegistry();
  // A later registration of the same name replaces the earlier one.
  if (auto it = r.byName.find(info.name); it != r.byName.end()) {
    r.byType.erase(r.types[it->second]->type);
    r.byType[info.type] = it->second;
    *r.types[it->second] = std::move(info);
    return;
  }
  const size_t index = r.types.size();
  r.byName.emplace(info.name, index);
  r.byType[info.type] = index;
  r.types.push_back(std::make_unique<ComponentRegistry::TypeInfo>(std::move(info)));
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::string_view name) {
  Registry& r = TheRegistry();
  auto it = r.byName.find(std::string(name));
  return it == r.byName.end() ? nullptr : r.types[it->second].get();
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(const std::type_index& type) {
  Registry& r = TheRegistry();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : r.types[it->second].get();
}

}  // namespace engine
