// The graphics-API choice on the headless plugin: which GPU tables are handed
// over, the report's texts and mark-file deletions, the restart path, the
// device list with the player's switch, and the bridge's recorded calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetDataInfo.h"
#include "assets/AssetModule.h"
#include "boot/ModuleManager.h"
#include "core/ConfigData.h"
#include "core/MD5Helper.h"
#include "engine/PlayerPrefs.h"
#include "engine/javabridge/JavaBridge.h"
#include "render/quality/HeadlessVkSetPlugin.h"
#include "render/quality/QualityFixture.h"
#include "render/quality/VkSet.h"
#include "render/quality/VkSetHelper.h"

namespace {

using namespace Lumora::GameFramework;
using engine::javabridge::JavaBridge;
using VulkanSet::HeadlessVkSetPlugin;
using VulkanSet::VkSet;
namespace fs = std::filesystem;

// Fixture for the launch flow. It adds the asset module, whose patch table the tests fill by hand,
// and the headless plugin, whose answers they set. The plugin is a shared singleton, so it is
// reset before each test body.
class VkSetHelperTest : public testing_support::QualityTest {
 protected:
  // The base fixture is built first because the module is added on top of it. A failed ASSERT_NE
  // here is fatal, so gtest skips the test body instead of running it with a null assets pointer.
  void SetUp() override {
    QualityTest::SetUp();
    ModuleManager::Instance().Add<AssetModule>(true);
    assets = AssetModule::Instance();
    ASSERT_NE(assets, nullptr);
    plugin().Reset();
  }
  static HeadlessVkSetPlugin& plugin() { return HeadlessVkSetPlugin::Instance(); }

  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // A downloaded patch entry whose file holds the text.
  void Patch(const std::string& name, const std::string& text) {
    // The entry's code is the MD5 of the text, so patching the same name with other text gives
    // another code. That difference is what the helper takes as a changed table.
    auto info = std::make_shared<AssetDataInfo>();
    info->subPath = "patch";
    info->filename = name;
    info->code = MD5Helper::GetMd5(text);
    info->status = AssetStatus::DOWNLOADED;
    Write(info->GetPersistentDataPath(), text);
    // Assigning through the index replaces an earlier entry of the same name, which lets a test
    // patch one table twice.
    assets->PatchTableForTests()[name] = info;
  }
  static std::vector<std::string> Methods() {
    std::vector<std::string> out;
    for (const auto& call : JavaBridge::Calls()) out.push_back(call.method);
    return out;
  }
  static int Count(const std::string& method) {
    int n = 0;
    // Adds the comparison as 0 or 1. The match is by method name alone, whatever class the call
    // went to, and covers the calls since the last ClearCalls.
    for (const auto& call : JavaBridge::Calls()) n += call.method == method;
    return n;
  }
  static bool MarkFile() { return fs::exists(HeadlessVkSetPlugin::MarkFilePath()); }
  static bool ForceOpenGlFile() { return fs::exists(HeadlessVkSetPlugin::ForceOpenGlFilePath()); }
  std::vector<std::string> Traces(std::string_view prefix) const {
    std::vector<std::string> out;
    // Looks at plain Log entries only and keeps their order. The log accumulates, so a test that
    // expects exactly one line per run has to clear it between runs.
    for (const std::string& line : m_log.Messages(engine::LogType::Log)) {
      if (line.starts_with(prefix)) out.push_back(line);
    }
    return out;
  }
  void SetApi(engine::GraphicsDeviceType type) {
    // Starts from the current values so that changing the API leaves the other system information
    // as the fixture set it.
    engine::SystemInfoValues values = engine::SystemInfo::Current();
    values.graphicsDeviceType = type;
    engine::SystemInfo::Set(values);
  }

  AssetModule* assets = nullptr;
};

TEST_F(VkSetHelperTest, OnlyTablesChangedDuringTheHotUpdateAreHandedOver) {
  Patch("gpus_p", "p table");
  // Records the code of each table as it stands before the hot update. This must come before the
  // second Patch, or gpus_r would count as known from the start.
  VkSetHelper::OnLaunchStart();
  // A missing table still gets a key, with an empty code, so at() finds both names. Any code that
  // arrives later then differs from the empty one.
  EXPECT_EQ(VkSetHelper::FileCodesBefore().at("gpus_p"), MD5Helper::GetMd5("p table"));
  EXPECT_EQ(VkSetHelper::FileCodesBefore().at("gpus_r"), "") << "absent";
  Patch("gpus_r", "r table");  // arrives with the hot update
  JavaBridge::ClearCalls();
  m_log.Clear();

  EXPECT_FALSE(VkSetHelper::CheckAndApplyGPUConfig("gpus_p")) << "unchanged";
  EXPECT_TRUE(JavaBridge::Calls().empty());
  EXPECT_TRUE(VkSetHelper::CheckAndApplyGPUConfig("gpus_r"));
  ASSERT_EQ(JavaBridge::Calls().size(), 1u);
  const auto& call = JavaBridge::Calls()[0];
  EXPECT_EQ(call.className, "com.vk.set.VkSet");
  EXPECT_EQ(call.method, "WhiteFile");
  ASSERT_EQ(call.args.size(), 2u);
  EXPECT_EQ(std::get<std::string>(call.args[0]), "gpus_r.json");
  const std::string body = "r table";
  // The second argument carries the bytes of the file, not its path, so the expected value is
  // built from the text itself.
  EXPECT_EQ(std::get<std::vector<uint8_t>>(call.args[1]), std::vector<uint8_t>(body.begin(), body.end()));
  EXPECT_TRUE(m_log.Contains("write file : gpus_r.json"));
  std::ifstream stored(HeadlessVkSetPlugin::TablePath("gpus_r.json"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), "r table");

  // Only the patch table counts; an unreadable file is not handed over.
  assets->PatchTableForTests().erase("gpus_r");
  // The file written by Patch is still on disk at this point. Dropping the table entry is enough
  // to make the call return false.
  EXPECT_FALSE(VkSetHelper::CheckAndApplyGPUConfig("gpus_r"));
  // The text "other" has a code that differs from the empty one taken at launch, so the change
  // check passes and only the removed file can stop the hand-over.
  Patch("gpus_r", "other");
  fs::remove(assets->PatchTableForTests()["gpus_r"]->GetPersistentDataPath());
  JavaBridge::ClearCalls();
  EXPECT_FALSE(VkSetHelper::CheckAndApplyGPUConfig("gpus_r"));
  EXPECT_TRUE(JavaBridge::Calls().empty());
}

TEST_F(VkSetHelperTest, AMarkFileFromACrashStaysUnlessTheOptimisticTableChanged) {
  // The plugin answers with plain integers, hence the cast. This reason is the one under which the
  // report leaves the mark file in place, so any deletion below must come from a changed table.
  plugin().answers.reason = static_cast<int>(VkSet::ReasonType::REASON_MARK_FILE);
  VkSet::CreateMarkFile();
  VkSetHelper::OnLaunchStart();
  // gpus_p was absent at launch start and is present now, so it is handed over once. That alone
  // does not delete the mark file; a change of gpus_r is needed for it.
  Patch("gpus_p", "p2");
  VkSetHelper::OnLaunchFinish(false);
  EXPECT_EQ(Count("WhiteFile"), 1);
  EXPECT_TRUE(MarkFile()) << "gpus_p alone keeps changed false";
  EXPECT_EQ(Count("DeleteMarkFileUseRFile"), 0);

  JavaBridge::ClearCalls();
  // Starts a second launch before gpus_r exists, so its code is again recorded as empty and the
  // patch that follows counts as a change.
  VkSetHelper::OnLaunchStart();
  Patch("gpus_r", "r2");
  VkSetHelper::OnLaunchFinish(false);
  // The reason is still the mark-file one, so this deletion is owed to the new gpus_r table and
  // not to the report.
  EXPECT_EQ(Count("DeleteMarkFileUseRFile"), 1);
  EXPECT_FALSE(MarkFile());
}

TEST_F(VkSetHelperTest, TheReportNamesThePluginsDecisionInTheLogAndTheTrace) {
  VkSet::CreateMarkFile();
  device->SetDeviceModel("SM-G9910");
  // In order: graphics name, config, reason, system version and phone name. The phone name differs
  // from the device model set above on purpose, which shows that the log line takes the model from
  // the device and the trace takes it from the plugin.
  plugin().answers = {"Adreno (TM) 660", 0, static_cast<int>(VkSet::ReasonType::REASON_NONE), 1.5f, "Galaxy S21"};
  SetApi(engine::GraphicsDeviceType::OpenGLES3);
  VkSetHelper::OnLaunchStart();
  VkSetHelper::OnLaunchFinish(false);
  // The line says the mark file exists although it is gone by the end of the test, so the state is
  // read before the deletion. Moving the deletion ahead of the log would turn True into False.
  EXPECT_EQ(Traces("[VKQUALITY]"),
            std::vector<std::string>{"[VKQUALITY]GPU:Adreno (TM) 660 graphicsDeviceType:OpenGLES3 deviceModel:SM-G9910 "
                                     "config:None reason:REASON_NONE MarkFileIsExists:True LogicMarkFileIsExists:False"});
  // The field graversion carries the text for the plugin's config, not a version number. Reason
  // REASON_NONE while OpenGL is running has no text of its own and falls back to the general
  // failure text.
  EXPECT_EQ(Traces("[Trace] vulkan_set"),
            std::vector<std::string>{R"([Trace] vulkan_set {"model":"Galaxy S21","graname":"Adreno (TM) 660",)"
                                     R"("graversion":"业务未启用","sysversion":1.5,"param":"OpenGLES3",)"
                                     R"("response_type":"Vulkan设置失败"})"});
  // No table changed in this launch, so the deletion comes from the report: a reason other than
  // the mark-file one clears the file.
  EXPECT_EQ(Count("DeleteMarkFileUseRFile"), 1);
  EXPECT_FALSE(MarkFile());
  EXPECT_EQ(plugin().enableStateCalls, 1);
  EXPECT_FALSE(plugin().enableState);
}

TEST_F(VkSetHelperTest, DescriptionAndConfigurationTexts) {
  // One row is a full set of inputs followed by the two texts and the mark-file state expected
  // after the report.
  struct Case {
    engine::GraphicsDeviceType api;
    int config, reason;
    bool markFile, logicMarkFile, forceOpenGl, switchOn;
    const char* configText;
    const char* desc;
    bool markFileAfter;
  };
  using T = engine::GraphicsDeviceType;
  // With Vulkan running, the description depends on whether there was a mark file to delete. With
  // OpenGL it follows the reason: 1 to 6 have their own texts and 9 falls back to the general one.
  // The third row also sets the logic mark, the forced flag and the switch off, and its text joins
  // three parts with commas, where the fourth row has just the first part. Reason 6 is the one row
  // that keeps the mark file.
  const Case cases[] = {
      {T::Vulkan, 2, 0, true, false, false, true, "乐观表", "删除MarkFile成功", false},
      {T::Vulkan, 1, 0, false, false, false, true, "保守表", "", false},
      {T::OpenGLES3, 0, 1, false, true, true, false, "未配置", "一票否决,配置禁用,手动禁用", false},
      {T::OpenGLES3, 0, 1, false, false, false, true, "业务未启用", "一票否决", false},
      {T::OpenGLES3, 0, 2, true, false, false, true, "业务未启用", "型号未配置", false},
      {T::OpenGLES3, 0, 3, false, false, false, true, "业务未启用", "Android版本限制", false},
      {T::OpenGLES3, 0, 4, false, false, false, true, "业务未启用", "Vulkan版本限制", false},
      {T::OpenGLES3, 0, 5, false, false, false, true, "业务未启用", "模拟器", false},
      {T::OpenGLES3, 0, 6, true, false, false, true, "业务未启用", "启动闪退", true},
      {T::OpenGLES3, 0, 9, false, false, false, true, "业务未启用", "Vulkan设置失败", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    SetApi(c.api);
    plugin().answers.config = c.config;
    plugin().answers.reason = c.reason;
    // Files and preferences outlive a row, so every input is written both ways. The row with
    // reason 6 leaves its mark file behind, and the last row needs it removed again.
    c.markFile ? VkSet::CreateMarkFile() : VkSet::ForceDeleteMarkFile();
    c.logicMarkFile ? VkSet::CreateLogicMarkFile() : VkSet::DeleteLogicMarkFile();
    engine::PlayerPrefs::SetInt(VkSetHelper::kForceOpenGlKey, c.forceOpenGl ? 1 : 0);
    engine::PlayerPrefs::SetInt(VkSetHelper::kSwitchOnKey, c.switchOn ? 1 : 0);
    // Without this the traces of earlier rows would still be found and the count of one below
    // would fail from the second row on.
    m_log.Clear();
    VkSetHelper::ApplyData(false);
    const auto traces = Traces("[Trace] vulkan_set");
    ASSERT_EQ(traces.size(), 1u);
    // The closing quote is part of the search text. It makes the match exact, so an empty
    // description is told apart from a longer one, and "一票否决" does not match the joined text of
    // the third row.
    EXPECT_NE(traces[0].find(std::string("\"graversion\":\"") + c.configText + "\""), std::string::npos) << traces[0];
    EXPECT_NE(traces[0].find(std::string("\"response_type\":\"") + c.desc + "\""), std::string::npos) << traces[0];
    EXPECT_EQ(MarkFile(), c.markFileAfter);
  }
}

TEST_F(VkSetHelperTest, ARestartHandsOverAndDeletesTheMarkFileButDoesNotReport) {
  VkSet::CreateMarkFile();
  VkSetHelper::OnLaunchStart();
  // The argument true marks a restart. The tables are still compared, but the report with its log
  // line, trace and enable state is left out.
  VkSetHelper::OnLaunchFinish(true);
  EXPECT_TRUE(MarkFile()) << "nothing changed";
  EXPECT_TRUE(Traces("[VKQUALITY]").empty());
  EXPECT_TRUE(Traces("[Trace] vulkan_set").empty());
  EXPECT_EQ(Count("SetEnableState"), 0);

  VkSetHelper::OnLaunchStart();
  Patch("gpus_r", "r3");
  // gpus_r was patched after the start, so it counts as changed and its hand-over deletes the mark
  // file on the restart path too.
  VkSetHelper::OnLaunchFinish(true);
  EXPECT_FALSE(MarkFile());
  EXPECT_EQ(Count("DeleteMarkFileUseRFile"), 1);
  // The log has not been cleared since the test began, so this covers both restarts.
  EXPECT_TRUE(Traces("[VKQUALITY]").empty());
}

TEST_F(VkSetHelperTest, TheDeviceListAndTheSwitchKeepTheForcedOpenGlFile) {
  device->SetDeviceModel("SM-A515F");
  Patch("device_d", R"({"AllowDevice": ["SM-A515F", "Pixel 3"]})");
  // The device model stands in the AllowDevice array, which forces OpenGL: the plugin's file is
  // created and the preference behind IsForceOpenGL is set.
  VkSetHelper::CheckAndApplyDeviceConfig("device_d");
  EXPECT_TRUE(ForceOpenGlFile()) << "listed, switch on";
  EXPECT_TRUE(VkSetHelper::IsForceOpenGL());
  // The applied list is remembered by two preferences, its code under the table's name and the
  // application version under the same name with "_version". Together they decide whether a later
  // call has anything to do.
  EXPECT_EQ(engine::PlayerPrefs::GetString("device_d"), MD5Helper::GetMd5(R"({"AllowDevice": ["SM-A515F", "Pixel 3"]})"));
  EXPECT_EQ(engine::PlayerPrefs::GetString("device_d_version"), ConfigData::Instance().Version);

  VkSetHelper::SwitchVulkan(false);
  EXPECT_TRUE(ForceOpenGlFile());
  // Turning the switch on does not override the device list. The preference records the player's
  // wish, yet the file stays while the forced flag is set.
  VkSetHelper::SwitchVulkan(true);
  EXPECT_TRUE(ForceOpenGlFile()) << "still listed";
  EXPECT_EQ(engine::PlayerPrefs::GetInt(VkSetHelper::kSwitchOnKey), 1);

  // An unlisted device: off creates the file, on deletes it.
  device->SetDeviceModel("Other");
  // The result of the list is kept in this preference and is not worked out again when the model
  // changes, so the test clears it by hand to stand for an unlisted device.
  engine::PlayerPrefs::SetInt(VkSetHelper::kForceOpenGlKey, 0);
  VkSetHelper::SwitchVulkan(false);
  EXPECT_TRUE(ForceOpenGlFile());
  EXPECT_FALSE(VkSetHelper::IsVulkanSwitchOn());
  VkSetHelper::SwitchVulkan(true);
  EXPECT_FALSE(ForceOpenGlFile());
}

TEST_F(VkSetHelperTest, TheDeviceListIsAppliedOncePerCodeAndVersion) {
  device->SetDeviceModel("SM-A515F");
  // The model appears here as a key of an object. Only an array counts as a list, so the device is
  // treated as unlisted.
  const std::string list = R"({"AllowDevice": {"SM-A515F": true}})";
  Patch("device_d", list);
  VkSetHelper::CheckAndApplyDeviceConfig("device_d");
  EXPECT_FALSE(ForceOpenGlFile()) << "an object is not a list";
  // The default of -1 proves that 0 was really written and is not just the answer for a missing
  // key.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(VkSetHelper::kForceOpenGlKey, -1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetString("device_d"), MD5Helper::GetMd5(list)) << "written all the same";

  JavaBridge::ClearCalls();
  VkSetHelper::CheckAndApplyDeviceConfig("device_d");
  EXPECT_TRUE(JavaBridge::Calls().empty()) << "same code, same version";
  // The code still matches, so the different version alone has to trigger the second application.
  // For an unlisted device that shows as one call deleting the file.
  engine::PlayerPrefs::SetString("device_d_version", "0.1");
  VkSetHelper::CheckAndApplyDeviceConfig("device_d");
  EXPECT_EQ(Count("DeleteForceOpenGlFile"), 1) << "a new application version applies it again";

  // Text that is not JSON: dropped, preferences kept.
  Patch("device_d", "{not json");
  JavaBridge::ClearCalls();
  VkSetHelper::CheckAndApplyDeviceConfig("device_d");
  EXPECT_TRUE(JavaBridge::Calls().empty());
  // The stored code is still that of the last list that could be parsed. The broken text is not
  // remembered as applied.
  EXPECT_EQ(engine::PlayerPrefs::GetString("device_d"), MD5Helper::GetMd5(list));
  assets->PatchTableForTests().erase("device_d");
  VkSetHelper::CheckAndApplyDeviceConfig("device_d");
  EXPECT_TRUE(JavaBridge::Calls().empty()) << "no entry";
}

TEST_F(VkSetHelperTest, TheBridgeRecordsCallsAndAnUnknownClassAnswersDefaults) {
  JavaBridge::ClearCalls();
  engine::javabridge::AndroidJavaClass missing("com.example.Missing");
  // A call on an unknown class does not fail. It gives the default of the asked type, 0 for an
  // integer and an empty string for text, and is recorded like any other call.
  EXPECT_EQ(missing.CallStatic<int32_t>("Anything", std::string("x")), 0);
  EXPECT_EQ(missing.CallStatic<std::string>("Anything"), "");
  EXPECT_TRUE(m_log.Contains("JavaBridge: no class com.example.Missing"));
  ASSERT_EQ(JavaBridge::Calls().size(), 2u);
  EXPECT_EQ(JavaBridge::Calls()[0].className, "com.example.Missing");
  EXPECT_EQ(std::get<std::string>(JavaBridge::Calls()[0].args[0]), "x");
  // SupportVulkan follows the plugin's config: false as it stands after the reset, true once the
  // config is 1.
  EXPECT_TRUE(VkSetHelper::SupportVulkan() == false);
  plugin().answers.config = 1;
  EXPECT_TRUE(VkSetHelper::SupportVulkan());
  EXPECT_EQ(VkSet::GetPhoneName(), "Pixel 7") << "the device model by default";
}

}  // namespace
