/*
 * Applies stored rectangle layouts by index. Each record pairs values with flags; Mask folds the
 * flags into bits, and ApplyTo writes only the values whose bit is set. SetByIndex works on the
 * controller's own rectangle, EditorSet on one the caller passes in. Flip mirrors the stored
 * records, not the live rectangle, so its effect shows only when a record is applied again.
 */
#include "ui/RectTransformController.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/SchemeControllerBase.h"

namespace Lumora::GameFramework {

void RectTransformValues::Transfer(engine::Serializer& s) {
  s.Field("localPos", localPos);
  s.Field("pos", pos);
  s.Field("localAngle", localAngle);
  s.Field("angle", angle);
  s.Field("scale", scale);
  s.Field("anchoredPosition", anchoredPosition);
  s.Field("anchorMax", anchorMax);
  s.Field("anchorMin", anchorMin);
  s.Field("offsetMax", offsetMax);
  s.Field("offsetMin", offsetMin);
  s.Field("pivot", pivot);
  s.Field("sizeDelta", sizeDelta);
}

// The order counts where two flags set the same thing: with both RectLocalPos and RectPos, the
// world position is written second and stays. The same holds for the two angles.
void RectTransformValues::ApplyTo(engine::RectTransform& rect, int32_t mask) const {
  if (mask & RectLocalPos) rect.SetLocalPosition(localPos);
  if (mask & RectPos) rect.SetPosition(pos);
  if (mask & RectLocalAngle) rect.SetLocalEulerAngles(localAngle);
  if (mask & RectAngle) rect.SetEulerAngles(angle);
  if (mask & RectScale) rect.SetLocalScale(scale);
  if (mask & RectAnchoredPosition) rect.SetAnchoredPosition(anchoredPosition);
  if (mask & RectAnchorMax) rect.SetAnchorMax(anchorMax);
  if (mask & RectAnchorMin) rect.SetAnchorMin(anchorMin);
  if (mask & RectOffsetMax) rect.SetOffsetMax(offsetMax);
  if (mask & RectOffsetMin) rect.SetOffsetMin(offsetMin);
  if (mask & RectPivot) rect.SetPivot(pivot);
  if (mask & RectSizeDelta) rect.SetSizeDelta(sizeDelta);
}

// Mirrors left to right, changing only flagged values: a pivot x of 0.2 becomes 0.8, an anchored x
// of 30 becomes -30.
void RectTransformValues::Flip(int32_t mask, const engine::RectTransform* live, bool flipScale) {
  if (mask & RectPivot) pivot.x = 1.0f - pivot.x;
  if (mask & RectAnchoredPosition) anchoredPosition.x = -anchoredPosition.x;
  const bool hasMin = (mask & RectAnchorMin) != 0;
  const bool hasMax = (mask & RectAnchorMax) != 0;
  if (hasMin && hasMax) {
    // Mirroring swaps the two ends, so each new anchor comes from the opposite old one: 0..0.25
    // becomes 0.75..1. The old minimum is kept because the next line overwrites it.
    const float oldMin = anchorMin.x;
    anchorMin.x = 1.0f - anchorMax.x;
    anchorMax.x = 1.0f - oldMin;
  } else if (hasMin && live) {
    // The opposite end is not part of this record, so it is taken from the live rectangle; without
    // one the anchor stays as it is.
    anchorMin.x = 1.0f - live->anchorMax().x;
  } else if (hasMax && live) {
    anchorMax.x = 1.0f - live->anchorMin().x;
  }
  // Turns the rotation the other way: 30 becomes 330, and 0 becomes 360, the same direction.
  if (mask & RectAngle) angle.z = 360.0f - angle.z;
  if (mask & RectLocalAngle) localAngle.z = 360.0f - localAngle.z;
  if ((mask & RectScale) && flipScale) scale.x = -scale.x;
}

int32_t RectTransformData::Mask() const {
  int32_t m = 0;
  if (_localPos) m |= RectLocalPos;
  if (_pos) m |= RectPos;
  if (_localAngle) m |= RectLocalAngle;
  if (_angle) m |= RectAngle;
  if (_scale) m |= RectScale;
  if (_anchoredPosition) m |= RectAnchoredPosition;
  if (_anchorMax) m |= RectAnchorMax;
  if (_anchorMin) m |= RectAnchorMin;
  if (_offsetMax) m |= RectOffsetMax;
  if (_offsetMin) m |= RectOffsetMin;
  if (_pivot) m |= RectPivot;
  if (_sizeDelta) m |= RectSizeDelta;
  return m;
}

void RectTransformData::Transfer(engine::Serializer& s) {
  s.Field("name", name);
  s.Field("_localPos", _localPos);
  s.Field("_pos", _pos);
  s.Field("_localAngle", _localAngle);
  s.Field("_angle", _angle);
  s.Field("_scale", _scale);
  s.Field("_anchoredPosition", _anchoredPosition);
  s.Field("_anchorMax", _anchorMax);
  s.Field("_anchorMin", _anchorMin);
  s.Field("_offsetMax", _offsetMax);
  s.Field("_offsetMin", _offsetMin);
  s.Field("_pivot", _pivot);
  s.Field("_sizeDelta", _sizeDelta);
  // Written into the same record as the flags, without a nested name; the leading underscore of
  // the flags keeps the two sets of field names apart.
  values.Transfer(s);
}

void RectTransformController::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  TransferRecords(s, "datas", datas);
}

void RectTransformController::Awake() {
  engine::Behaviour::Awake();
  Own();
}

// Looks the rectangle up again whenever the reference is empty, so callers need not wait for
// Awake. Null when the transform is not a RectTransform.
engine::RectTransform* RectTransformController::Own() {
  if (!rectTransform.Get()) rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  return rectTransform.Get();
}

void RectTransformController::SetByIndex(int index) {
  if (index < 0 || index >= static_cast<int>(datas.size())) return;
  if (engine::RectTransform* rect = Own()) {
    const RectTransformData& d = datas[static_cast<size_t>(index)];
    d.values.ApplyTo(*rect, d.Mask());
  }
}

void RectTransformController::EditorSet(engine::RectTransform* rect, int index) {
  if (!rect || index < 0 || index >= static_cast<int>(datas.size())) return;
  const RectTransformData& d = datas[static_cast<size_t>(index)];
  d.values.ApplyTo(*rect, d.Mask());
}

void RectTransformController::Flip() {
  const engine::RectTransform* live = Own();
  // Scale is left unmirrored, as the last argument is false. Live may be null here; then only a
  // record with a single anchor flag keeps that anchor unflipped.
  for (RectTransformData& d : datas) d.values.Flip(d.Mask(), live, false);
}

}  // namespace Lumora::GameFramework
