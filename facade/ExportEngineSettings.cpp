// What the engine layer keeps behind a few listed engine types: lights,
// shaders by name, the scene-wide render settings, the quality level and the
// ray-cast colliders' shapes.
#include <string>

#include "engine/Color.h"
#include "engine/Light.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Physics.h"
#include "engine/QualitySettings.h"
#include "engine/RenderSettings.h"
#include "engine/Shader.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

void ExportEngineSettings(cobalt::lua::BinderTable& b) {
  using namespace engine;
  b.Class<Light>("engine.Light", [](auto& c) {
    c.template Property<&Light::type, &Light::SetType>("type")
        .template Property<&Light::color, &Light::SetColor>("color")
        .template Property<&Light::intensity, &Light::SetIntensity>("intensity")
        .template Property<&Light::range, &Light::SetRange>("range")
        .template Property<&Light::cullingMask, &Light::SetCullingMask>("cullingMask");
  });
  b.Class<Shader>("engine.Shader", [](auto& c) {
    c.template Method<[](const std::string& name) { return Shader::Find(name); }>("Find")
        .template Getter<&Object::Name>("name")
        .template Method<[](const std::string& name, float v) { Shader::SetGlobalFloat(name, v); }>("SetGlobalFloat")
        .template Method<[](const std::string& name) { return Shader::GetGlobalFloat(name); }>("GetGlobalFloat")
        .template Method<[](const std::string& name, int v) { Shader::SetGlobalInt(name, v); }>("SetGlobalInt")
        .template Method<[](const std::string& name) { return Shader::GetGlobalInt(name); }>("GetGlobalInt");
  });
  b.StaticClass<RenderSettings>("engine.RenderSettings", [](auto& c) {
    using V = RenderSettings::Values;
    constexpr auto current = &RenderSettings::Current;
    c.template StaticMember<current, &V::skybox>("skybox")
        .template StaticMember<current, &V::sun>("sun")
        .template StaticMember<current, &V::ambientIntensity>("ambientIntensity")
        .template StaticMember<current, &V::ambientSkyColor>("ambientSkyColor")
        .template StaticMember<current, &V::ambientEquatorColor>("ambientEquatorColor")
        .template StaticMember<current, &V::ambientGroundColor>("ambientGroundColor")
        .template StaticMember<current, &V::defaultReflectionResolution>("defaultReflectionResolution")
        .template StaticMember<current, &V::reflectionIntensity>("reflectionIntensity")
        .template StaticMember<current, &V::reflectionBounces>("reflectionBounces")
        .template StaticMember<current, &V::subtractiveShadowColor>("subtractiveShadowColor")
        .template StaticMember<current, &V::fog>("fog")
        .template StaticMember<current, &V::fogColor>("fogColor")
        .template StaticMember<current, &V::fogStartDistance>("fogStartDistance")
        .template StaticMember<current, &V::fogEndDistance>("fogEndDistance")
        .template StaticMember<current, &V::fogDensity>("fogDensity")
        .template StaticMember<current, &V::haloStrength>("haloStrength")
        .template StaticMember<current, &V::flareFadeSpeed>("flareFadeSpeed")
        .template StaticMember<current, &V::flareStrength>("flareStrength");
  });
  b.StaticClass<QualitySettings>("engine.QualitySettings", [](auto& c) {
    c.template Method<&QualitySettings::GetQualityLevel>("GetQualityLevel")
        .template Method<[](int level) { QualitySettings::SetQualityLevel(level); }>("SetQualityLevel")
        .template StaticProperty<&QualitySettings::GlobalMaximumLOD, &QualitySettings::SetGlobalMaximumLOD>(
            "globalMaximumLOD");
  });
  b.Class<BoxCollider>("engine.BoxCollider", [](auto& c) { c.template Field<&BoxCollider::size>("size"); });
  b.Class<SphereCollider>("engine.SphereCollider", [](auto& c) { c.template Field<&SphereCollider::radius>("radius"); });
  b.Class<MeshCollider>("engine.MeshCollider", [](auto& c) {
    c.template Property<&MeshCollider::sharedMesh, &MeshCollider::SetSharedMesh>("sharedMesh");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
