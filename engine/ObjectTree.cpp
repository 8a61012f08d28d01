/*
 * Builds object trees from JSON and writes live trees back to JSON; copying an object is a write
 * followed by a build. Building first creates all objects and components and binds their ids, then
 * transfers the fields, so a field can refer to something that comes later in the data. Writing
 * likewise hands out ids before it writes any node. A ReferenceTable carries the ids between the
 * two passes and lasts for one such operation.
 */
#include "engine/ObjectTree.h"

#include <fmt/format.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {
namespace {

// A component waiting for its fields. The node points into the caller's JSON, which must stay
// alive and unchanged until the second pass is over.
struct Pending {
  Component* component;
  const Json* node;
};

bool IsBehaviourEnabledKey(const Json& node) { return node.contains("enabled") && node["enabled"].is_boolean(); }

// Data of the wrong kind reads as absent; templates come from content files.
std::string TextOr(const Json& node, const char* key, std::string fallback) {
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool FlagOr(const Json& node, const char* key, bool fallback) {
  auto it = node.find(key);
  return it != node.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Pass 1: objects and components, no fields yet. The caller keeps the root
// inactive so nothing awakes before every field is in place.
GameObject* CreateNode(const Json& node, Transform* parent, bool activeSelf, ReferenceTable& refs,
                       std::vector<Pending>& pending) {
  // Settled before the object exists because GameObject::Create takes the transform over. An
  // unknown type, or one registered without makeTransform, is logged and becomes a plain
  // Transform, which is still given the node's fields in the second pass.
  std::unique_ptr<Transform> transform;
  const Json* transformNode = nullptr;
  if (auto it = node.find("transform"); it != node.end() && it->is_object()) {
    transformNode = &*it;
    const std::string type = TextOr(*it, "type", "Transform");
    const ComponentRegistry::TypeInfo* info = ComponentRegistry::Find(type);
    if (info && info->makeTransform) {
      transform = info->makeTransform();
    } else {
      Debug::LogError(fmt::format("object '{}': unknown transform type '{}'", TextOr(node, "name", ""), type));
    }
  }
  if (!transform) transform = std::make_unique<Transform>();
  GameObject* go = GameObject::Create(TextOr(node, "name", "GameObject"), parent, std::move(transform),
                                      activeSelf);
  if (auto it = node.find("layer"); it != node.end() && it->is_number_integer()) go->SetLayer(it->get<int>());
  if (auto it = node.find("tag"); it != node.end() && it->is_string()) go->SetTag(it->get<std::string>());
  if (auto it = node.find("id"); it != node.end() && it->is_number_integer()) refs.Bind(it->get<int>(), go);
  if (transformNode) {
    if (auto it = transformNode->find("id"); it != transformNode->end() && it->is_number_integer()) {
      refs.Bind(it->get<int>(), go->transform());
    }
    // Queued ahead of the object's other components, and parents ahead of children, so the second
    // pass fills transforms from the root down.
    pending.push_back({go->transform(), transformNode});
  }
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const Json& c : *it) {
      if (!c.is_object()) continue;
      const std::string type = TextOr(c, "type", "");
      const ComponentRegistry::TypeInfo* info = ComponentRegistry::Find(type);
      if (!info || !info->add) {
        Debug::LogError(fmt::format("object '{}': unknown component type '{}'", go->Name(), type));
        // Only this component is dropped: its id is never bound and the rest of the object is
        // still built.
        continue;
      }
      Component* component = info->add(*go);
      if (auto id = c.find("id"); id != c.end() && id->is_number_integer()) refs.Bind(id->get<int>(), component);
      pending.push_back({component, &c});
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const Json& child : *it) {
      if (!child.is_object()) continue;
      // Children take their own active flag at once; the inactive root above them is what holds
      // them back.
      CreateNode(child, go->transform(), FlagOr(child, "active", true), refs, pending);
    }
  }
  return go;
}

void WriteNode(GameObject* go, ReferenceTable& refs, Json& out, bool withChildren = true);

// Visits the object, its components and then its children, before any field is written. Objects
// being destroyed are visited too, though WriteNode leaves them out.
void AssignIds(GameObject* go, ReferenceTable& refs, bool withChildren = true) {
  refs.IdOf(go);
  for (const auto& c : go->Components()) refs.IdOf(c.get());
  if (!withChildren) return;
  for (Transform* child : go->transform()->Children()) AssignIds(child->gameObject(), refs);
}

// Looks up the object's most derived type, not the static Component type. Null means that type is
// not registered.
const char* RegisteredName(const Component& c) {
  const ComponentRegistry::TypeInfo* info = ComponentRegistry::Find(std::type_index(typeid(c)));
  return info ? info->name.c_str() : nullptr;
}

void WriteNode(GameObject* go, ReferenceTable& refs, Json& out, bool withChildren) {
  out = Json::object();
  out["name"] = go->Name();
  out["active"] = go->activeSelf();
  out["layer"] = go->layer();
  out["tag"] = go->tag();
  out["id"] = refs.IdOf(go);
  Json components = Json::array();
  for (const auto& c : go->Components()) {
    if (c->IsDestroying()) continue;
    const char* type = RegisteredName(*c);
    if (!type) {
      Debug::LogError(fmt::format("object '{}': component {} is not registered and is not copied", go->Name(),
                                  c->TypeName()));
      continue;
    }
    Json node = Json::object();
    node["type"] = type;
    node["id"] = refs.IdOf(c.get());
    // Stored beside the transferred fields; InstantiateTree reads it back separately, after
    // Transfer.
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) node["enabled"] = b->enabled();
    Serializer s(Serializer::Mode::Write, node, refs);
    c->Transfer(s);
    // The transform is one of the components, but CreateNode expects it under its own key, since
    // it is needed to create the object.
    if (c.get() == go->transform()) {
      out["transform"] = std::move(node);
    } else {
      components.push_back(std::move(node));
    }
  }
  out["components"] = std::move(components);
  Json children = Json::array();
  for (Transform* child : go->transform()->Children()) {
    // A copy without children still gets a "children" array, an empty one.
    if (!withChildren) break;
    if (child->gameObject()->IsDestroying()) continue;
    Json node;
    WriteNode(child->gameObject(), refs, node);
    children.push_back(std::move(node));
  }
  out["children"] = std::move(children);
}

}  // namespace

GameObject* InstantiateTree(const Json& root, Transform* parent, bool worldPositionStays) {
  if (!root.is_object()) {
    Debug::LogError("object tree: the root is not an object");
    return nullptr;
  }
  ReferenceTable refs;
  std::vector<Pending> pending;
  GameObject* go = CreateNode(root, parent, false, refs, pending);
  for (const Pending& p : pending) {
    Json& node = const_cast<Json&>(*p.node);  // read mode never writes
    Serializer s(Serializer::Mode::Read, node, refs);
    p.component->Transfer(s);
    // Without a boolean "enabled" the behaviour keeps the state it has after Transfer.
    if (auto* b = dynamic_cast<Behaviour*>(p.component); b && IsBehaviourEnabledKey(node)) {
      b->SetEnabled(node["enabled"].get<bool>());
    }
  }
  if (parent && worldPositionStays) {
    // The tree's local values were authored as world values.
    Transform* t = go->transform();
    // Under an unrotated, unscaled parent at x = 10, an authored x of 3 ends at world 3, so local
    // -7. Scale is not adjusted.
    const Vector3 p = t->LocalPosition();
    const Quaternion q = t->LocalRotation();
    t->SetPosition(p);
    t->SetRotation(q);
  }
  // CreateNode was given false for the root whatever the data says, so its flag is applied here,
  // once the fields and the pose are set. A missing flag counts as true.
  go->SetActive(FlagOr(root, "active", true));
  return go;
}

// The root must not be null; AssignIds uses it straight away.
Json SerializeTree(GameObject* root) {
  ReferenceTable refs;
  AssignIds(root, refs);
  Json out;
  WriteNode(root, refs, out);
  return out;
}

namespace {

GameObject* Copy(GameObject* original, Transform* parent, bool worldPositionStays, bool withChildren) {
  if (!original) return nullptr;
  ReferenceTable refs;
  AssignIds(original, refs, withChildren);
  Json tree;
  WriteNode(original, refs, tree, withChildren);
  const Vector3 worldPos = original->transform()->Position();
  const Quaternion worldRot = original->transform()->Rotation();
  // Passes false because the written values are local to the original's parent, not world values.
  // With the original at local x = 3 under a parent at 10 and a new parent at 4, the copy lands at
  // world 7, or at 13 when the world pose is put back below.
  GameObject* copy = InstantiateTree(tree, parent, false);
  if (copy && worldPositionStays) copy->transform()->SetPositionAndRotation(worldPos, worldRot);
  return copy;
}

}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
  return Copy(original, parent, worldPositionStays, true);
}

GameObject* InstantiateWithoutChildren(GameObject* original, Transform* parent, bool worldPositionStays) {
  return Copy(original, parent, worldPositionStays, false);
}

void BuildSceneFromJson(const Json& scene) {
  auto it = scene.find("roots");
  if (it == scene.end() || !it->is_array()) {
    Debug::LogError("scene data has no \"roots\" list");
    return;
  }
  // A root that is not an object is logged and skipped, and the others are still built. Each root
  // has its own ReferenceTable, so ids are matched within one root.
  for (const Json& root : *it) InstantiateTree(root, nullptr);
}

}  // namespace engine
