// The facade's post-processing entries: buffer sizes of a manager or the
// running handle, and single effects switched by name, the hot-map effect
// deciding for the whole component.
#include <string>
#include <typeindex>
#include <typeinfo>

#include "assets/config/GameSettingData.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "facade/LuaHelper.h"
#include "render/lights/PointLightEx.h"
#include "render/postprocess/IPostProcess.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/postprocess/PostProcessParams.h"
#include "render/postprocess/effects/TdBloom.h"
#include "render/postprocess/effects/TdColorGrading.h"
#include "render/postprocess/effects/TdToneMapping.h"
#include "render/postprocess/effects/TdFXAA3.h"
#include "render/postprocess/effects/TdFinal.h"
#include "render/postprocess/effects/TdHotmap.h"
#include "render/postprocess/effects/TdSSSS.h"

namespace Lumora::GameFramework {

namespace {

// Looks on the component's own object, so a script may pass whichever component sits beside the
// manager. Null in gives null out, and so does an object without a manager.
PostProcessManager* ManagerOf(engine::Component* component) {
  return component ? component->gameObject()->GetComponent<PostProcessManager>() : nullptr;
}

// The effect type of a name, in the operation's own naming; none for others.
std::optional<std::type_index> EffectType(const std::string& name, bool shortNames) {
  // One row ties both spellings to one type, so a new effect needs a single entry here to be
  // reachable from both state entries.
  struct Row {
    const char* longName;
    const char* shortName;
    std::type_index type;
  };
  static const Row kRows[] = {{"TdSSSS", "SSSS", typeid(TdSSSS)},
                              {"TdFXAA3", "FXAA3", typeid(TdFXAA3)},
                              {"TdBloom", "Bloom", typeid(TdBloom)},
                              {"TdFinal", "Final", typeid(TdFinal)},
                              {"TdHotmap", "Hotmap", typeid(TdHotmap)},
                              {"TdToneMapping", "ToneMapping", typeid(TdToneMapping)},
                              {"TdColorGrading", "ColorGrading", typeid(TdColorGrading)}};
  for (const Row& row : kRows) {
    // Just one column is compared, and exactly: with shortNames set "Bloom" matches and "TdBloom"
    // does not, without it the other way round.
    if (name == (shortNames ? row.shortName : row.longName)) return row.type;
  }
  return std::nullopt;
}

// The hot map switches the whole component on with it; off, the component
// stays on while the quality still wants post-processing.
void Switch(IPostProcess* effect, PostProcessManager* manager, bool isEnable) {
  // typeid on the dereferenced pointer yields the effect's dynamic type, so the hot map is
  // recognised through the interface pointer. Other effects have their own flag changed and leave
  // the manager alone.
  if (typeid(*effect) != typeid(TdHotmap)) {
    effect->Enable = isEnable;
    return;
  }
  if (isEnable) {
    effect->Enable = true;
    if (!manager->enabled()) manager->SetEnabled(true);
    return;
  }
  // The manager is switched off only if the settings no longer ask for post-processing; otherwise
  // the remaining effects would vanish together with the hot map. The effect's own flag is cleared
  // in either case.
  if (manager->enabled() && !GameSettingData::Instance().IsNeedPostprocess()) manager->SetEnabled(false);
  effect->Enable = false;
}

}  // namespace

// The scale is a percentage, so 75 is passed on as 0.75. The call is static and addresses no
// particular manager, unlike the overloads below.
void LuaHelper::SetPostProcessResolutionScale(int scale) {
  PostProcessManager::SetResolutionScale(static_cast<float>(scale) * 0.01f);
}

void LuaHelper::SetPostProcessResolutionScale(PostProcessManager* post, int scale) {
  if (!post) return;
  int width = 0;
  int height = 0;
  GameSettingData& settings = GameSettingData::Instance();
  // Zero selects the size the settings give without a scale, rather than a buffer scaled to
  // nothing; another value is a percentage as above.
  if (scale != 0) {
    settings.GetResolutionSize(static_cast<float>(scale) * 0.01f, width, height);
  } else {
    settings.GetResolutionSize(width, height);
  }
  // Starts from the current resolution so that its fields other than width and height reach the
  // manager unchanged.
  engine::Resolution resolution = engine::Screen::CurrentResolution();
  resolution.width = width;
  resolution.height = height;
  post->SetPostResolution(resolution);
}

void LuaHelper::SetPostProcessResolutionScale(engine::Component* component, int scale) {
  // The cast-free call picks the PostProcessManager overload by the pointer's type. Without a
  // manager nothing happens.
  if (PostProcessManager* post = ManagerOf(component)) SetPostProcessResolutionScale(post, scale);
}

void LuaHelper::SetPostProcessResolution(PostProcessManager* postCmpt, int width, int height) {
  // The size is taken as given, with no scaling or settings lookup, and the third field is passed
  // as 0.
  if (postCmpt) postCmpt->SetPostResolution({width, height, 0});
}

IPostProcess* LuaHelper::SetPostProcessState(const std::string& postName, bool isEnable) {
  PostProcessHandle* handle = PostProcessHandle::Instance();
  if (!handle) return nullptr;
  // The running handle serves as the component whose object is searched for a manager. With
  // checkParams false the parameter asset is not consulted, so an effect it disables can still be
  // switched.
  return SetPostProcessState(handle, postName, isEnable, false);
}

IPostProcess* LuaHelper::SetPostProcessState(engine::Component* component, const std::string& postName,
                                             bool isEnable, bool checkParams) {
  PostProcessManager* manager = ManagerOf(component);
  if (!manager) return nullptr;
  // A manager without parameters passes this check. An effect its parameters disable returns null
  // before the switch, so a request to turn it off is skipped as well.
  if (checkParams && manager->m_params && !manager->m_params->GetEffectEnable(postName)) return nullptr;
  const std::optional<std::type_index> type = EffectType(postName, false);
  // Long names are expected here, such as "TdBloom"; an unknown one returns null without a log.
  if (!type) return nullptr;
  IPostProcess* effect = manager->GetEffectListPost(*type);
  if (!effect) {
    // A known name whose effect the manager lacks is an error here, while SetPostProcessStateNew
    // returns null for the same case.
    throw engine::NullReferenceError(
        fmt::format("SetPostProcessState: '{}' has no effect {}", manager->gameObject()->Name(), postName));
  }
  Switch(effect, manager, isEnable);
  return effect;
}

// Stricter about its setup than SetPostProcessState: it takes the short names, such as "Bloom",
// requires the parameters, and logs a null manager, missing parameters or an unknown name before
// it returns null.
IPostProcess* LuaHelper::SetPostProcessStateNew(PostProcessManager* postManager, const std::string& postName,
                                                bool isEnable) {
  if (!postManager) {
    engine::Debug::LogError("SetPostProcessStateNew failed: postManager is null.");
    return nullptr;
  }
  const std::string& owner = postManager->gameObject()->Name();
  if (!postManager->m_params) {
    engine::Debug::LogError("后处理配置文件为空，请检查后处理配置文件 " + owner);
    return nullptr;
  }
  // Runs before the name lookup, so a name the parameters do not report as enabled returns null
  // silently and never reaches the log for unknown names.
  if (!postManager->m_params->GetEffectEnable(postName)) return nullptr;
  const std::optional<std::type_index> type = EffectType(postName, true);
  if (!type) {
    engine::Debug::LogError("未识别的后处理效果名: " + postName + ", postManager: " + owner);
    return nullptr;
  }
  IPostProcess* effect = postManager->GetEffectListPost(*type);
  if (!effect) return nullptr;
  Switch(effect, postManager, isEnable);
  return effect;
}

void LuaHelper::SetPostProcessBloomThreshold(PostProcessManager* post, float value) {
  if (!post) return;
  // A manager without a bloom effect is left as it is; the value is neither stored for later nor
  // reported.
  if (TdBloom* bloom = post->GetEffectListPost<TdBloom>()) bloom->threshold = value;
}

void LuaHelper::SetPointLightGroupState(int group, int state) { PointLightEx::SetGroupState(group, state); }

}  // namespace Lumora::GameFramework
