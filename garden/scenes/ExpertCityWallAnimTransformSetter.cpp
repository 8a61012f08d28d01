/*
 * Drives the wall-fall animation of a building part from the marks beneath it.
 * GenerateWallAnimComponentNew turns each mark's fall order into disabled tween components; Play
 * later restarts the activation tweens and adds smoke or a vertical effect under the mark's first
 * child. The pose setters, the generator and the text export start from ActiveMarks, while
 * PasteMarkInfo finds its targets by name and can therefore mark objects that had no mark.
 */
#include "garden/scenes/ExpertCityWallAnimTransformSetter.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <set>

#include "core/Debuger.h"
#include "engine/Animation.h"
#include "engine/DevicePlatform.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "fx/tween/MatrixTween.h"
#include "garden/scenes/ExpertCityChildren.h"
#include "render/scene/ParticleTextureController.h"

namespace {

using Type = ExpertCityWallAnimMarkType;

constexpr int kLinearEase = 1;

// The object's child at index, warned about when missing.
engine::Transform* ChildOrWarn(engine::Transform* parent, int index, std::string_view what) {
  if (parent && index < parent->ChildCount()) return parent->GetChild(index);
  engine::Debug::LogWarning(fmt::format("{} {} has no child {}: skipped", what,
                                        parent && parent->gameObject() ? parent->gameObject()->Name() : "?", index));
  return nullptr;
}

// Keeps empty pieces, so field positions stay fixed: "a##b" split on '#' gives "a", "" and "b".
// Empty text gives one empty piece.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

// Trims spaces, tabs and carriage returns first, so the last field of a line ending in "\r\n"
// still parses. An empty field, or a number too large for int32_t, returns false.
bool ParseInt(std::string field, int32_t& out) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!field.empty() && space(field.back())) field.pop_back();
  size_t first = 0;
  while (first < field.size() && space(field[first])) ++first;
  const char* begin = field.data() + first;
  const char* end = field.data() + field.size();
  // from_chars does not accept a leading plus sign, so it is stepped over here.
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, out);
  // Requiring ptr to reach the end rejects trailing characters; from_chars alone would read 12
  // from "12a" and report success.
  return ec == std::errc() && ptr == end && begin != end;
}

}  // namespace

void ExpertCityWallAnimTransformSetter::Transfer(engine::Serializer& s) {
  s.Field("intervalTime", intervalTime);
  s.Field("SmokeTemplate", SmokeTemplate);
  s.Field("VerticalEffectTemplate", VerticalEffectTemplate);
}

std::vector<ExpertCityWallAnimMark*> ExpertCityWallAnimTransformSetter::ActiveMarks() const {
  std::vector<ExpertCityWallAnimMark*> marks;
  gameObject()->GetComponentsInChildren(marks, false);
  return marks;
}

void ExpertCityWallAnimTransformSetter::SetAnimInitPosScale() {
  for (ExpertCityWallAnimMark* mark : ActiveMarks()) {
    engine::Transform* t = mark->transform();
    t->SetLocalScale(engine::Vector3::Zero());
    // Only walls are moved; the other kinds just scale. The height is set, not added, so calling
    // this twice gives the same pose.
    if (mark->Type == Type::Wall) {
      engine::Vector3 p = t->LocalPosition();
      p.y = 4.0f;
      t->SetLocalPosition(p);
    }
  }
}

void ExpertCityWallAnimTransformSetter::SetOriginalPosScale() {
  for (ExpertCityWallAnimMark* mark : ActiveMarks()) {
    engine::Transform* t = mark->transform();
    t->SetLocalScale(engine::Vector3::One());
    if (mark->Type == Type::Wall) {
      engine::Vector3 p = t->LocalPosition();
      p.y = 0.0f;
      t->SetLocalPosition(p);
    }
  }
}

void ExpertCityWallAnimTransformSetter::Play() {
  std::vector<engine::Animation*> animations;
  // The generator leaves the models' animations disabled. The true argument also gathers those on
  // inactive objects.
  gameObject()->GetComponentsInChildren(animations, true);
  for (engine::Animation* animation : animations) animation->SetEnabled(true);
  std::vector<UITween::MatrixTweenActive*> tweens;
  gameObject()->GetComponentsInChildren(tweens, false);
  for (UITween::MatrixTweenActive* tween : tweens) {
    // Off and on again: stops the tween and starts its forward play anew.
    tween->SetEnabled(false);
    tween->SetEnabled(true);
    auto* mark = tween->gameObject()->GetComponent<ExpertCityWallAnimMark>();
    // A tween without a mark is still restarted; it just gets no effect.
    if (!mark) continue;
    if (mark->Type == Type::Wall && SmokeTemplate.Get()) AddSmoke(*mark);
    if (mark->Type == Type::VerticalEffect && VerticalEffectTemplate.Get()) AddVerticalEffect(*mark);
  }
}

void ExpertCityWallAnimTransformSetter::AddSmoke(ExpertCityWallAnimMark& mark) {
  engine::Template* smoke = SmokeTemplate.Get();
  engine::Transform* holder = ChildOrWarn(mark.transform(), 0, "wall mark");
  if (!holder) return;
  const int count = holder->ChildCount();
  // Smoke is recognised by the name of the holder's last child, which is why the new instance is
  // renamed to the template's name below. Without this check each Play would add another copy.
  if (count > 0 && holder->GetChild(count - 1)->gameObject()->Name() == smoke->Name()) return;
  engine::GameObject* instance = smoke->Instantiate(holder);
  if (!instance) return;
  // The instance is inactive from here on, so its particle systems have to be gathered with
  // inactive objects included.
  instance->SetActive(false);
  instance->SetName(smoke->Name());
  const int unit = mark.WallSmokeEffectUnit;
  std::vector<engine::ParticleSystem*> systems;
  instance->GetComponentsInChildren(systems, true);
  for (engine::ParticleSystem* system : systems) {
    // The default unit of 2 gives at most 8 particles and a radius of 2.
    system->main().SetMaxParticles(4 * unit);
    system->shape().SetRadius(static_cast<float>(unit));
  }
}

// Expects the template's first child to hold two parts: child 0 with a particle system and child 1
// as the beam. When a part is missing, the instance stays in place and the settings that depend on
// that part keep the template's values.
void ExpertCityWallAnimTransformSetter::AddVerticalEffect(ExpertCityWallAnimMark& mark) {
  engine::Template* effect = VerticalEffectTemplate.Get();
  engine::Transform* holder = ChildOrWarn(mark.transform(), 0, "vertical-effect mark");
  // Any child in the holder counts as an effect already present, whatever its name, unlike the
  // name check for smoke.
  if (!holder || holder->ChildCount() > 0) return;
  engine::GameObject* instance = effect->Instantiate(holder);
  if (!instance) return;
  instance->SetName(effect->Name());
  const float unit = static_cast<float>(mark.VerticalEffectUnit);
  engine::Transform* inner = ChildOrWarn(instance->transform(), 0, "vertical effect");
  if (!inner) return;
  if (engine::Transform* first = ChildOrWarn(inner, 0, "vertical effect part")) {
    if (auto* system = first->gameObject()->GetComponent<engine::ParticleSystem>()) {
      // The default unit of 6 gives at most 12 particles and a radius of 3.
      system->main().SetMaxParticles(static_cast<int>(2.0f * unit));
      system->shape().SetRadius(0.5f * unit);
    }
  }
  engine::Transform* beam = ChildOrWarn(inner, 1, "vertical effect part");
  if (!beam) return;
  // The same factor sets the beam's z scale and its texture tiling, so the two grow together; unit
  // 6 gives about 0.402.
  const float scale = 0.067f * unit;
  engine::Vector3 s = beam->LocalScale();
  s.z = scale;
  beam->SetLocalScale(s);
  for (int i = 0; i < 2 && i < beam->ChildCount(); ++i) {
    if (auto* controller = beam->GetChild(i)->gameObject()->GetComponent<ParticleTextureController>()) {
      controller->SetTilingScaleX(scale);
    }
  }
}

// Can be run again after marks change: components already on a piece are reused and overwritten,
// not added twice.
void ExpertCityWallAnimTransformSetter::GenerateWallAnimComponentNew() {
  std::vector<ExpertCityWallAnimMark*> marks = ActiveMarks();
  if (marks.empty()) {
    engine::Debug::Log("未找到墙体动画组件");
    return;
  }
  // The stable sort keeps marks that share a FallIndex in the order they were found.
  std::stable_sort(marks.begin(), marks.end(),
                   [](const ExpertCityWallAnimMark* a, const ExpertCityWallAnimMark* b) { return a->FallIndex < b->FallIndex; });
  for (ExpertCityWallAnimMark* mark : marks) {
    engine::Transform* model = ChildOrWarn(mark->transform(), 0, "wall mark");
    if (!model) continue;
    // With the default interval of 0.1, FallIndex 3 gives a delay of 0.3. A special delay replaces
    // this product and is not added to it.
    const float delay = mark->IsSpecialFallDelay ? mark->SpecialFallDelay : intervalTime * static_cast<float>(mark->FallIndex);
    engine::GameObject* go = mark->gameObject();
    auto* active = go->GetComponent<UITween::MatrixTweenActive>();
    if (!active) active = go->AddComponent<UITween::MatrixTweenActive>();
    // Switched off before it is configured and left off; Play is what starts it.
    active->SetEnabled(false);
    active->ActiveFrom = 0.0f;
    active->ActiveTo = 1.0f;
    active->TargetComponent = mark->transform();
    active->ForwardDuration = delay;
    active->ForwardEase = kLinearEase;
    active->IgnoreTimeScale = false;
    active->ActiveObject = model;
    auto* animation = model->gameObject()->GetComponent<engine::Animation>();
    // A model without an Animation needs only the activation tween.
    if (!animation) continue;
    auto* enable = go->GetComponent<UITween::MatrixTweenComponentEnable>();
    if (!enable) enable = go->AddComponent<UITween::MatrixTweenComponentEnable>();
    enable->SetEnabled(false);
    // Uses the same delay as the activation tween, so the animation is due when its model is.
    enable->ForwardDuration = delay;
    enable->ForwardEase = kLinearEase;
    enable->IgnoreTimeScale = false;
    enable->TargetComponent = animation;
    enable->ActiveObject = animation;
    animation->SetEnabled(false);
  }
  engine::Debug::Log("生成子节点墙体动画组件完成，请手动保存");
}

std::string ExpertCityWallAnimTransformSetter::MarkInfoText() const {
  std::string text;
  for (const ExpertCityWallAnimMark* mark : ActiveMarks()) {
    if (mark->Type == Type::VerticalEffect) continue;
    // A wall named w1 with fall index 3 and default units becomes "w1#1#3#2#6". PasteMarkInfo
    // splits on '#' and newline, so names must contain neither.
    text += fmt::format("{}#{}#{}#{}#{}\n", mark->gameObject()->Name(), static_cast<int32_t>(mark->Type),
                        mark->FallIndex, mark->WallSmokeEffectUnit, mark->VerticalEffectUnit);
  }
  return text;
}

void ExpertCityWallAnimTransformSetter::CopyAllMarkInfoToClipboard() {
  const std::string text = MarkInfoText();
  engine::DevicePlatform::Current().SetClipboardText(text);
  engine::Debug::Log("拷贝所有标记信息到剪贴板完成: \n" + text);
}

void ExpertCityWallAnimTransformSetter::PasteAllMarkInfoToCurrentObject() {
  PasteMarkInfo(engine::DevicePlatform::Current().GetClipboardText());
}

void ExpertCityWallAnimTransformSetter::PasteMarkInfo(const std::string& text) {
  for (const std::string& line : Split(text, '\n')) {
    const std::vector<std::string> fields = Split(line, '#');
    // Also drops the empty piece that follows the final newline of the exported text.
    if (fields.size() <= 4) continue;
    // The search starts at this object and the first match wins, so with repeated names only one
    // object receives the values; PrintDuplicateMark lists such names.
    engine::GameObject* target = expert_city::FindChildByName(gameObject(), fields[0]);
    if (!target) {
      Lumora::GameFramework::Debuger::LogError("未找到对象：" + fields[0]);
      continue;
    }
    // All four numbers are parsed before the mark is touched, so a bad line cannot leave it half
    // updated.
    int32_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
      if (!ParseInt(fields[static_cast<size_t>(i + 1)], values[i])) {
        Lumora::GameFramework::Debuger::LogError(fmt::format("mark line '{}': '{}' is not an integer, the paste stops here", line,
                                      fields[static_cast<size_t>(i + 1)]));
        return;
      }
    }
    // The special delay and the grid count are not part of the text, so an existing mark keeps its
    // own.
    auto* mark = target->GetOrAddComponent<ExpertCityWallAnimMark>();
    mark->Type = static_cast<Type>(values[0]);
    mark->FallIndex = values[1];
    mark->WallSmokeEffectUnit = values[2];
    mark->VerticalEffectUnit = values[3];
  }
  engine::Debug::Log("粘贴所有标记信息到当前对象完成");
}

std::string ExpertCityWallAnimTransformSetter::PrintDuplicateMark() {
  std::set<std::string> seen;
  std::vector<std::string> repeated;
  for (const ExpertCityWallAnimMark* mark : ActiveMarks()) {
    if (mark->Type == Type::VerticalEffect) continue;
    const std::string& name = mark->gameObject()->Name();
    // insert reports false for a name already seen, so a name met three times is listed twice.
    if (!seen.insert(name).second) repeated.push_back(name);
  }
  std::string list;
  for (size_t i = 0; i < repeated.size(); ++i) list += (i ? "\n" : "") + repeated[i];
  engine::Debug::Log("以下带有标记的节点重名:\n" + list);
  return list;
}
