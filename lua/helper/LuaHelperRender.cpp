// The facade's materials and camera settings.
#include <stdexcept>
#include <string>

#include "assets/LoadModule.h"
#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/Material.h"
#include "engine/Texture2D.h"
#include "lua/helper/LuaHelper.h"

namespace Lumora::GameFramework {

using helper_detail::Require;

void LuaHelper::SetMaterialFloat(engine::Material* mat, const std::string& propertyName, float value) {
  if (mat) mat->SetFloat(propertyName, value);
}

void LuaHelper::SetMaterialColor(engine::Material* mat, const std::string& propertyName, const engine::Color& value) {
  if (mat) mat->SetColor(propertyName, value);
}

void LuaHelper::SetMaterialTexture(engine::Material* mat, const std::string& propertyName,
                                   engine::Texture2D* texture) {
  if (mat && texture) mat->SetTexture(propertyName, texture);
}

engine::Texture2D* LuaHelper::GetMaterialMainTexture(engine::Material* mat) {
  if (!mat || !mat->HasProperty("_MainTex")) return nullptr;
  return mat->mainTexture();
}

engine::Color LuaHelper::GetMaterialColor(engine::Material* mat, const std::string& propertyName) {
  if (!mat) throw engine::NullReferenceError("GetMaterialColor: mat is null or destroyed");
  return mat->GetColor(propertyName);
}

engine::Material* LuaHelper::NewMaterial(const std::string& shaderName) {
  engine::Shader* shader = Require(LoadModule::Instance(), "LoadModule").GetShader(shaderName);
  if (!shader) throw std::runtime_error(fmt::format("NewMaterial: unknown shader '{}'", shaderName));
  return engine::Material::Create(shader);
}

void LuaHelper::SetCameraClearFlags(engine::Camera* cam, int clearFlagsIndex) {
  if (!cam) throw engine::NullReferenceError("SetCameraClearFlags: cam is null or destroyed");
  cam->SetClearFlags(static_cast<engine::CameraClearFlags>(clearFlagsIndex));
}

}  // namespace Lumora::GameFramework
