// Object trees as JSON: what templates and scenes hold, and how a live tree
// is cloned. A node:
//   {"name": "Root", "active": true, "layer": 0, "tag": "Untagged", "id": 1,
//    "transform": {"type": "Transform", "id": 2, "localPosition": [0,0,0], ...},
//    "components": [{"type": "GameData", "id": 3, "enabled": true, ...fields}],
//    "children": [ ...nodes ]}
// Ids are only needed where a field refers to an object or component of the
// same tree ({"ref": id}).
#pragma once

#include "engine/Serializer.h"

namespace engine {

class GameObject;
class Transform;

// Builds the tree: every object and component is created first, then every
// field is read (so references resolve in any order), then the root takes its
// active flag, which runs Awake and OnEnable. Unknown component types are
// logged and left out. Returns null (and logs) when the root is not an object.
GameObject* InstantiateTree(const Json& root, Transform* parent, bool worldPositionStays = false);

// The JSON form of a live tree; references inside it become ids.
Json SerializeTree(GameObject* root);

// A copy of a live object tree, fields and internal references included;
// references to objects outside the tree stay as they are.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
// A copy of the object alone: its components and fields, none of its
// children (references to them stay references to the originals).
GameObject* InstantiateWithoutChildren(GameObject* original, Transform* parent = nullptr,
                                       bool worldPositionStays = false);

// A scene's JSON: {"roots": [nodes]}. Builds its roots into the scene being loaded.
void BuildSceneFromJson(const Json& scene);

}  // namespace engine
