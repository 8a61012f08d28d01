// The engine's enumerations that scripts compare values with (network
// reachability, languages, lights, primitives, sleep, animation modes,
// curve wrapping, shadows, skin weights) and the tween package's TweenType.
#include "engine/Animation.h"
#include "engine/AnimationCurve.h"
#include "engine/EngineEnums.h"
#include "engine/Light.h"
#include "engine/TweenMath.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

void ExportEngineEnums(cobalt::lua::BinderTable& b) {
  using namespace engine;
  b.Enum<NetworkReachability>("engine.NetworkReachability", [](auto& e) {
    using N = NetworkReachability;
    e.Value("NotReachable", N::NotReachable)
        .Value("ReachableViaCarrierDataNetwork", N::ReachableViaCarrierDataNetwork)
        .Value("ReachableViaLocalAreaNetwork", N::ReachableViaLocalAreaNetwork);
  });
  b.Enum<SystemLanguage>("engine.SystemLanguage", [](auto& e) {
    using S = SystemLanguage;
    e.Value("Afrikaans", S::Afrikaans).Value("Arabic", S::Arabic).Value("Basque", S::Basque);
    e.Value("Belarusian", S::Belarusian).Value("Bulgarian", S::Bulgarian).Value("Catalan", S::Catalan);
    e.Value("Chinese", S::Chinese).Value("Czech", S::Czech).Value("Danish", S::Danish).Value("Dutch", S::Dutch);
    e.Value("English", S::English).Value("Estonian", S::Estonian).Value("Faroese", S::Faroese);
    e.Value("Finnish", S::Finnish).Value("French", S::French).Value("German", S::German).Value("Greek", S::Greek);
    e.Value("Hebrew", S::Hebrew).Value("Hungarian", S::Hungarian).Value("Icelandic", S::Icelandic);
    e.Value("Indonesian", S::Indonesian).Value("Italian", S::Italian).Value("Japanese", S::Japanese);
    e.Value("Korean", S::Korean).Value("Latvian", S::Latvian).Value("Lithuanian", S::Lithuanian);
    e.Value("Norwegian", S::Norwegian).Value("Polish", S::Polish).Value("Portuguese", S::Portuguese);
    e.Value("Romanian", S::Romanian).Value("Russian", S::Russian).Value("SerboCroatian", S::SerboCroatian);
    e.Value("Slovak", S::Slovak).Value("Slovenian", S::Slovenian).Value("Spanish", S::Spanish);
    e.Value("Swedish", S::Swedish).Value("Thai", S::Thai).Value("Turkish", S::Turkish);
    e.Value("Ukrainian", S::Ukrainian).Value("Vietnamese", S::Vietnamese);
    e.Value("ChineseSimplified", S::ChineseSimplified).Value("ChineseTraditional", S::ChineseTraditional);
    e.Value("Unknown", S::Unknown);
  });
  b.Enum<LightType>("engine.LightType", [](auto& e) {
    e.Value("Spot", LightType::Spot)
        .Value("Directional", LightType::Directional)
        .Value("Point", LightType::Point)
        .Value("Area", LightType::Area);
  });
  b.Enum<PrimitiveType>("engine.PrimitiveType", [](auto& e) {
    using P = PrimitiveType;
    e.Value("Sphere", P::Sphere).Value("Capsule", P::Capsule).Value("Cylinder", P::Cylinder);
    e.Value("Cube", P::Cube).Value("Plane", P::Plane).Value("Quad", P::Quad);
  });
  b.Enum<SleepTimeout>("engine.SleepTimeout", [](auto& e) {
    e.Value("NeverSleep", SleepTimeout::NeverSleep).Value("SystemSetting", SleepTimeout::SystemSetting);
  });
  b.Enum<AnimationBlendMode>("engine.AnimationBlendMode", [](auto& e) {
    e.Value("Blend", AnimationBlendMode::Blend).Value("Additive", AnimationBlendMode::Additive);
  });
  b.Enum<QueueMode>("engine.QueueMode", [](auto& e) {
    e.Value("CompleteOthers", QueueMode::CompleteOthers).Value("PlayNow", QueueMode::PlayNow);
  });
  b.Enum<PlayMode>("engine.PlayMode", [](auto& e) {
    e.Value("StopSameLayer", PlayMode::StopSameLayer).Value("StopAll", PlayMode::StopAll);
  });
  b.Enum<WrapMode>("engine.WrapMode", [](auto& e) {
    e.Value("Default", WrapMode::Default).Value("Once", WrapMode::Once).Value("Clamp", WrapMode::Clamp);
    e.Value("Loop", WrapMode::Loop).Value("PingPong", WrapMode::PingPong).Value("ClampForever", WrapMode::ClampForever);
  });
  b.Enum<ShadowQuality>("engine.ShadowQuality", [](auto& e) {
    e.Value("Disable", ShadowQuality::Disable).Value("HardOnly", ShadowQuality::HardOnly).Value("All", ShadowQuality::All);
  });
  b.Enum<SkinWeights>("engine.SkinWeights", [](auto& e) {
    using S = SkinWeights;
    e.Value("None", S::None).Value("OneBone", S::OneBone).Value("TwoBones", S::TwoBones);
    e.Value("FourBones", S::FourBones).Value("Unlimited", S::Unlimited);
  });
  b.Enum<TweenType>("TweenType", [](auto& e) {
    using T = TweenType;
    e.Value("NotUsed", T::NotUsed).Value("Linear", T::Linear).Value("Spring", T::Spring);
    e.Value("Shake", T::Shake).Value("Punch", T::Punch).Value("AnimationCurve", T::AnimationCurve);
  });
}

}  // namespace Lumora::GameFramework::LuaExport
