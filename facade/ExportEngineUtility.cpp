// The small engine utilities scripts call: integer ranges, HTML colours, the
// progress of the engine's async loads, the tween package's static facade
// and the binding layer's profiler sample.
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include <fmt/format.h>

#include "devtools/ProfilerSample.h"
#include "engine/AsyncOperation.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/TouchScreenKeyboard.h"
#include "engine/TweenPackage.h"
#include "engine/Utf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextGenerator.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using namespace engine;

namespace {

// Native stand-ins for the two classes that are only static functions.
struct ColorUtility {};
struct LuaProfilerSample {};

// The rich-text colour reader is the engine's one HTML colour parser.
std::tuple<bool, Color> TryParseHtmlString(const std::string& text) {
  Color32 parsed{};
  if (!ParseRichTextColor(Utf8ToUtf16(text), parsed)) return {false, Color{}};
  return {true, Color(parsed)};
}
std::string ToHtmlStringRGB(const Color& color) {
  const Color32 c = color;
  return fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}
std::string ToHtmlStringRGBA(const Color& color) {
  const Color32 c = color;
  return fmt::format("{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

using TP = TweenPackage;
using Done = std::function<void()>;

}  // namespace

void ExportEngineUtility(BinderTable& b) {
  b.ValueClass<RangeInt>("engine.RangeInt", [](auto& c) {
    c.template Constructor<[] { return RangeInt{}; }>()
        .template Constructor<[](int start, int length) { return RangeInt{start, length}; }>()
        .template Field<&RangeInt::start>("start")
        .template Field<&RangeInt::length>("length")
        .template Getter<[](const RangeInt& r) { return r.start + r.length; }>("end");
  });

  b.StaticClass<ColorUtility>("engine.ColorUtility", [](auto& c) {
    c.template Method<&TryParseHtmlString>("TryParseHtmlString")
        .template Method<&ToHtmlStringRGB>("ToHtmlStringRGB")
        .template Method<&ToHtmlStringRGBA>("ToHtmlStringRGBA");
  });

  b.Class<AsyncOperation>("engine.AsyncOperation", [](auto& c) {
    c.template Getter<&AsyncOperation::isDone>("isDone")
        .template Getter<&AsyncOperation::progress>("progress")
        .template Method<&AsyncOperation::Complete>("Complete");
  });

  b.StaticClass<TweenPackage>("TweenPackage", [](auto& c) {
    c.template Method<&TP::Scale>("Scale")
        .template Method<&TP::Move>("Move")
        .template Method<&TP::MoveLocal>("MoveLocal")
        .template Method<&TP::MoveByPath>("MoveByPath")
        .template Method<&TP::RotateAround>("RotateAround")
        .template Method<&TP::MoveAxis>("MoveAxis")
        .template Method<&TP::MoveLocalAxis>("MoveLocalAxis")
        .template Method<&TP::ScaleAxis>("ScaleAxis")
        .template Method<&TP::RotateAxis>("RotateAxis")
        .template Method<&TP::Rotate>("Rotate")
        .template Method<&TP::RotateLocal>("RotateLocal")
        .template Method<static_cast<TweenHandle (*)(GameObject*, float, float, float)>(&TP::Value)>("Value")
        .template Method<static_cast<TweenHandle (*)(GameObject*, const Vector3&, const Vector3&, float)>(
            &TP::Value)>("Value")
        .template Method<static_cast<TweenHandle (*)(GameObject*, const Color&, const Color&, float)>(&TP::Value)>(
            "Value")
        .template Method<static_cast<TweenHandle (*)(Graphic*, float, float)>(&TP::Alpha)>("Alpha")
        .template Method<static_cast<TweenHandle (*)(CanvasGroup*, float, float)>(&TP::Alpha)>("Alpha")
        .template Method<static_cast<TweenHandle (*)(GameObject*, float, float)>(&TP::Alpha)>("Alpha")
        .template Method<static_cast<TweenHandle (*)(float, Done)>(&TP::DelayedCall)>("DelayedCall")
        .template Method<static_cast<TweenHandle (*)(GameObject*, float, Done)>(&TP::DelayedCall)>("DelayedCall")
        .template Method<static_cast<bool (*)(int)>(&TP::IsTweening)>("IsTweening")
        .template Method<static_cast<bool (*)(const GameObject*)>(&TP::IsTweening)>("IsTweening")
        .template Method<static_cast<void (*)(int)>(&TP::Pause)>("Pause")
        .template Method<static_cast<void (*)(const GameObject*)>(&TP::Pause)>("Pause")
        .template Method<static_cast<void (*)(int)>(&TP::Resume)>("Resume")
        .template Method<static_cast<void (*)(const GameObject*)>(&TP::Resume)>("Resume")
        .template Method<static_cast<void (*)(int)>(&TP::Cancel)>("Cancel")
        .template Method<static_cast<void (*)(const GameObject*)>(&TP::Cancel)>("Cancel")
        .template Method<static_cast<void (*)(const GameObject*, bool)>(&TP::Cancel)>("Cancel")
        .template Method<&TP::PauseAll>("PauseAll")
        .template Method<&TP::ResumeAll>("ResumeAll")
        .template Method<&TP::CancelAll>("CancelAll")
        .template Method<&TP::KillAll>("KillAll")
        .template StaticGetter<&TP::RunningCount>("RunningCount");
  });

  // The binding layer's sampling calls go to the profiler entry (which
  // records nothing here).
  b.StaticClass<LuaProfilerSample>("LuaProfilerSample", [](auto& c) {
    c.template StaticGetter<[] { return ProfilerSample::IsEnable(); }>("IsEnable")
        .template Method<[](const std::string& name) { ProfilerSample::BeginSample(name); }>("BeginSample")
        .template Method<[] { ProfilerSample::EndSample(); }>("EndSample");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
