#include "worldmap/scene/FightCameraController.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/Serializer.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void FightCameraController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("targetCamera", targetCamera);
  s.Field("heightInput", heightInput);
  s.Field("angleInput", angleInput);
  s.Field("fovInput", fovInput);
  s.Field("infoText", infoText);
}

std::optional<float> FightCameraController::ParseNumber(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<float> FightCameraController::Read(const engine::Ref<engine::InputField>& input) {
  const engine::InputField* field = input.Get();
  if (!field) return std::nullopt;
  return ParseNumber(field->text());
}

void FightCameraController::UpdateInfoText() {
  engine::Text* info = infoText.Get();
  engine::Camera* camera = targetCamera.Get();
  if (!info || !camera) return;
  // The shortest form that reads back, without a culture's separators.
  info->SetText(fmt::format("相机高度：{}  相机角度：{}  相机FOV：{}", transform()->Position().y,
                            camera->transform()->LocalEulerAngles().x, camera->fieldOfView()));
}

void FightCameraController::SetCameraHeight() {
  const std::optional<float> v = Read(heightInput);
  if (!v) return;
  engine::Vector3 p = transform()->Position();
  p.y = *v;
  transform()->SetPosition(p);
  UpdateInfoText();
}

void FightCameraController::SetCameraAngle() {
  const std::optional<float> v = Read(angleInput);
  engine::Camera* camera = targetCamera.Get();
  if (!v || !camera) return;
  engine::Vector3 e = camera->transform()->LocalEulerAngles();
  e.x = *v;
  camera->transform()->SetLocalEulerAngles(e);
  UpdateInfoText();
}

void FightCameraController::SetCameraFieldOfView() {
  const std::optional<float> v = Read(fovInput);
  engine::Camera* camera = targetCamera.Get();
  if (!v || !camera) return;
  camera->SetFieldOfView(*v);
  UpdateInfoText();
}

}  // namespace Lumora::GameFramework
