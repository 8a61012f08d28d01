#include "ui/ShowHideSchemeController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void ShowHideSchemeControllerData::Transfer(engine::Serializer& s) {
  SchemeControllerDataBase::Transfer(s);
  s.Field("isShow", isShow);
  s.Field("showHideMode", showHideMode);
  s.Field("hideLocalPos", hideLocalPos);
}

void ShowHideSchemeController::Transfer(engine::Serializer& s) {
  SchemeController::Transfer(s);
  s.Field("isRecordOriginScale", isRecordOriginScale);
  s.Field("originScale", originScale);
  s.Field("isRecordOriginLocalPos", isRecordOriginLocalPos);
  s.Field("originLocalPos", originLocalPos);
}

void ShowHideSchemeController::ApplyScheme(int index) {
  if (!IsValidIndex(index)) return;
  const ShowHideSchemeControllerData& d = datas[static_cast<size_t>(index)];
  engine::Transform* t = transform();
  switch (d.showHideMode) {
    case ShowHideStyle::SetActive:
      gameObject()->SetActive(d.isShow);
      break;
    case ShowHideStyle::Scale:
      if (!d.isShow) {
        // Recorded once, so a second hide does not record the zero scale.
        if (!isRecordOriginScale) {
          originScale = t->LocalScale();
          isRecordOriginScale = true;
        }
        t->SetLocalScale(engine::Vector3::Zero());
      } else if (isRecordOriginScale) {
        t->SetLocalScale(originScale);
      }
      break;
    case ShowHideStyle::Pos:
      if (!d.isShow) {
        if (!isRecordOriginLocalPos) {
          originLocalPos = t->LocalPosition();
          isRecordOriginLocalPos = true;
        }
        t->SetLocalPosition(d.hideLocalPos);
      } else if (isRecordOriginLocalPos) {
        t->SetLocalPosition(originLocalPos);
      }
      break;
    default:
      break;
  }
}

}  // namespace Lumora::GameFramework
