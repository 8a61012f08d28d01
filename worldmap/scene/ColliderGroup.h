// An authoring aid: ground colliders mirrored from the meshes under its
// targets, on the "EditorGround" layer, for the placement ray of
// MapItemObject.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Physics.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

class ColliderGroup : public engine::Behaviour {
 public:
  static constexpr const char* kGroundLayerName = "EditorGround";

  std::string TypeName() const override { return "ColliderGroup"; }
  void Transfer(engine::Serializer& s) override;

  // Destroys the colliders built so far and builds them again.
  void Refresh();

  std::vector<engine::Ref<engine::Transform>> Targets;
  std::vector<engine::Ref<engine::MeshCollider>> Colliders;

 private:
  void Visit(const engine::Transform& parent, int layer);
};

}  // namespace Lumora::GameFramework
