// Exported types of the effects: the engine's particle systems and line
// renderers, the trail reset list and the global effect clock.
#include <string>

#include <vector>

#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "facade/Exports.h"
#include "fx/vfx/TrailResets.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using cobalt::lua::Defaults;
using engine::LineRenderer;
using engine::ParticleSystem;
using engine::Vector3;

void ExportEffects(BinderTable& b) {
  // The main and emission modules read as the system itself, which carries
  // their members: ps.main.maxParticles and ps.emission.rateOverTime work.
  b.Class<ParticleSystem>("engine.ParticleSystem", [](auto& c) {
    c.template Getter<[](ParticleSystem& ps) { return &ps; }>("main")
        .template Getter<[](ParticleSystem& ps) { return &ps; }>("emission")
        .template Property<[](ParticleSystem& ps) { return ps.main().maxParticles(); },
                           [](ParticleSystem& ps, int v) { ps.main().SetMaxParticles(v); }>("maxParticles")
        .template Property<[](ParticleSystem& ps) { return ps.main().duration(); },
                           [](ParticleSystem& ps, float v) { ps.main().SetDuration(v); }>("duration")
        .template Property<[](ParticleSystem& ps) { return ps.main().loop(); },
                           [](ParticleSystem& ps, bool v) { ps.main().SetLoop(v); }>("loop")
        .template Property<[](ParticleSystem& ps) { return ps.main().simulationSpeed(); },
                           [](ParticleSystem& ps, float v) { ps.main().SetSimulationSpeed(v); }>("simulationSpeed")
        .template Property<[](ParticleSystem& ps) { return ps.main().startLifetime(); },
                           [](ParticleSystem& ps, float v) { ps.main().SetStartLifetime(v); }>("startLifetime")
        .template Property<[](ParticleSystem& ps) { return ps.main().playOnAwake(); },
                           [](ParticleSystem& ps, bool v) { ps.main().SetPlayOnAwake(v); }>("playOnAwake")
        .template Property<[](ParticleSystem& ps) { return ps.emission().rateOverTime(); },
                           [](ParticleSystem& ps, float v) { ps.emission().SetRateOverTime(v); }>("rateOverTime")
        .template Property<[](ParticleSystem& ps) { return ps.main().startColor(); },
                           [](ParticleSystem& ps, const engine::Color& v) { ps.main().SetStartColor(v); }>(
            "startColor")
        .template Getter<[](ParticleSystem& ps) { return ps.emission().burstCount(); }>("burstCount")
        .template Getter<&ParticleSystem::isPlaying>("isPlaying")
        .template Getter<&ParticleSystem::isPaused>("isPaused")
        .template Getter<&ParticleSystem::isEmitting>("isEmitting")
        .template Getter<&ParticleSystem::particleCount>("particleCount")
        .template Getter<&ParticleSystem::time>("time")
        .template Method<&ParticleSystem::Play>("Play", Defaults(true))
        .template Method<[](ParticleSystem& ps, bool withChildren) { ps.Stop(withChildren); }>("Stop",
                                                                                           Defaults(true))
        .template Method<&ParticleSystem::Clear>("Clear", Defaults(true))
        .template Method<&ParticleSystem::Simulate>("Simulate", Defaults(true, true))
        .template Method<static_cast<void (ParticleSystem::*)(int)>(&ParticleSystem::Emit)>("Emit");
  });

  // The lines the battle links hand to the scripts (LineRenderers, AddLineRenderer).
  b.Class<LineRenderer>("engine.LineRenderer", [](auto& c) {
    c.template Property<&LineRenderer::positionCount, &LineRenderer::SetPositionCount>("positionCount")
        .template Method<&LineRenderer::GetPosition>("GetPosition")
        .template Method<&LineRenderer::SetPosition>("SetPosition")
        .template Method<[](LineRenderer& l, std::vector<Vector3> points) { l.SetPositions(std::move(points)); }>(
            "SetPositions")
        .template Property<&LineRenderer::useWorldSpace, &LineRenderer::SetUseWorldSpace>("useWorldSpace")
        .template Property<&LineRenderer::startWidth, &LineRenderer::SetStartWidth>("startWidth")
        .template Property<&LineRenderer::endWidth, &LineRenderer::SetEndWidth>("endWidth");
  });

  b.Class<TrailsController>("Lumora.GameFramework.TrailsController", [](auto& c) {
    c.template Field<&TrailsController::Trails>("Trails")
        .template Field<&TrailsController::Particles>("Particles")
        .template Method<&TrailsController::ResetTrails>("ResetTrails");
  });

  b.Class<TimeController>("TimeController", [](auto& c) {
    c.template Constructor<[] { return TimeController(); }>()
        .template StaticField<&TimeController::isGlobalPause>("isGlobalPause")
        .template StaticField<&TimeController::globalTimeScale>("globalTimeScale");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
