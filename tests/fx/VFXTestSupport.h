// The effect module on a counting fake loader: loads are recorded and
// completed by the test (with a template made from JSON, or nothing), and
// every UnloadAsset is counted. The wall clock is a counter the test moves;
// a CostlyEnable component on a template charges its cost each time an
// instance of it is activated.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "boot/ModuleManager.h"
#include "common/EngineFixture.h"
#include "core/CoreFixture.h"
#include "engine/Asset.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/WallClockTicks.h"
#include "fx/vfx/VFXModule.h"
#include "fx/vfx/VFXQualitySetting.h"
#include "fx/vfx/VFXRecords.h"
#include "render/quality/QualityHelper.h"

namespace vfx_testing {

using namespace Lumora::VFX;
using Lumora::GameFramework::CallbackDefine;
using Lumora::GameFramework::ModuleManager;
using Lumora::GameFramework::QualityHelper;
using Lumora::GameFramework::QualitySettingLevel;
using engine::GameObject;
using engine::Json;

inline int64_t g_ticks = 0;

class CostlyEnable : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "CostlyEnable"; }
  void Transfer(engine::Serializer& s) override {
    Behaviour::Transfer(s);
    s.Field("cost", cost);
  }
  int64_t cost = 0;

 protected:
  void OnEnable() override { g_ticks += cost; }
};

// The JSON of an effect template: a root with its quality setting.
struct FxTemplate {
  std::string name = "Fx";
  VFXType type = VFXType::Castle;
  VFXImportanceLevel importance = VFXImportanceLevel::Level_B;
  std::vector<int> counts{100, 200, 300};
  bool alwaysShow = false;
  int64_t cost = 0;
  bool withSetting = true;
  bool withAnimation = false;

  Json ToJson() const {
    Json components = Json::array();
    if (withSetting) {
      components.push_back({{"type", "VFXQualitySetting"},
                            {"vfxType", static_cast<int>(type)},
                            {"importanceLevel", static_cast<int>(importance)},
                            {"alwaysShow", alwaysShow},
                            {"qualityLevelParticleCounts", counts}});
    }
    if (cost) components.push_back({{"type", "CostlyEnable"}, {"cost", cost}});
    if (withAnimation) {
      components.push_back({{"type", "Animation"},
                            {"playAutomatically", false},
                            {"clips", Json::array({{{"name", "open"}, {"length", 2.0}},
                                                   {{"name", "close"}, {"length", 4.0}},
                                                   {{"name", "idle"}, {"length", 0.0}}})}});
    }
    return {{"name", name}, {"components", components}};
  }
};

class VFXModuleTest : public testing_support::CoreTest {
 protected:
  struct PendingLoad {
    std::string path;
    CallbackDefine::LoadHandler onLoaded;
    std::any param;
    bool isInData = true;
  };

  void SetUp() override {
    CoreTest::SetUp();
    // The budgets these tests count are MEDIUM's; a fresh process starts lower.
    QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::MEDIUM);
    engine::ComponentRegistry::Register<CostlyEnable>("CostlyEnable");
    g_ticks = 0;
    engine::WallClockTicks::SetSource([] { return g_ticks; });
    VFXModule::AssetLoader loader;
    loader.load = [this](const std::string& path, CallbackDefine::LoadHandler onLoaded, std::any param,
                         bool isInData) {
      ++loads;
      pending.push_back({path, std::move(onLoaded), std::move(param), isInData});
    };
    loader.unload = [this](const std::string& path) {
      ++unloads;
      unloaded.push_back(path);
    };
    VFXModule::SetAssetLoader(std::move(loader));
    ModuleManager::Instance().Add<VFXModule>(true);
    module = VFXModule::Instance();
    ASSERT_NE(module, nullptr);
  }

  // Completes the first pending load of path with a template made from fxTemplate (or a null result).
  void Complete(const std::string& path, const FxTemplate* fxTemplate) {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->path != path) continue;
      PendingLoad load = std::move(*it);
      pending.erase(it);
      std::any result;
      if (fxTemplate) {
        result = static_cast<engine::Object*>(
            engine::Asset::Create<engine::Template>(fxTemplate->name, fxTemplate->ToJson()));
      }
      load.onLoaded(result, load.param);
      return;
    }
    ADD_FAILURE() << "no pending load of " << path;
  }
  void Complete(const std::string& path, const FxTemplate& fxTemplate) { Complete(path, &fxTemplate); }

  // A loaded template: one request completed, then the task ended, so that the
  // template stays loaded with nothing waiting.
  void Preload(const std::string& path, const FxTemplate& fxTemplate) {
    const int id = VFXModule::LoadVFX(path, nullptr, true);
    Complete(path, fxTemplate);
    VFXModule::UnloadVFX(id);
  }

  // Frames of the module's update and the engine.
  void Frames(int n = 1, float dt = kStep) {
    for (int i = 0; i < n; ++i) {
      module->Update(dt);
      Step(1, dt);
    }
  }

  VFXTaskInfo* Task(int id) const { return module->FindTask(id); }
  VFXLoadState State(int id) const { return Task(id)->state; }
  GameObject* Instance(int id) const { return Task(id)->gameObject.Get(); }

  VFXModule* module = nullptr;
  std::vector<PendingLoad> pending;
  int loads = 0;
  int unloads = 0;
  std::vector<std::string> unloaded;
};

}  // namespace vfx_testing
