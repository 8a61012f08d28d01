// The child lookups the expert-city tools use, as the scripts' facade has
// them: a direct child by name, and a depth-first search that tests the
// object itself first and children in order. Null for a null parent.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace expert_city {

inline engine::GameObject* FindChildFromName(engine::GameObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  for (engine::Transform* child : parent->transform()->Children()) {
    if (child->gameObject() && child->gameObject()->Name() == name) return child->gameObject();
  }
  return nullptr;
}

inline engine::GameObject* FindChildByName(engine::GameObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  if (parent->Name() == name) return parent;
  for (engine::Transform* child : parent->transform()->Children()) {
    if (engine::GameObject* found = FindChildByName(child->gameObject(), name)) return found;
  }
  return nullptr;
}

}  // namespace expert_city
