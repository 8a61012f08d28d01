#include "garden/scenes/SnowCleanMarkers.h"

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

void SnowCleanEntityExport::Transfer(engine::Serializer& s) {
  s.Field("comment", comment);
  s.Field("templateType", templateType);
  s.Field("showInEditor", showInEditor);
  s.Field("exportTemplate", exportTemplate);
  s.Field("singleton", singleton);
}

std::string SnowCleanEntityExport::DisplayName() const {
  std::string name = gameObject() ? gameObject()->Name() : Name();
  if (!comment.empty()) name += "-" + comment;
  return name;
}

void SnowCleanViewSwitchComp::Transfer(engine::Serializer& s) {
  s.Field("firstIndex", firstIndex);
  s.Field("templates", templates);
}

void SnowCleanHealthViewSwitchComp::Transfer(engine::Serializer& s) {
  SnowCleanViewSwitchComp::Transfer(s);
  s.Field("percents", percents);
}

void SnowCleanColliderSwitchComp::Transfer(engine::Serializer& s) {
  s.Field("firstIndex", firstIndex);
  s.Field("templates", templates);
}

void SnowCleanExcludeSnowComp::Transfer(engine::Serializer& s) {
  s.Field("shapeType", shapeType);
  s.Field("radius", radius);
  s.Field("sizeX", sizeX);
  s.Field("sizeZ", sizeZ);
}

void SnowCleanIceCarvingComp::Transfer(engine::Serializer& s) { s.Field("frozenTemplate", frozenTemplate); }

void SnowCleanDestroyEffectComp::Transfer(engine::Serializer& s) {
  s.Field("template", template_);
  s.Field("duration", duration);
}

void SnowCleanGridSnowType::Transfer(engine::Serializer& s) { s.Field("snowType", snowType); }

}  // namespace Lumora::GameFramework
