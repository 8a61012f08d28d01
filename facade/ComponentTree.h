// The components of one type over an object tree, as the facade's speed and
// formatter entries walk it: the first T of each object, depth-first
// pre-order in child order, inactive objects included.
#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

template <typename T>
void ComponentsInTree(engine::Transform* root, std::vector<T*>& out) {
  if (!root) return;
  if (T* found = root->gameObject()->GetComponent<T>()) out.push_back(found);
  for (engine::Transform* child : root->Children()) ComponentsInTree(child, out);
}

template <typename T>
std::vector<T*> ComponentsInTree(engine::Transform* root) {
  std::vector<T*> out;
  ComponentsInTree(root, out);
  return out;
}

}  // namespace Lumora::GameFramework
