/*
 * Enabling finds the shader and gives the graphic a material that uses it. Flash then starts a
 * tween whose updates go through SetProgress, which writes progress and sensitivity to whatever
 * material the graphic holds at that moment. The stored tween id links Flash and OnDestroy: both
 * cancel the tween it names.
 */
#include "ui/UIFlash.h"

#include "assets/LoadModule.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/TweenPackage.h"

namespace Lumora::GameFramework {

void UIFlash::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("flashDuration", flashDuration);
  s.Field("flashSensitivity", flashSensitivity);
}

void UIFlash::OnEnable() {
  if (engine::Application::IsPlaying()) {
    LoadModule* loads = LoadModule::Instance();
    _shader = loads ? loads->GetShader(kShaderName) : nullptr;
  } else {
    _shader = engine::Shader::Find(kShaderName);
  }
  _graphic = GetComponent<engine::Graphic>();
  engine::Graphic* g = _graphic.Get();
  if (!g || !_shader) return;
  engine::Material* current = g->material();
  // A material already on this shader is kept, so enabling again does not create another; the
  // graphic's default material is replaced even when it uses the shader.
  const bool own = current && current != g->defaultMaterial() && current->shader() == _shader.Get();
  if (!own) g->SetMaterial(engine::Material::Create(_shader.Get()));
}

void UIFlash::OnDestroy() {
  if (_tweenId != 0) engine::TweenPackage::Cancel(_tweenId);
  _tweenId = 0;
}

void UIFlash::Flash() {
  if (!_graphic) return;
  if (_tweenId != 0) engine::TweenPackage::Cancel(_tweenId);
  // The callback holds a weak reference, so an update that arrives after the component is gone
  // does nothing.
  engine::Ref<UIFlash> self(this);
  _tweenId = engine::TweenPackage::Value(gameObject(), 0.0f, 1.0f, flashDuration)
                 .SetOnUpdate([self](float value) {
                   if (UIFlash* flash = self.Get()) flash->SetProgress(value);
                 })
                 .id();
  // Writes 0 at once; otherwise the last progress, 1 after a finished flash, would stay until the
  // tween's first update.
  SetProgress(0.0f);
}

void UIFlash::SetProgress(float value) {
  _progress = value;
  engine::Graphic* g = _graphic.Get();
  engine::Material* m = g ? g->material() : nullptr;
  if (!m) return;
  m->SetFloat(kFlashProgress, _progress);
  m->SetFloat(kFlashSensitivity, flashSensitivity);
}

}  // namespace Lumora::GameFramework
