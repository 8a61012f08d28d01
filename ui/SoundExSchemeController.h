// Scheme controller of sounds: plays and stops cues by name through the
// sound seam below. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/SchemeControllerBase.h"

namespace Lumora::GameFramework {

struct SoundExSchemeControllerData : SchemeControllerDataBase {
  enum Option : int32_t { Play = 1, Stop = 2 };
  int32_t options = 0;
  std::vector<std::string> playSounds;
  std::vector<std::string> stopSounds;
  void Transfer(engine::Serializer& s);
};

class SoundExSchemeController : public SchemeController<SoundExSchemeControllerData> {
 public:
  using SchemeControllerBase::ApplyScheme;
  std::string TypeName() const override { return "SoundExSchemeController"; }
  void Initialize() override {}
  void ApplyScheme(int index) override;

  // The sound seam: the platform layer points them at SoundModule::Play and
  // SoundModule::Stop when it registers; unset, schemes are silent.
  static inline std::function<void(const std::string& name)> playSound;
  static inline std::function<void(const std::string& name)> stopSound;
};

}  // namespace Lumora::GameFramework
