// PC and ChromeOS detection through the device bridge, the input map handed
// to the PC input-mapping library on the PC edition, and the remapping
// listener's diagnostics.
#include "ui/GooglePlayGamesPlatformManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/ModuleManager.h"
#include "boot/launch/CheckHotFix.h"
#include "core/CoreFixture.h"
#include "engine/DevicePlatform.h"
#include "platform/sdk/headless/HeadlessSdk.h"
#include "ui/InputMappingProvider.h"
#include "ui/InputModule.h"

namespace {

using namespace Lumora::GameFramework;
using inputmapping::InputAction;
using inputmapping::InputControls;
using inputmapping::InputEnums;
using inputmapping::InputGroup;
using inputmapping::InputIdentifier;
using inputmapping::InputMap;
using Strings = std::vector<std::string>;

// Scripts the device's system features, runs the manager's Init and checks what follows: the
// platform flags, the calls made on a scripted input-mapping client, the input map its provider
// returns and the lines the remapping listener logs. Features must be set before Init, because the
// first Init settles the answer. The manager, the module manager and the installed client are
// process-wide, so a test with several cases has to renew them between cases. The listener tests
// skip the client and call the listener directly, against the map declared in
// InputMappingProvider.
constexpr const char* kPCFeature = "com.google.android.play.feature.HPE_EXPERIENCE";
// Both names must equal the ones Init asks the device for; otherwise the scripted answers would
// not reach isPC and isChromeOS.
constexpr const char* kChromeOSFeature = "org.chromium.arc";

// Keeps plain pointers to a device and a client that are handed over at installation. They go
// stale when another one is installed in their place.
class PCInputMapTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    device = &engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
    device->SetNetworkType(engine::NetworkType::Mobile);
    qbgame::Headless::HeadlessSdk::Install();
    auto owned = std::make_unique<inputmapping::ScriptedInputMappingClient>();
    // Taken before the move, which leaves owned empty.
    client = owned.get();
    inputmapping::Input::InstallClient(std::move(owned));
  }
  void TearDown() override {
    // The device goes before the base fixture's own teardown; the device pointer must not be used
    // after this.
    engine::DevicePlatform::Uninstall();
    CoreTest::TearDown();
  }
  engine::ScriptedDevicePlatform* device = nullptr;
  inputmapping::ScriptedInputMappingClient* client = nullptr;
};

TEST_F(PCInputMapTest, DetectionRunsOnceAndDecidesTheInputModule) {
  struct Case {
    const char* name;
    bool pc, chromeOS;
    bool anyValid;
    Strings clientCalls;
  } cases[] = {
      {"phone", false, false, false, {}},
      {"ChromeOS: the module, no input map", false, true, true, {}},
      {"PC edition", true, false, true,
       {"SetInputMappingProvider", "RegisterRemappingListener", "SetInputContext"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset, the Init of the second and third case would keep the first case's answer.
    // The fresh client starts with an empty call list, so the calls compared below belong to this
    // case alone.
    GooglePlayGamesPlatformManager::Reset();
    inputmapping::Input::InstallClient(std::make_unique<inputmapping::ScriptedInputMappingClient>());
    // The pointer from SetUp, or from the previous case, refers to the client just replaced. The
    // cast holds because a scripted client was installed one line earlier.
    client = static_cast<inputmapping::ScriptedInputMappingClient*>(inputmapping::Input::GetInputMappingClient());
    device->SetSystemFeature(kPCFeature, c.pc);
    device->SetSystemFeature(kChromeOSFeature, c.chromeOS);
    // Two accessors differing by one capital: instance() can be called before Init and reports no
    // platform, while Instance() is null until Init has run.
    EXPECT_FALSE(GooglePlayGamesPlatformManager::instance().IsAnyValidPlatform()) << "before Init";
    EXPECT_EQ(GooglePlayGamesPlatformManager::Instance(), nullptr);
    // The device outlives the cases and keeps counting, so the test compares differences: one Init
    // costs two queries, one for each feature.
    const int queries = device->SystemFeatureQueries();
    GooglePlayGamesPlatformManager::Init();
    EXPECT_EQ(device->SystemFeatureQueries(), queries + 2);
    auto* m = GooglePlayGamesPlatformManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->isPC, c.pc);
    EXPECT_EQ(m->isChromeOS, c.chromeOS);
    EXPECT_EQ(m->IsAnyValidPlatform(), c.anyValid);
    EXPECT_EQ(client->Calls(), c.clientCalls);
    // ChromeOS counts as a valid platform but gets no client; that belongs to the PC edition
    // alone.
    EXPECT_EQ(m->_inputMappingClient != nullptr, c.pc);
    // Once per process: a later change of the device is not seen.
    device->SetSystemFeature(kPCFeature, !c.pc);
    // The query count stays at + 2 and isPC keeps its old value although the feature was just
    // inverted, so the second Init did not ask again.
    GooglePlayGamesPlatformManager::Init();
    EXPECT_EQ(device->SystemFeatureQueries(), queries + 2);
    EXPECT_EQ(GooglePlayGamesPlatformManager::Instance(), m);
    EXPECT_EQ(m->isPC, c.pc);

    // Modules left from the previous case would hide the effect of the new detection.
    // InitFullModules has to follow Init, since the detected platform decides whether InputModule
    // exists.
    ModuleManager::DestroyInstance();
    ModuleManager::Instance().InitFullModules();
    EXPECT_EQ(ModuleManager::Instance().Get<InputModule>() != nullptr, c.anyValid);
    EXPECT_EQ(CheckHotFix::NeedsTip(1e9f), !c.anyValid) << "the launch's size question";
  }
}

TEST_F(PCInputMapTest, OnThePCEditionTheClientGetsProviderListenerAndContext) {
  device->SetSystemFeature(kPCFeature, true);
  GooglePlayGamesPlatformManager::Init();
  ASSERT_NE(client->Provider(), nullptr);
  ASSERT_NE(client->Listener(), nullptr);
  ASSERT_NE(client->Context(), nullptr);
  EXPECT_EQ(client->Context()->contextLabel, "Main");
  EXPECT_EQ(client->Context()->inputContextId.versionString, "1.0.0");
  EXPECT_EQ(client->Context()->inputGroups.size(), 3u);

  // Plays the library's part by asking the registered provider for the map.
  const InputMap map = client->Provider()->OnProvideInputMap();
  ASSERT_EQ(map.inputGroups.size(), 3u);
  EXPECT_EQ(map.inputMapId.versionString, "1.0.0");
  EXPECT_EQ(map.inputMapId.uniqueId, 0);
  EXPECT_TRUE(map.mouseSettings.allowMouseSensitivityAdjustment);
  EXPECT_FALSE(map.mouseSettings.invertMouseMovement);
  EXPECT_EQ(map.inputRemappingOption, InputEnums::REMAP_OPTION_ENABLED);
  ASSERT_EQ(map.reservedControls.size(), 1u);
  // The same keycode as the Cancel action in the table below, whose own remapping is off as well.
  EXPECT_EQ(map.reservedControls[0].keycodes, std::vector<int>{111});
  EXPECT_TRUE(map.reservedControls[0].mouseActions.empty());

  // One expected action. Ids are unique across the whole map and not per group, which matters
  // because the two keyboard groups share labels: "Camera Pan Up" is both 5 and 10.
  struct Row {
    int64_t id;
    const char* label;
    std::vector<int> keys, mouse;
    InputEnums option;
  };
  const InputEnums on = InputEnums::REMAP_OPTION_ENABLED, off = InputEnums::REMAP_OPTION_DISABLED;
  const std::vector<std::vector<Row>> groups = {
      {{1, "Camera Panning", {}, {8}, off},
       {2, "Select", {}, {10}, off},
       {3, "Zoom In", {}, {5}, off},
       {4, "Zoom Out", {}, {6}, off}},
      {{0, "Cancel", {111}, {}, off},
       {5, "Camera Pan Up", {51}, {}, on},
       {6, "Camera Pan Down", {47}, {}, on},
       {7, "Camera Pan Left", {29}, {}, on},
       {8, "Camera Pan Right", {32}, {}, on},
       {9, "Camera Pan Boost", {59}, {}, on}},
      {{10, "Camera Pan Up", {19}, {}, on},
       {11, "Camera Pan Down", {20}, {}, on},
       {12, "Camera Pan Left", {21}, {}, on},
       {13, "Camera Pan Right", {22}, {}, on},
       {14, "Camera Pan Boost)", {60}, {}, on}},
  };
  const char* groupLabels[] = {"Mouse Action", "Keyboard Action", "Keyboard Action (Alternative)"};
  // A group's option does not have to match all of its actions: the first keyboard group is on
  // while Cancel inside it is off.
  const InputEnums groupOptions[] = {off, on, on};
  for (size_t g = 0; g < 3; ++g) {
    const InputGroup& group = map.inputGroups[g];
    EXPECT_EQ(group.groupLabel, groupLabels[g]);
    EXPECT_EQ(group.inputGroupId.uniqueId, static_cast<int64_t>(g));
    EXPECT_EQ(group.inputRemappingOption, groupOptions[g]);
    // Stops the test on a different length, before the loop indexes past the end of the shorter
    // list.
    ASSERT_EQ(group.inputActions.size(), groups[g].size());
    for (size_t a = 0; a < groups[g].size(); ++a) {
      const InputAction& action = group.inputActions[a];
      const Row& row = groups[g][a];
      SCOPED_TRACE(row.id);
      EXPECT_EQ(action.inputActionId.uniqueId, row.id);
      EXPECT_EQ(action.actionLabel, row.label);
      EXPECT_EQ(action.inputControls.keycodes, row.keys);
      EXPECT_EQ(action.inputControls.mouseActions, row.mouse);
      EXPECT_EQ(action.inputRemappingOption, row.option);
    }
  }
  EXPECT_FALSE(CheckHotFix::NeedsTip(1e9f)) << "the PC edition skips the size question";
}

TEST_F(PCInputMapTest, AFailingDeviceQueryLeavesAPhone) {
  device->SetSystemFeature(kPCFeature, true);
  // The feature is set to true and the query then made to fail, so a false isPC can come from
  // nothing but the failure. Init still creates the manager, logs a single error and leaves the
  // client untouched.
  device->FailSystemFeatureQueries("package manager gone");
  GooglePlayGamesPlatformManager::Init();
  ASSERT_NE(GooglePlayGamesPlatformManager::Instance(), nullptr);
  EXPECT_FALSE(GooglePlayGamesPlatformManager::Instance()->isPC);
  EXPECT_FALSE(GooglePlayGamesPlatformManager::Instance()->isChromeOS);
  EXPECT_EQ(m_log.Messages(engine::LogType::Error), Strings{"package manager gone"});
  EXPECT_TRUE(client->Calls().empty());
}

// The listener's log for a remapped map of one group of the given actions.
Strings RemapLog(testing_support::LogCapture& log, std::vector<InputAction> actions,
                 InputEnums groupOption = InputEnums::REMAP_OPTION_ENABLED,
                 InputEnums mapOption = InputEnums::REMAP_OPTION_ENABLED) {
  log.Clear();
  // Works on a copy. The declared map has to stay as it is, because the listener takes an action's
  // original keys from there.
  InputMap map = InputMappingProvider::Statics().inputMap;
  map.inputRemappingOption = mapOption;
  map.inputGroups = {InputGroup::Create("g", std::move(actions), 1, groupOption)};
  InputSDKRemappingListener().OnInputMapChanged(map);
  Strings lines;
  // Errors get an "E " prefix, so an expected list checks the severity along with the text and the
  // order.
  for (const auto& e : log.Entries()) lines.push_back(std::string(e.type == engine::LogType::Error ? "E " : "") + e.message);
  return lines;
}

// An action as it comes back after remapping. Its own controls are left empty, which shows that
// the "from" key in the log is looked up by id in the declared map. The mouse action 7 must not
// appear in the log.
InputAction Remapped(int64_t id, const std::string& version, std::vector<int> keys,
                     InputEnums option = InputEnums::REMAP_OPTION_ENABLED) {
  InputAction a = InputAction::Create("x", id, InputControls::Create({}, {}), option);
  // Replaces the identifier so that the test picks the version; an empty one stands for an action
  // without a version.
  a.inputActionId = InputIdentifier::Create(version, id);
  a.remappedInputControls = InputControls::Create(std::move(keys), {7});
  return a;
}

TEST_F(PCInputMapTest, RemappingListenerLogsWhatItFound) {
  // Action 5 is declared with key 51. Its empty version does not prevent the lookup.
  EXPECT_EQ(RemapLog(m_log, {Remapped(5, "", {52})}),
            (Strings{"Received update on remapped controls.",
                     "Found Input Action with id 5 remapped from key (51) to key (52)"}));
  // Several keys are joined with " + " inside one pair of brackets.
  EXPECT_EQ(RemapLog(m_log, {Remapped(6, "1.0.0", {51, 47})}),
            (Strings{"Received update on remapped controls.",
                     "Found Input Action with id 6 remapped from key (47) to key (51 + 47)"}));
  // Version 0.9 differs from the current 1.0.0, so the id is not looked up directly, although 5
  // exists. The search for a counterpart of the older version finds none and the listener ends
  // with an error.
  EXPECT_EQ(RemapLog(m_log, {Remapped(5, "0.9", {52})}),
            (Strings{"Received update on remapped controls.",
                     "Detected version of used-saved input action defers from current version",
                     "E Input Action with id 5 and version 0.9 not found"}));
  // An unknown id is an error too, and an empty version is printed as UNKNOWN.
  EXPECT_EQ(RemapLog(m_log, {Remapped(99, "", {52})}),
            (Strings{"Received update on remapped controls.", "E Input Action with id 99 and version UNKNOWN not found"}));
  // Disabled actions, groups and maps are not processed.
  const Strings received{"Received update on remapped controls."};
  EXPECT_EQ(RemapLog(m_log, {Remapped(5, "", {52}, InputEnums::REMAP_OPTION_DISABLED)}), received);
  EXPECT_EQ(RemapLog(m_log, {Remapped(5, "", {52})}, InputEnums::REMAP_OPTION_DISABLED), received);
  EXPECT_EQ(RemapLog(m_log, {Remapped(5, "", {52})}, InputEnums::REMAP_OPTION_ENABLED,
                     InputEnums::REMAP_OPTION_DISABLED),
            received);
  // The declared map's mouse group is disabled: a remap of the whole map logs only the keyboard actions.
  m_log.Clear();
  InputSDKRemappingListener().OnInputMapChanged(InputMappingProvider::Statics().inputMap);
  // The space after the 1 matters: without it the search would also match ids 10 to 14, which are
  // logged.
  EXPECT_FALSE(m_log.Contains("id 1 ")) << "mouse actions are never processed";
  // An action whose keys did not change is still reported, from 60 to 60.
  EXPECT_TRUE(m_log.Contains("Found Input Action with id 14 remapped from key (60) to key (60)"));
  EXPECT_EQ(InputSDKRemappingListener::KeyCodesToString({}), "()");
  // Finds nothing even for id 5, which the current map has; this is the step behind the 0.9 error
  // above.
  EXPECT_FALSE(InputSDKRemappingListener::GetCurrentVersionInputActionFromPreviousVersion(5, "1.0.0"));
}

}  // namespace
