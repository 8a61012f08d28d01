/*
 * Applies a stored list of poses to effect transforms when the facing index changes, and can read
 * the current poses back into the same list. Flags in each TransformData choose which parts are
 * written or read, so unflagged parts are left alone.
 */
#include "fx/sprite/SpriteFrameFxTarget.h"

#include "engine/Quaternion.h"

namespace Lumora::GameFramework {

// An index without a list is still stored but moves nothing, so the effects keep their last pose.
void SpriteFrameFxTarget::SetFixConfigIndex(int index) {
  configIndex = index;
  UpdateFx();
}

void SpriteFrameFxTarget::UpdateFx() { Apply(configIndex); }

void SpriteFrameFxTarget::Apply(int index) {
  if (index < 0 || static_cast<size_t>(index) >= fxConfigs.size()) return;
  for (const FxConfig& config : fxConfigs[static_cast<size_t>(index)].fxConfig) {
    SetTransform(config.transform.Get(), config.transformData);
  }
}

// Local values go first, so where local and world versions of a part are both flagged, the world
// one has the final say.
void SpriteFrameFxTarget::SetTransform(engine::Transform* transform, const TransformData& data) {
  if (!transform) return;
  if (data._localPos) transform->SetLocalPosition(data.localPos);
  if (data._pos) transform->SetPosition(data.pos);
  if (data._localAngle) transform->SetLocalEulerAngles(data.localAngle);
  if (data._angle) transform->SetEulerAngles(data.angle);
  if (data._scale) transform->SetLocalScale(data.scale);
}

void SpriteFrameFxTarget::GetTransform(const engine::Transform* transform, TransformData& data) {
  if (!transform) return;
  if (data._localPos) data.localPos = transform->LocalPosition();
  if (data._pos) data.pos = transform->Position();
  if (data._localAngle) data.localAngle = transform->LocalEulerAngles();
  if (data._angle) data.angle = transform->EulerAngles();
  if (data._scale) data.scale = transform->LocalScale();
}

void SpriteFrameFxTarget::EditorSet(int index) { Apply(index); }

// Captures only the flagged parts; set the flags before calling. Entries whose transform is gone
// keep their stored values.
void SpriteFrameFxTarget::EditorGet(int index) {
  if (index < 0 || static_cast<size_t>(index) >= fxConfigs.size()) return;
  for (FxConfig& config : fxConfigs[static_cast<size_t>(index)].fxConfig) {
    GetTransform(config.transform.Get(), config.transformData);
  }
}

}  // namespace Lumora::GameFramework
