// The facade's post-processing switches and buffer sizes, driven by
// tests/facade/scripts/LuaHelperPostProcess.lua over a camera's manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/config/GameSettingData.h"
#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "facade/LuaHelperFixture.h"
#include "luabind/ClassBuilder.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/postprocess/PostProcessParams.h"
#include "render/postprocess/effects/TdBloom.h"
#include "render/postprocess/effects/TdFXAA3.h"
#include "render/postprocess/effects/TdHotmap.h"
#include "render/postprocess/effects/TdSSSS.h"

namespace {

using Lumora::GameFramework::GameConfig;
using Lumora::GameFramework::GameSettingData;

// Puts a post-processing manager on a camera, lets Lua switch its effects and buffer sizes, and
// reads the results back from the manager. Outcomes depend on three inputs that the tests vary:
// the effect list, the preset in m_params and the backup quality. SetUp gives the list, the
// quality and the design size known values, since the last two are global, while Preset replaces
// the preset as a whole. Fixed cases go through Run; Call executes a line of Lua with its own
// arguments.
class LuaHelperPostProcessTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("LuaHelperPostProcess");
    GameConfig::originWidth = 1080;
    GameConfig::originHeight = 1920;
    GameSettingData& settings = GameSettingData::Instance();
    // With no listed qualities the backup quality is the one that applies, so the tests steer
    // everything through it. The minimum resolution is off so that sizes follow from the scale
    // alone.
    settings.Qualities.clear();
    settings.EnableMinResolution = false;
    settings.BackupQuality.SetResolutionScale(0.5f);
    settings.BackupQuality.EnablePostprocess = false;

    auto* go = engine::GameObject::Create("Main Camera");
    camera = go->AddComponent<engine::Camera>();
    post = go->AddComponent<PostProcessManager>();
    // Every effect of the fixed list but the subsurface one.
    std::erase_if(post->EffectList, [](const engine::Ref<IPostProcess>& e) {
      // The null test comes first because typeid on a dereferenced null pointer throws. Null
      // entries stay in the list, and only the exact type is removed, not types derived from it.
      const IPostProcess* p = e.Get();
      return p && typeid(*p) == typeid(TdSSSS);
    });
    Set("post", post);
    Set("camera", camera);
    // A camera without a manager, for calls that have nothing to act on.
    Set("bare", engine::GameObject::Create("bare")->AddComponent<engine::Camera>());
  }
  void TearDown() override {
    GameConfig::originWidth = GameConfig::originHeight = 0;
    ScriptHost::TearDown();
  }
  // The leading = makes Lua use the code itself as the chunk name, so an error message shows the
  // failing call.
  void Call(const std::string& code) { state->DoString(code, "=" + code); }
  // A preset with the entries named, each on or off.
  void Preset(std::vector<std::pair<std::string, bool>> entries) {
    auto* params = engine::Asset::Create<PostProcessParams>();
    for (auto& [title, on] : entries) params->m_datas.push_back({title, on, {}});
    post->m_params = params;
  }

  engine::Camera* camera = nullptr;
  PostProcessManager* post = nullptr;
};

TEST_F(LuaHelperPostProcessTest, EffectsByTheirLongNames) {
  // Switched on first, so that the script's switching off is a visible change.
  post->GetEffectListPost<TdBloom>()->Enable = true;
  Run("SwitchByLongName");
  EXPECT_EQ(recorded, (std::vector<std::string>{"Bloom false", "nil", "nil"}));
  EXPECT_FALSE(post->GetEffectListPost<TdBloom>()->Enable);
}

TEST_F(LuaHelperPostProcessTest, APresetEntrySwitchedOffLeavesTheEffectAlone) {
  Preset({{"TdFXAA3", false}});
  // The effect starts on. The checked call returns nil and leaves it on, which the script records
  // as true; the unchecked call then turns it off.
  post->GetEffectListPost<TdFXAA3>()->Enable = true;
  Run("CheckedByThePreset");
  EXPECT_EQ(recorded, (std::vector<std::string>{"nil", "true"}));
  EXPECT_FALSE(post->GetEffectListPost<TdFXAA3>()->Enable) << "only the unchecked call switched it";
}

TEST_F(LuaHelperPostProcessTest, TheShortFormWorksOnTheRunningHandle) {
  // The short form names no manager, so this one must be the running handle, or the case would
  // test something else.
  ASSERT_EQ(PostProcessHandle::Instance(), post);
  Run("TheRunningHandle");
  EXPECT_EQ(recorded, (std::vector<std::string>{"Final"}));
}

TEST_F(LuaHelperPostProcessTest, AManagerWithoutTheEffectIsALuaError) { Run("MissingEffectIsALuaError"); }

TEST_F(LuaHelperPostProcessTest, TheNewFormNeedsAPresetAndItsOwnNames) {
  post->m_params = nullptr;
  Call("Record(tostring(LuaHelper.SetPostProcessStateNew(post, 'Bloom', true)))");
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);

  // Both names are on in the preset, so the refusal of "TdBloom" can come only from the name and
  // not from a missing or disabled entry.
  Preset({{"TdBloom", true}, {"Bloom", true}});
  recorded.clear();
  Run("NewForm");
  // "TdBloom" is on in the preset but not a name of this form; "FXAA3" has no
  // preset entry, so it gives null without a message.
  EXPECT_EQ(recorded, (std::vector<std::string>{"nil", "nil", "Bloom", "nil"}));
  // Clearing recorded does not clear the log: one error is left from the call without a preset,
  // and the unknown name and the null manager add two.
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 3u);
  EXPECT_TRUE(m_log.Contains("后处理配置文件为空，请检查后处理配置文件 Main Camera"));
  EXPECT_TRUE(m_log.Contains("未识别的后处理效果名: TdBloom, postManager: Main Camera"));
  EXPECT_TRUE(m_log.Contains("SetPostProcessStateNew failed: postManager is null."));
  EXPECT_FALSE(post->GetEffectListPost<TdBloom>()->Enable);
}

TEST_F(LuaHelperPostProcessTest, TheHotMapDecidesForTheWholeComponent) {
  // One row is a starting state, a call and the manager's expected state after it. The rows tell
  // apart what the hot map, the quality and an unrelated effect each contribute.
  struct Case {
    bool managerOn;
    bool qualityWantsPost;
    const char* call;
    bool managerAfter;
  };
  const Case cases[] = {
      {false, false, "cases.Hotmap(true)", true},   // on re-enables a disabled component
      {true, true, "cases.Hotmap(false)", true},    // the quality still needs it
      {true, false, "cases.Hotmap(false)", false},  // nothing needs it any more
      {false, false, "cases.Other(true)", false},   // another effect does not decide
  };
  for (const Case& c : cases) {
    // Manager and quality are set anew for each row; the effects carry over, which is why the
    // final check finds the hot map off after the last Hotmap(false).
    post->SetEnabled(c.managerOn);
    GameSettingData::Instance().BackupQuality.EnablePostprocess = c.qualityWantsPost;
    Call(c.call);
    EXPECT_EQ(post->enabled(), c.managerAfter) << c.call << " from " << c.managerOn;
  }
  EXPECT_FALSE(post->GetEffectListPost<TdHotmap>()->Enable);
}

TEST_F(LuaHelperPostProcessTest, BufferSizesByPercentAndByTheQuality) {
  // 50 percent of 1080 by 1920 is 540 by 960.
  Call("cases.Scale(50)");
  EXPECT_EQ(post->StoredResolution().width, 540);
  EXPECT_EQ(post->StoredResolution().height, 960);
  // 0 is the quality's own render size (its scale 0.5 of 1080 x 1920 here).
  GameSettingData::Instance().BackupQuality.SetResolutionScale(0.25f);
  // The scale has just become 0.25, and 0.25 of 1080 by 1920 is 270 by 480. The quality is thus
  // read at the time of the call, not when the manager was made.
  Call("cases.Scale(0)");
  EXPECT_EQ(post->StoredResolution().width, 270);
  EXPECT_EQ(post->StoredResolution().height, 480);
  // The percentage is again taken from the design width, 0.75 of 1080 = 810, and not from the 270
  // stored before.
  Call("cases.ScaleThroughAComponent(75)");
  EXPECT_EQ(post->StoredResolution().width, 810);
  Call("cases.Size(300, 200)");
  EXPECT_EQ(post->StoredResolution().width, 300);
  EXPECT_EQ(post->StoredResolution().height, 200);
  // An explicit size carries no refresh rate, so the field stays 0.
  EXPECT_EQ(post->StoredResolution().refreshRate, 0);
}

TEST_F(LuaHelperPostProcessTest, ThresholdAndTheRunningScale) {
  Run("Threshold");
  EXPECT_FLOAT_EQ(post->GetEffectListPost<TdBloom>()->threshold, 0.75f);
  Run("RunningScale");
  EXPECT_FLOAT_EQ(PostProcessHandle::ResolutionScale, 0.5f);
}

TEST_F(LuaHelperPostProcessTest, TheScriptsSeeTheEffectContractsMembers) {
  Run("EffectMembers");
  // Fatal on failure, since the lines below index all three entries.
  ASSERT_EQ(recorded.size(), 3u);
  // rfind with position 0 can match only at the start, so this is a prefix test. The next line
  // compares the last seven characters, and the text between is left open.
  EXPECT_EQ(recorded[0].rfind("Bloom:True ", 0), 0u);
  EXPECT_EQ(recorded[0].substr(recorded[0].size() - 7), " 3 true");
  EXPECT_EQ(recorded[1], "threshold,softKnee,radius,intensity");
  EXPECT_EQ(recorded[2], "true");  // the bloom's own DoDisable keeps its switch
  // Read from the C++ object, so the weight seen by the script is the effect's own field.
  EXPECT_EQ(post->GetEffectListPost<TdBloom>()->Weight, 3);
}

}  // namespace
