/*
 * Moves render settings between a flagged snapshot and the live values, in either direction.
 * EachPair is the one table that ties a flag and a value to a live setting; ApplyTo and ReadFrom
 * walk it with opposite copy operations. The controller keeps two snapshots: the one to apply, and
 * the origin that Restore writes back. The origin has to be recorded before the live settings are
 * overwritten, and it carries its own copy of the flags.
 */
#include "render/scene/RenderSettingsController.h"

#include "engine/Serializer.h"
#include "engine/RecordTransfer.h"

namespace {

// One row of the table: the flag, the snapshot's value and the live setting.
template <typename V, typename S>
void Put(bool flag, const V& value, S& setting) {
  if (flag) setting = value;
}
// The reverse of Put: an unflagged value in the snapshot keeps what it held.
template <typename V, typename S>
void Take(bool flag, V& value, const S& setting) {
  if (flag) value = setting;
}

// Every pair in table order, with the live setting it stands for.
template <typename Data, typename Values, typename Op>
void EachPair(Data& d, Values& v, Op op) {
  // A new setting needs its two fields in the struct, a row here and two lines in Transfer.
  // Without the row, neither applying nor reading would touch it.
  op(d._skyboxMaterial, d.skyboxMaterial, v.skybox);
  op(d._sunSource, d.sunSource, v.sun);
  op(d._lightSource, d.lightSource, v.ambientMode);
  op(d._lightIntensityMultiplier, d.lightIntensityMultiplier, v.ambientIntensity);
  op(d._skyColorOrAmbientColor, d.skyColorOrAmbientColor, v.ambientSkyColor);
  op(d._equatorColor, d.equatorColor, v.ambientEquatorColor);
  op(d._groundColor, d.groundColor, v.ambientGroundColor);
  op(d._reflectionSource, d.reflectionSource, v.defaultReflectionMode);
  op(d._resolution, d.resolution, v.defaultReflectionResolution);
  op(d._reflectionIntensityMultiplier, d.reflectionIntensityMultiplier, v.reflectionIntensity);
  op(d._bounces, d.bounces, v.reflectionBounces);
  op(d._cubemap, d.cubeMap, v.customReflection);
  op(d._realtimeShadowColor, d.realtimeShadowColor, v.subtractiveShadowColor);
  op(d._fog, d.fog, v.fog);
  op(d._fogColor, d.fogColor, v.fogColor);
  op(d._fogMode, d.fogMode, v.fogMode);
  op(d._fogStart, d.fogStart, v.fogStartDistance);
  op(d._fogEnd, d.fogEnd, v.fogEndDistance);
  op(d._fogDensity, d.fogDensity, v.fogDensity);
  op(d._haloStrength, d.haloStrength, v.haloStrength);
  op(d._flareFadeSpeed, d.flareFadeSpeed, v.flareFadeSpeed);
  op(d._flareStrength, d.flareStrength, v.flareStrength);
}

}  // namespace

void RenderSettingsData::ApplyTo(engine::RenderSettings::Values& settings) const {
  // The generic lambda lets each row deduce its own value and setting types, so one operation
  // serves switches, numbers, colours, enums and object references. Here the snapshot is the const
  // side; in ReadFrom it is the live settings.
  EachPair(*this, settings, [](bool flag, const auto& value, auto& setting) { Put(flag, value, setting); });
}

void RenderSettingsData::ReadFrom(const engine::RenderSettings::Values& settings) {
  EachPair(*this, settings, [](bool flag, auto& value, const auto& setting) { Take(flag, value, setting); });
}

// Flag and value are stored under separate names, and the value is transferred even when its flag
// is off, so switching a setting off does not lose it. The names differ by the leading underscore,
// except for _cubemap and cubeMap, which also differ in case.
void RenderSettingsData::Transfer(engine::Serializer& s) {
  s.Field("_skyboxMaterial", _skyboxMaterial);
  s.Field("skyboxMaterial", skyboxMaterial);
  s.Field("_sunSource", _sunSource);
  s.Field("sunSource", sunSource);
  s.Field("_lightSource", _lightSource);
  s.Field("lightSource", lightSource);
  s.Field("_lightIntensityMultiplier", _lightIntensityMultiplier);
  s.Field("lightIntensityMultiplier", lightIntensityMultiplier);
  s.Field("_skyColorOrAmbientColor", _skyColorOrAmbientColor);
  s.Field("skyColorOrAmbientColor", skyColorOrAmbientColor);
  s.Field("_equatorColor", _equatorColor);
  s.Field("equatorColor", equatorColor);
  s.Field("_groundColor", _groundColor);
  s.Field("groundColor", groundColor);
  s.Field("_reflectionSource", _reflectionSource);
  s.Field("reflectionSource", reflectionSource);
  s.Field("_resolution", _resolution);
  s.Field("resolution", resolution);
  s.Field("_reflectionIntensityMultiplier", _reflectionIntensityMultiplier);
  s.Field("reflectionIntensityMultiplier", reflectionIntensityMultiplier);
  s.Field("_bounces", _bounces);
  s.Field("bounces", bounces);
  s.Field("_cubemap", _cubemap);
  s.Field("cubeMap", cubeMap);
  s.Field("_realtimeShadowColor", _realtimeShadowColor);
  s.Field("realtimeShadowColor", realtimeShadowColor);
  s.Field("_fog", _fog);
  s.Field("fog", fog);
  s.Field("_fogColor", _fogColor);
  s.Field("fogColor", fogColor);
  s.Field("_fogMode", _fogMode);
  s.Field("fogMode", fogMode);
  s.Field("_fogStart", _fogStart);
  s.Field("fogStart", fogStart);
  s.Field("_fogEnd", _fogEnd);
  s.Field("fogEnd", fogEnd);
  s.Field("_fogDensity", _fogDensity);
  s.Field("fogDensity", fogDensity);
  s.Field("_haloStrength", _haloStrength);
  s.Field("haloStrength", haloStrength);
  s.Field("_flareFadeSpeed", _flareFadeSpeed);
  s.Field("flareFadeSpeed", flareFadeSpeed);
  s.Field("_flareStrength", _flareStrength);
  s.Field("flareStrength", flareStrength);
}

// The origin snapshot is not transferred. Its flags all start out false, so RestoreRenderSettings
// changes nothing until an origin has been recorded or copied in.
void RenderSettingsController::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("isStartApply", isStartApply);
  engine::TransferRecord(s, "renderSettingsData", renderSettingsData);
}

void RenderSettingsController::Start() {
  if (isStartApply) ApplyRenderSettings(true);
}

void RenderSettingsController::ApplyRenderSettings(bool isRecordOriginRenderSettings) {
  // Must run before ApplyTo, or the origin would hold the values just applied. The same happens
  // when a second apply records again: the origin then holds the result of the first one, and
  // restoring no longer leads back to the settings before it.
  if (isRecordOriginRenderSettings) RecordOriginRenderSettings();
  renderSettingsData.ApplyTo(engine::RenderSettings::Current());
}

void RenderSettingsController::RestoreRenderSettings() {
  originRenderSettingsData.ApplyTo(engine::RenderSettings::Current());
}

void RenderSettingsController::SaveCurrentRenderSettings() {
  // Refreshes only the flagged values, so the flags must be set before saving.
  renderSettingsData.ReadFrom(engine::RenderSettings::Current());
}

// Lets this controller restore what another one recorded. The other's flags come along, so Restore
// then writes the settings flagged there, whatever is flagged here. Null leaves the present origin
// alone.
void RenderSettingsController::CopyOriginRenderSettingsData(RenderSettingsController* controller) {
  if (controller) originRenderSettingsData = controller->originRenderSettingsData;
}

void RenderSettingsController::RecordOriginRenderSettings() {
  // The full copy is there for its flags: ReadFrom then replaces just the flagged values with live
  // ones. With only _fog set, the origin gets the current fog switch, and restoring writes that
  // one setting. Later changes to the flags in renderSettingsData do not reach the recorded
  // origin.
  originRenderSettingsData = renderSettingsData;
  originRenderSettingsData.ReadFrom(engine::RenderSettings::Current());
}
