// UIFlash: a one-shot flash on the graphic beside it, played by the "UI/Flash"
// shader: Flash() tweens progress from 0 to 1 over flashDuration seconds,
// and every progress value is written into the graphic's material.
#pragma once

#include "engine/ui/Graphic.h"

namespace engine {
class Shader;
}

namespace Lumora::GameFramework {

class UIFlash : public engine::Behaviour {
 public:
  static constexpr const char* kShaderName = "UI/Flash";
  static constexpr const char* kFlashProgress = "_FlashProgress";
  static constexpr const char* kFlashSensitivity = "_FlashSensitivity";

  UIFlash() = default;
  std::string TypeName() const override { return "UIFlash"; }
  void Transfer(engine::Serializer& s) override;

  // Restarts the flash from 0; nothing without a graphic.
  void Flash();
  float progress() const { return _progress; }
  void SetProgress(float value);

  float flashDuration = 0.5f;
  float flashSensitivity = 1.0f;
  int _tweenId = 0;
  engine::Ref<engine::Shader> _shader;
  engine::Ref<engine::Graphic> _graphic;
  float _progress = 0.0f;

 protected:
  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace Lumora::GameFramework
