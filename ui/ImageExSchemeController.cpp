/*
 * Applies one stored scheme entry to an image. The bits in options choose which of the entry's
 * values are written, and a cleared bit leaves that property of the image as it was. Initialize
 * looks for an image on the same game object if none is set; without one, or with an invalid
 * index, ApplyScheme changes nothing.
 */
#include "ui/ImageExSchemeController.h"

#include "engine/Application.h"
#include "engine/GameObject.h"

namespace Lumora::GameFramework {

void ImageExSchemeData::Transfer(engine::Serializer& s) {
  SchemeControllerDataBase::Transfer(s);
  s.Field("options", options);
  s.Field("spriteName", spriteName);
  s.Field("color", color);
  s.Field("raycastTarget", raycastTarget);
  s.Field("setNativeSize", setNativeSize);
}

void ImageExSchemeController::Transfer(engine::Serializer& s) {
  SchemeController::Transfer(s);
  s.Field("imageEx", imageEx);
}

void ImageExSchemeController::Initialize() {
  if (!imageEx.Get()) imageEx = gameObject()->GetComponent<ImageEx>();
}

void ImageExSchemeController::ApplyScheme(int index) {
  if (!IsValidIndex(index)) return;
  ImageEx* image = imageEx.Get();
  if (!image) return;
  const ImageExSchemeData& d = datas[static_cast<size_t>(index)];
  // Sprites come through the atlases, which only a playing application has.
  if ((d.options & ImageExSchemeData::SpriteName) && engine::Application::IsPlaying()) {
    image->SetSpriteName(d.spriteName);
  }
  if (d.options & ImageExSchemeData::Color) image->SetColor(d.color);
  if (d.options & ImageExSchemeData::RaycastTarget) image->SetRaycastTarget(d.raycastTarget);
  // Needs both the option bit and the flag: options 8 with setNativeSize false leaves the size
  // alone.
  if ((d.options & ImageExSchemeData::SetNativeSize) && d.setNativeSize) image->SetNativeSize();
}

}  // namespace Lumora::GameFramework
