#include "ui/SoundExSchemeController.h"

namespace Lumora::GameFramework {

void SoundExSchemeControllerData::Transfer(engine::Serializer& s) {
  SchemeControllerDataBase::Transfer(s);
  s.Field("options", options);
  s.Field("playSounds", playSounds);
  s.Field("stopSounds", stopSounds);
}

void SoundExSchemeController::ApplyScheme(int index) {
  if (!IsValidIndex(index)) return;
  const SoundExSchemeControllerData& d = datas[static_cast<size_t>(index)];
  if ((d.options & SoundExSchemeControllerData::Play) && playSound) {
    for (const std::string& name : d.playSounds) {
      if (!name.empty()) playSound(name);
    }
  }
  if ((d.options & SoundExSchemeControllerData::Stop) && stopSound) {
    for (const std::string& name : d.stopSounds) {
      if (!name.empty()) stopSound(name);
    }
  }
}

}  // namespace Lumora::GameFramework
