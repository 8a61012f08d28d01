#include "assets/ResourceRef.h"

#include "assets/ResourceModule.h"
#include "core/RegisteredModule.h"
#include "engine/GameObject.h"

namespace Lumora::GameFramework {

ResourceRef* ResourceRef::Of(const engine::GameObject* go) {
  if (!go) return nullptr;
  for (const auto& component : go->Components()) {
    if (auto* marker = dynamic_cast<ResourceRef*>(component.get())) return marker;
  }
  return nullptr;
}

void ResourceRef::OnDestroy() {
  if (DontReleaseInDestroy) return;
  if (auto* module = FindRegisteredModule<ResourceModule>()) module->ReleaseFromDestroy(gameObject());
}

}  // namespace Lumora::GameFramework
