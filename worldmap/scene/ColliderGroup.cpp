#include "worldmap/scene/ColliderGroup.h"

#include "core/Debuger.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Object.h"
#include "engine/Serializer.h"
#include "engine/render/MeshFilter.h"

namespace Lumora::GameFramework {

void ColliderGroup::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("Targets", Targets);
  s.Field("Colliders", Colliders);
}

void ColliderGroup::Refresh() {
  for (const auto& collider : Colliders) {
    if (engine::MeshCollider* c = collider.Get()) engine::Object::DestroyImmediate(c->gameObject());
  }
  Colliders.clear();
  int layer = engine::LayerMask::NameToLayer(kGroundLayerName);
  if (layer < 0) {
    Debuger::LogError("ColliderGroup: no layer named EditorGround; the colliders stay on the default layer");
    layer = 0;
  }
  for (const auto& target : Targets) {
    if (const engine::Transform* t = target.Get()) Visit(*t, layer);
  }
}

void ColliderGroup::Visit(const engine::Transform& parent, int layer) {
  for (int i = 0; i < parent.ChildCount(); ++i) {
    const engine::Transform* child = parent.GetChild(i);
    if (!child) continue;
    if (const auto* filter = child->gameObject()->GetComponent<engine::MeshFilter>()) {
      engine::GameObject* mirror = engine::GameObject::Create(child->gameObject()->Name());
      engine::Transform* m = mirror->transform();
      m->SetParent(transform(), false);
      m->SetLocalPosition(child->Position());
      m->SetLocalRotation(child->Rotation());
      m->SetLocalScale(child->LossyScale());
      mirror->SetLayer(layer);
      auto* collider = mirror->AddComponent<engine::MeshCollider>();
      collider->SetSharedMesh(filter->sharedMesh());
      Colliders.emplace_back(collider);
    }
    // An inactive child has its own collider, but what lies under it is not visited.
    if (child->gameObject()->activeSelf()) Visit(*child, layer);
  }
}

}  // namespace Lumora::GameFramework
