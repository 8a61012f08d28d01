#include "ui/SchemeTriggerBase.h"

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

void SchemeTriggerBase::SchemeData::Transfer(engine::Serializer& s) {
  s.Field("useKey", useKey);
  s.Field("schemeIndex", schemeIndex);
  s.Field("schemeKey", schemeKey);
}

void SchemeTriggerBase::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("schemeManager", schemeManager);
}

void SchemeTriggerBase::Awake() {
  engine::Behaviour::Awake();
  if (!schemeManager.Get()) schemeManager = gameObject()->GetComponent<SchemeControllerManager>();
  Trigger();
}

void SchemeTriggerBase::ExecuteScheme(const SchemeData& schemeData) {
  SchemeControllerManager* manager = schemeManager.Get();
  if (!manager) return;
  if (schemeData.useKey) {
    manager->ApplySchemeByKey(schemeData.schemeKey);
  } else {
    manager->SwitchScheme(schemeData.schemeIndex);
  }
}

}  // namespace Lumora::GameFramework
