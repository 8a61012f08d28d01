/*
 * Creates the fog on demand and forwards each fog request to the held CityFog, so dissolve and
 * blink have no effect until a visible InitFog has succeeded.
 */
#include "garden/scenes/CityMapController.h"

#include "assets/ResourceModule.h"
#include "engine/GameObject.h"

namespace Lumora::GameFramework {

void CityMapController::Transfer(engine::Serializer& s) { s.Field("FogPath", FogPath); }

void CityMapController::InitFog(bool visible) {
  // Hiding does not load the template; it reaches Init only when a fog is already held.
  if (visible && !m_fog.Get()) {
    ResourceModule* resources = ResourceModule::Instance();
    engine::GameObject* instance = resources ? resources->Load(FogPath, transform()) : nullptr;
    if (instance) m_fog = instance->GetComponent<CityFog>();
  }
  if (CityFog* fog = m_fog.Get()) fog->Init(visible);
}

void CityMapController::SetFogDissolve() {
  if (CityFog* fog = m_fog.Get()) fog->Dissolve();
}

void CityMapController::SetFogBlink() {
  if (CityFog* fog = m_fog.Get()) fog->SetBlink();
}

}  // namespace Lumora::GameFramework
