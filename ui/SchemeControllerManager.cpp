#include "ui/SchemeControllerManager.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

namespace {

// By the objects' own flags: while a template is being built its children
// are not yet active in the hierarchy when the root wakes.
void Collect(engine::GameObject* go, std::vector<engine::Ref<SchemeControllerBase>>& out) {
  std::vector<SchemeControllerBase*> found;
  go->GetComponents(found);
  for (SchemeControllerBase* c : found) out.emplace_back(c);
  for (engine::Transform* child : go->transform()->Children()) {
    if (child && child->gameObject()->activeSelf()) Collect(child->gameObject(), out);
  }
}

}  // namespace

void SchemeControllerManager::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("startSchemeIndex", startSchemeIndex);
  s.Field("isApplyStartScheme", isApplyStartScheme);
  s.Field("note", note);
  s.Field("schemeControllers", schemeControllers);
}

void SchemeControllerManager::Awake() {
  engine::Behaviour::Awake();
  if (schemeControllers.empty()) Collect(gameObject(), schemeControllers);
  if (!schemeControllers.empty()) CheckInitialize();
  if (isApplyStartScheme) SwitchScheme(startSchemeIndex);
}

void SchemeControllerManager::CheckInitialize() {
  if (isInitialize) return;
  isInitialize = true;
  for (const auto& ref : schemeControllers) {
    if (SchemeControllerBase* c = ref.Get()) c->Initialize();
  }
}

void SchemeControllerManager::SwitchScheme(int schemeIndex) {
  if (schemeControllers.empty()) return;
  CheckInitialize();
  // A copy: an apply may reach back into the manager.
  const auto controllers = schemeControllers;
  for (const auto& ref : controllers) {
    if (SchemeControllerBase* c = ref.Get()) c->ApplyScheme(schemeIndex, true);
  }
}

void SchemeControllerManager::ApplySchemeByKey(const std::string& schemeKey) {
  if (schemeKey.empty() || schemeControllers.empty()) return;
  CheckInitialize();
  const auto controllers = schemeControllers;
  for (const auto& ref : controllers) {
    if (SchemeControllerBase* c = ref.Get()) c->ApplySchemeByKey(schemeKey);
  }
}

}  // namespace Lumora::GameFramework
