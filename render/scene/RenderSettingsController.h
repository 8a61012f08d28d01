// RenderSettingsController: a partial snapshot of the scene's render
// settings (RenderSettingsData: 22 pairs of a flag and a value; a set flag
// means the setting takes part), applied on the first frame or by the
// scripts, saved from the current settings, and restored from the values
// found before the last recorded apply.
#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Light.h"
#include "engine/Material.h"
#include "engine/RenderSettings.h"
#include "engine/Texture2D.h"

struct RenderSettingsData {
  bool _skyboxMaterial = false;
  engine::Ref<engine::Material> skyboxMaterial;
  bool _sunSource = false;
  engine::Ref<engine::Light> sunSource;
  bool _lightSource = false;
  engine::AmbientMode lightSource = engine::AmbientMode::Skybox;
  bool _lightIntensityMultiplier = false;
  float lightIntensityMultiplier = 0.0f;
  bool _skyColorOrAmbientColor = false;
  engine::Color skyColorOrAmbientColor;
  bool _equatorColor = false;
  engine::Color equatorColor;
  bool _groundColor = false;
  engine::Color groundColor;
  bool _reflectionSource = false;
  engine::DefaultReflectionMode reflectionSource = engine::DefaultReflectionMode::Skybox;
  bool _resolution = false;
  int resolution = 0;
  bool _reflectionIntensityMultiplier = false;
  float reflectionIntensityMultiplier = 0.0f;
  bool _bounces = false;
  int bounces = 0;
  bool _cubemap = false;
  engine::Ref<engine::Texture2D> cubeMap;
  bool _realtimeShadowColor = false;
  engine::Color realtimeShadowColor;
  bool _fog = false;
  bool fog = false;
  bool _fogColor = false;
  engine::Color fogColor;
  bool _fogMode = false;
  engine::FogMode fogMode = engine::FogMode::Linear;
  bool _fogStart = false;
  float fogStart = 0.0f;
  bool _fogEnd = false;
  float fogEnd = 0.0f;
  bool _fogDensity = false;
  float fogDensity = 0.0f;
  bool _haloStrength = false;
  float haloStrength = 0.0f;
  bool _flareFadeSpeed = false;
  float flareFadeSpeed = 0.0f;
  bool _flareStrength = false;
  float flareStrength = 0.0f;

  void Transfer(engine::Serializer& s);
  // Each flagged value into the live settings, in table order.
  void ApplyTo(engine::RenderSettings::Values& settings) const;
  // Each flagged value read from the live settings.
  void ReadFrom(const engine::RenderSettings::Values& settings);
};

class RenderSettingsController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "RenderSettingsController"; }
  void Transfer(engine::Serializer& s) override;

  void ApplyRenderSettings(bool isRecordOriginRenderSettings);
  void RestoreRenderSettings();
  void SaveCurrentRenderSettings();
  void CopyOriginRenderSettingsData(RenderSettingsController* controller);
  void RecordOriginRenderSettings();
  const RenderSettingsData& OriginRenderSettingsData() const { return originRenderSettingsData; }

  bool isStartApply = false;
  RenderSettingsData renderSettingsData;
  RenderSettingsData originRenderSettingsData;

 protected:
  void Start() override;
};
