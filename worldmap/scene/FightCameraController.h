// A tuning panel for a fight camera: its height, pitch and field of view set
// from three text fields, and the current values shown in a text. A field
// that does not hold a number changes nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Lumora::GameFramework {

class FightCameraController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "FightCameraController"; }
  void Transfer(engine::Serializer& s) override;

  void UpdateInfoText();
  void SetCameraHeight();
  void SetCameraAngle();
  void SetCameraFieldOfView();
  // The whole text as one number (blanks around it allowed); none otherwise.
  static std::optional<float> ParseNumber(std::string_view text);

  engine::Ref<engine::Camera> targetCamera;
  engine::Ref<engine::InputField> heightInput;
  engine::Ref<engine::InputField> angleInput;
  engine::Ref<engine::InputField> fovInput;
  engine::Ref<engine::Text> infoText;

 protected:
  void Start() override { UpdateInfoText(); }

 private:
  static std::optional<float> Read(const engine::Ref<engine::InputField>& input);
};

}  // namespace Lumora::GameFramework
