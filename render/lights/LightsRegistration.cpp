/*
 * Binds each light component type to a string name, registers the fake light build pass, and hands
 * the process state one reset for the statics that the light classes keep. Only the registrations
 * happen during the call; the reset body is stored as a callback. A new light component needs a
 * line in the list, and one with static state needs a line in the reset as well.
 */
#include "render/lights/LightsRegistration.h"

#include "core/ProcessState.h"
#include "engine/ComponentRegistry.h"
#include "render/lights/BuildingGlowSprite.h"
#include "render/lights/BuildingWithLighting.h"
#include "render/lights/DayNightBuilding.h"
#include "render/lights/DayNightLight.h"
#include "render/lights/DayNightLighting.h"
#include "render/lights/DayNightSwitch.h"
#include "render/lights/FakeLight.h"
#include "render/lights/FakeLightListManager.h"
#include "render/lights/FakeLightManager.h"
#include "render/lights/PointLightEx.h"
#include "render/lights/PointLightExCtrl.h"
#include "render/lights/TdRenderMgr.h"
#include "render/lights/TdRenderScene.h"

namespace Lumora::GameFramework {

void RegisterLights() {
  using engine::ComponentRegistry;
  // For the types whose TypeName is shown in their headers, the string here equals it; keep the
  // two in step when renaming.
  ComponentRegistry::Register<FakeLight::FakeLight>("FakeLight");
  ComponentRegistry::Register<FakeLight::FakeLightManager>("FakeLightManager");
  ComponentRegistry::Register<DayNightLight>("DayNightLight");
  ComponentRegistry::Register<DayNightLightItem>("DayNightLightItem");
  ComponentRegistry::Register<DayNightLighting>("DayNightLighting");
  ComponentRegistry::Register<DayNightLightingAlpha>("DayNightLightingAlpha");
  ComponentRegistry::Register<DayNightLightingChannel>("DayNightLightingChannel");
  ComponentRegistry::Register<DayNightLightingMesh>("DayNightLightingMesh");
  ComponentRegistry::Register<DayNightLightingSprite>("DayNightLightingSprite");
  ComponentRegistry::Register<DayNightBuilding>("DayNightBuilding");
  ComponentRegistry::Register<DayNightSwitch>("DayNightSwitch");
  ComponentRegistry::Register<BuildingWithLighting>("BuildingWithLighting");
  ComponentRegistry::Register<BuildingGlowSprite>("BuildingGlowSprite");
  ComponentRegistry::Register<PointLightEx>("PointLightEx");
  ComponentRegistry::Register<PointLightExCtrl>("PointLightExCtrl");
  ComponentRegistry::Register<TdRenderMgr>("TdRenderMgr");
  ComponentRegistry::Register<TdRenderScene>("TdRenderScene");
  FakeLight::FakeLightManager::RegisterBuildPass();
  // PointLightExCtrl has no entry because its state is per instance, but resetting PointLightEx
  // also drops the listeners that its enabled instances added. Resetting TdRenderMgr only forgets
  // the handle, so the next scene to register creates a new manager.
  ProcessState::AddReset("Lights", [] {
    FakeLight::FakeLightListManager::Instance().activeLights.clear();
    DayNightLight::ResetStatics();
    DayNightLighting::ResetStatics();
    BuildingWithLighting::ResetStatics();
    PointLightEx::ResetStatics();
    TdRenderMgr::ResetStatics();
  });
}

}  // namespace Lumora::GameFramework
