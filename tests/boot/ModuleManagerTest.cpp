/*
 * Runs the module registry through its whole life with recording probes, and checks which calls
 * reach which module, in what order, and what is logged. Every probe appends its pass and number
 * to one shared list that the fixture empties before each test; a test typically adds modules,
 * brings them to the state it needs, clears the list, runs a pass and compares the result.
 * Parameterised suites repeat one body for passes in which the middle probe throws or shuts the
 * registry down. The last tests pin the fixed module sets and the recreation of a component
 * singleton.
 */
#include "boot/ModuleManager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/ProcessReset.h"
#include "core/ComponentSingleton.h"
#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "core/ModuleBase.h"
#include "engine/Application.h"
#include "engine/DevicePlatform.h"
#include "engine/Time.h"
#include "ui/GooglePlayGamesPlatformManager.h"
#include "luabind/LuaFunction.h"

namespace {

using namespace Lumora::GameFramework;

// One list for all probe types, because only a common list shows the order of calls across
// modules.
std::vector<std::string> g_calls;

// The pass a probe throws in; None never throws.
enum class Fail { None, Init, UnInit, StartGame, Update, UpdateInLaunch, Dispose };

// Each N is a type of its own, with its own ModuleBase and so its own Instance() and lookup by
// type. Only 1, 2 and 3 have distinct names: any other N would also answer to "Test.Probe3" and
// blur lookups by name and log checks.
template <int N>
class Probe : public ModuleBase<Probe<N>> {
 public:
  static constexpr std::string_view kFullName =
      N == 1 ? "Test.Probe1" : N == 2 ? "Test.Probe2" : "Test.Probe3";
  std::string_view FullTypeName() const override { return kFullName; }
  // When false, Init is recorded but the base Init is skipped, so the module stays unready until a
  // test calls the base version itself.
  bool readyAfterInit = true;
  // Stays set after the throw, so the probe fails each time that pass reaches it.
  Fail failIn = Fail::None;
  // Both hooks run at most once: the exchange empties the member before the call, so a hook that
  // leads back into the same method finds nothing to run and cannot recurse.
  std::function<void()> onUnInit;
  std::function<void()> onUpdate;
  // The record comes first, so a probe failing in Init throws before the base Init has run.
  void Init() override {
    Record(Fail::Init, "Init");
    if (readyAfterInit) ModuleBase<Probe<N>>::Init();
  }
  // The hook runs first and the record last. Teardown calls that the hook triggers therefore
  // appear in the list ahead of this module's own entry, and a failing probe throws only after its
  // base UnInit is done.
  void UnInit() override {
    if (auto hook = std::exchange(onUnInit, nullptr)) hook();
    ModuleBase<Probe<N>>::UnInit();
    Record(Fail::UnInit, "UnInit");
  }
  void StartGame() override { Record(Fail::StartGame, "StartGame"); }
  // Here the record precedes the hook, so the update that shuts the registry down is listed before
  // the teardown it causes.
  void Update(float) override {
    Record(Fail::Update, "Update");
    if (auto hook = std::exchange(onUpdate, nullptr)) hook();
  }
  void UpdateInLaunch(float) override { Record(Fail::UpdateInLaunch, "UpdateInLaunch"); }
  void Dispose() override { Record(Fail::Dispose, "Dispose"); }

 private:
  // Records before throwing, so a failing call still counts as made. The inner parentheses build a
  // std::string first, which lets the const char* be joined to it: "Init" with N = 2 gives "Init
  // 2".
  void Record(Fail pass, const char* name) {
    g_calls.push_back(name + (" " + std::to_string(N)));
    if (failIn == pass) throw std::runtime_error("probe failed");
  }
};

class ModuleManagerTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    g_calls.clear();
  }
  // Asks for the instance on each use instead of keeping a reference, so a test that resets the
  // process midway talks to the current registry.
  ModuleManager& mgr() { return ModuleManager::Instance(); }
};

using Strings = std::vector<std::string>;

// Teardown makes two full sweeps, each in reverse: every UnInit comes before the first Dispose, so
// no module is disposed while another still has to uninitialise.
TEST_F(ModuleManagerTest, PassesRunInRegistrationOrderAndTeardownInReverse) {
  mgr().Add<Probe<1>>(true);
  mgr().Add<Probe<2>>(false);  // creates nothing
  mgr().Add<Probe<3>>(true);
  ASSERT_EQ(mgr().Count(), 2u);
  mgr().Init();
  std::string name;
  EXPECT_TRUE(mgr().IsAllInit(name));
  mgr().StartGame();
  mgr().ShutDown();
  EXPECT_EQ(g_calls, (Strings{"Init 1", "Init 3", "StartGame 1", "StartGame 3", "UnInit 3", "UnInit 1", "Dispose 3",
                              "Dispose 1"}));
  EXPECT_EQ(mgr().Count(), 0u);
  g_calls.clear();
  mgr().ShutDown();  // a second shutdown finds nothing
  EXPECT_TRUE(g_calls.empty());
}

// One unready module holds back the updates of all, including those that are ready. IsAllInit
// reports the unready module's name through its argument and leaves the argument empty on success.
TEST_F(ModuleManagerTest, UpdateIsSilentUntilEveryModuleWasReadyOnce) {
  mgr().Add<Probe<1>>(true);
  mgr().Add<Probe<2>>(true);
  auto* slow = mgr().Get<Probe<2>>();
  slow->readyAfterInit = false;
  int luaCalls = 0;
  mgr().RegisterUpdate(LuaFunction::FromNative([&](const LuaFunction::Arguments&) {
    ++luaCalls;
    return std::any{};
  }));
  mgr().Init();
  g_calls.clear();
  mgr().Update();
  EXPECT_TRUE(g_calls.empty());
  std::string name;
  EXPECT_FALSE(mgr().IsAllInit(name));
  EXPECT_EQ(name, "Test.Probe2");
  // The qualified call bypasses the probe's override: it makes the module ready without adding
  // "Init 2", so the list still holds nothing before the next update.
  slow->ModuleBase<Probe<2>>::Init();
  EXPECT_TRUE(mgr().IsAllInit(name));
  EXPECT_TRUE(name.empty());
  mgr().Update();
  EXPECT_EQ(g_calls, (Strings{"Update 1", "Update 2"}));
  EXPECT_EQ(luaCalls, 0);  // no Lua update before StartGame
}

// An update that registers its successor from inside itself is freed from the
// manager while it runs; the call still finishes on it.
TEST_F(ModuleManagerTest, AnUpdateThatReplacesItselfFinishesItsCall) {
  mgr().Add<Probe<1>>(true);
  Strings seen;
  auto next = LuaFunction::FromNative([&](const LuaFunction::Arguments&) {
    seen.push_back("next");
    return std::any{};
  });
  const std::string tag = "first update";
  // The tag is captured by value and read after the replacement, so it lives inside the very
  // function that the manager has just let go. The push gives the right text only if that function
  // outlives its own call.
  mgr().RegisterUpdate(LuaFunction::FromNative([this, &seen, tag, next](const LuaFunction::Arguments&) {
    mgr().RegisterUpdate(next);
    seen.push_back(tag);
    return std::any{};
  }));
  // Gives up the test's own reference. From here the successor is kept alive by the first
  // closure's copy, and later by the manager alone.
  next.reset();
  mgr().Init();
  std::string name;
  ASSERT_TRUE(mgr().IsAllInit(name));
  mgr().StartGame();
  // The replacement does not run in the frame that registers it: the first Update yields "first
  // update", the second yields "next".
  mgr().Update();
  mgr().Update();
  EXPECT_EQ(seen, (Strings{"first update", "next"}));
  mgr().UnInit();
}

TEST_F(ModuleManagerTest, LuaUpdateGetsBothFrameTimesOnlyWhileRunning) {
  mgr().Add<Probe<1>>(true);
  std::vector<std::pair<float, float>> seen;
  auto update = LuaFunction::FromNative([&](const LuaFunction::Arguments& args) {
    seen.emplace_back(std::any_cast<float>(args.at(0)), std::any_cast<float>(args.at(1)));
    return std::any{};
  });
  mgr().RegisterUpdate(update);
  mgr().Init();
  std::string name;
  // The result is not needed; the call keeps its place in the sequence Init, IsAllInit, StartGame,
  // Update.
  mgr().IsAllInit(name);
  mgr().StartGame();
  // The scale separates the two arguments: a step of 0.1 at scale 0.5 gives 0.05 as the scaled
  // time and 0.1 as the unscaled one.
  engine::Time::SetTimeScale(0.5f);
  Step(1, 0.1f);
  mgr().Update();
  // The time scale is static engine state, so it is put back before a failing ASSERT could leave
  // the test.
  engine::Time::SetTimeScale(1.0f);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0].first, 0.05f);
  EXPECT_FLOAT_EQ(seen[0].second, 0.1f);
  // UnInit drops the Lua update but keeps the modules, so the second round needs no new Add.
  mgr().UnInit();
  mgr().Init();
  mgr().IsAllInit(name);
  mgr().StartGame();
  mgr().Update();
  EXPECT_EQ(seen.size(), 1u);  // dropped by UnInit until registered again
  update->Dispose();
}

TEST_F(ModuleManagerTest, InitWhileReadyDoesNothingAndAfterUnInitRunsAgain) {
  mgr().Add<Probe<1>>(true);
  mgr().Init();
  std::string name;
  mgr().IsAllInit(name);
  g_calls.clear();
  mgr().Init();
  EXPECT_TRUE(g_calls.empty());
  mgr().UnInit();
  mgr().Init();
  // The list is not cleared between the two calls, so one comparison covers the UnInit and the
  // Init that follows it.
  EXPECT_EQ(g_calls, (Strings{"UnInit 1", "Init 1"}));
}

// With no modules, none can be unready, so both questions are answered with true.
TEST_F(ModuleManagerTest, EmptyRegistryIsReady) {
  std::string name = "x";
  EXPECT_TRUE(mgr().IsAllInit(name));
  EXPECT_TRUE(mgr().IsAllReady());
}

TEST_F(ModuleManagerTest, LookupByNameAndTypeAndTheMissMessage) {
  mgr().Add<Probe<1>>(true);
  mgr().Add<Probe<1>>(true);  // duplicates register; Get finds the first
  EXPECT_EQ(mgr().Get("Test.Probe1"), mgr().At(0));
  EXPECT_EQ(Probe<1>::Instance(), mgr().At(0));
  // A miss is not remembered: the same question asked twice searches twice and logs two errors.
  EXPECT_EQ(Probe<3>::Instance(), nullptr);
  EXPECT_EQ(Probe<3>::Instance(), nullptr);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 2u);  // logged on every access
  EXPECT_TRUE(m_log.Contains("[Module获取失败] Test.Probe3: 未被注册."));
}

// The reset point replaces the registry: Instance resolves again there.
TEST_F(ModuleManagerTest, InstanceIsResolvedAgainInTheRegistryAfterTheProcessReset) {
  mgr().Add<Probe<1>>(true);
  // Resolves the instance before the reset, so that a pointer kept across it would show up in the
  // null check below.
  ASSERT_EQ(Probe<1>::Instance(), mgr().At(0));
  testing_support::ResetClientProcess();
  m_log.Clear();
  EXPECT_EQ(Probe<1>::Instance(), nullptr);
  EXPECT_TRUE(m_log.Contains("[Module获取失败] Test.Probe1: 未被注册."));
  mgr().Add<Probe<1>>(true);
  EXPECT_EQ(Probe<1>::Instance(), mgr().At(0));
}

// Shutting down empties the registry but leaves an instance that was already resolved, unlike the
// process reset, which drops it. The test compares addresses only and does not use the module
// behind them.
TEST_F(ModuleManagerTest, InstanceSurvivesShutDown) {
  mgr().Add<Probe<1>>(true);
  Probe<1>* resolved = Probe<1>::Instance();
  mgr().ShutDown();
  EXPECT_EQ(Probe<1>::Instance(), resolved);
  EXPECT_EQ(mgr().Count(), 0u);
}

// Three probes, the middle one failing in one pass: the pass reaches the others.
struct FailingPassCase {
  // Used three ways: as the pass name expected in the log line, as the printed form of the case
  // and as the test name's suffix. It must therefore be unique and hold only characters that
  // GoogleTest accepts in names.
  const char* pass;
  // The probe method that throws, which need not match the pass: the "ReInit" row fails in Init,
  // because that is what the pass calls on each module.
  Fail fail;
  bool readyFirst;  // every module initialised and ready before the pass
  std::function<void(ModuleManager&)> run;
  Strings expected;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const FailingPassCase& c, std::ostream* os) { *os << c.pass; }

class ModuleManagerPassTest : public ModuleManagerTest, public testing::WithParamInterface<FailingPassCase> {};

TEST_P(ModuleManagerPassTest, AFailingModuleIsNamedAndThePassGoesOn) {
  const FailingPassCase& c = GetParam();
  // All three are added with ReInit so that the "ReInit" row reaches each of them.
  mgr().Add<Probe<1>>(true, OnNewResources::ReInit);
  mgr().Add<Probe<2>>(true, OnNewResources::ReInit);
  mgr().Add<Probe<3>>(true, OnNewResources::ReInit);
  if (c.readyFirst) {
    mgr().Init();
    std::string name;
    ASSERT_TRUE(mgr().IsAllInit(name));
  }
  // Armed only after the preparation. Otherwise the "ReInit" row, which fails in Init, would
  // already throw in the preparing Init and probe 2 would not become ready.
  mgr().Get<Probe<2>>()->failIn = c.fail;
  g_calls.clear();
  m_log.Clear();
  EXPECT_NO_THROW(c.run(mgr()));
  EXPECT_EQ(g_calls, c.expected);
  // Comparing the whole list of errors shows that exactly one was logged, not merely that this one
  // is among them.
  EXPECT_EQ(m_log.Messages(engine::LogType::Error),
            Strings{fmt::format("[Module] Test.Probe2 failed in {}: probe failed", c.pass)});
}

// The "Init" row starts from modules not yet initialised, since Init on a ready registry does
// nothing. The "UnInit" row expects reverse order, so there it is module 1 that must still be
// reached after the failure.
INSTANTIATE_TEST_SUITE_P(
    Passes, ModuleManagerPassTest,
    testing::Values(
        FailingPassCase{"Init", Fail::Init, false, [](ModuleManager& m) { m.Init(); },
                        {"Init 1", "Init 2", "Init 3"}},
        FailingPassCase{"UnInit", Fail::UnInit, true, [](ModuleManager& m) { m.UnInit(); },
                        {"UnInit 3", "UnInit 2", "UnInit 1"}},
        FailingPassCase{"StartGame", Fail::StartGame, true, [](ModuleManager& m) { m.StartGame(); },
                        {"StartGame 1", "StartGame 2", "StartGame 3"}},
        FailingPassCase{"UpdateInLaunch", Fail::UpdateInLaunch, true, [](ModuleManager& m) { m.UpdateInLaunch(); },
                        {"UpdateInLaunch 1", "UpdateInLaunch 2", "UpdateInLaunch 3"}},
        FailingPassCase{"ReInit", Fail::Init, true, [](ModuleManager& m) { m.ReInitForNewResources(); },
                        {"Init 1", "Init 2", "Init 3"}}),
    [](const testing::TestParamInfo<FailingPassCase>& row) { return std::string(row.param.pass); });

TEST_F(ModuleManagerTest, AModuleFailingEveryFrameLeavesTheOthersUpdating) {
  mgr().Add<Probe<1>>(true);
  mgr().Add<Probe<2>>(true);
  mgr().Add<Probe<3>>(true);
  // The first module fails, so in every frame both other modules and the Lua update come after the
  // failure.
  mgr().Get<Probe<1>>()->failIn = Fail::Update;
  int luaCalls = 0;
  mgr().RegisterUpdate(LuaFunction::FromNative([&](const LuaFunction::Arguments&) {
    ++luaCalls;
    return std::any{};
  }));
  mgr().Init();
  std::string name;
  mgr().IsAllInit(name);
  mgr().StartGame();
  g_calls.clear();
  for (int frame = 0; frame < 3; ++frame) {
    Step();
    EXPECT_NO_THROW(mgr().Update());
  }
  EXPECT_EQ(g_calls, (Strings{"Update 1", "Update 2", "Update 3", "Update 1", "Update 2", "Update 3", "Update 1",
                              "Update 2", "Update 3"}));
  EXPECT_EQ(luaCalls, 3);  // the scripts' update still follows the modules
  // One line for each of the three frames: a repeated failure is neither merged nor silenced, and
  // it does not take the module out of later updates.
  EXPECT_EQ(m_log.Messages(engine::LogType::Error),
            Strings(3, "[Module] Test.Probe1 failed in Update: probe failed"));
}

// ShutDown finishes whichever of its calls fails, and tears down once.
class ModuleManagerShutDownTest : public ModuleManagerTest, public testing::WithParamInterface<Fail> {};

TEST_P(ModuleManagerShutDownTest, EveryModuleIsUnInitAndDisposedOnceWhateverFails) {
  mgr().Add<Probe<1>>(true);
  mgr().Add<Probe<2>>(true);
  mgr().Add<Probe<3>>(true);
  mgr().Init();
  mgr().Get<Probe<2>>()->failIn = GetParam();
  g_calls.clear();
  EXPECT_NO_THROW(mgr().ShutDown());
  // Compared after both shutdowns without clearing the list, so a second call that reached any
  // module would make it longer. Module 2 is disposed even when its UnInit throws.
  const Strings once{"UnInit 3", "UnInit 2", "UnInit 1", "Dispose 3", "Dispose 2", "Dispose 1"};
  EXPECT_EQ(g_calls, once);
  EXPECT_EQ(mgr().Count(), 0u);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);
  EXPECT_NO_THROW(mgr().ShutDown());  // the entry component's destruction after quit
  EXPECT_EQ(g_calls, once);
}

INSTANTIATE_TEST_SUITE_P(Failing, ModuleManagerShutDownTest, testing::Values(Fail::UnInit, Fail::Dispose),
                         [](const testing::TestParamInfo<Fail>& row) {
                           // Every value other than UnInit is named "Dispose"; a third value in
                           // the list would need a name of its own, as test names must be unique.
                           return std::string(row.param == Fail::UnInit ? "UnInit" : "Dispose");
                         });

TEST_F(ModuleManagerTest, AShutDownStartedDuringShutDownDoesNothing) {
  mgr().Add<Probe<1>>(true);
  mgr().Add<Probe<2>>(true);
  mgr().Init();
  // Tearing a module down destroys the entry component, whose destruction shuts down.
  Probe<2>* second = mgr().Get<Probe<2>>();
  ASSERT_NE(second, nullptr);
  // Module 2 is torn down first, so the nested call comes while module 1 is still waiting. Had it
  // run a teardown, "UnInit 1" would stand before "UnInit 2", because a probe records after its
  // hook.
  second->onUnInit = [this] { mgr().ShutDown(); };
  g_calls.clear();
  mgr().ShutDown();
  EXPECT_EQ(g_calls, (Strings{"UnInit 2", "UnInit 1", "Dispose 2", "Dispose 1"}));
  EXPECT_EQ(mgr().Count(), 0u);
}

// A module's pass may reach a script that destroys the entry component,
// which shuts the registry down (a timer's callback in the update, a
// LUA_STOP handler in a restart's UnInit): the pass ends there.
class ModuleManagerPassShutDownTest : public ModuleManagerTest, public testing::WithParamInterface<bool> {};

// In the update row, modules 1 and 2 update and the hook then shuts everything down, so module 3
// gets no update. In the UnInit row the pass goes 3, then 2, whose hook shuts down; module 1 gets
// its UnInit from that shutdown, and an outer pass that carried on would add another.
TEST_P(ModuleManagerPassShutDownTest, APassWhoseModuleShutsTheRegistryDownEndsThere) {
  const bool inUpdate = GetParam();
  mgr().Add<Probe<1>>(true);
  mgr().Add<Probe<2>>(true);
  mgr().Add<Probe<3>>(true);
  mgr().Init();
  std::string name;
  ASSERT_TRUE(mgr().IsAllInit(name));
  auto shutDown = [this] { mgr().ShutDown(); };
  if (inUpdate) {
    mgr().Get<Probe<2>>()->onUpdate = shutDown;
  } else {
    mgr().Get<Probe<2>>()->onUnInit = shutDown;
  }
  g_calls.clear();
  if (inUpdate) {
    mgr().Update();
  } else {
    mgr().UnInit();
  }
  // Single calls are counted because the two rows produce different sequences and share only these
  // facts.
  auto count = [](const std::string& call) { return std::count(g_calls.begin(), g_calls.end(), call); };
  EXPECT_EQ(mgr().Count(), 0u);
  EXPECT_EQ(count("Dispose 1"), 1);
  EXPECT_EQ(count("Update 3"), 0) << "no module after the one that shut down";
  EXPECT_EQ(count("UnInit 1"), 1) << "each module uninitialised once, by the shutdown";
}

INSTANTIATE_TEST_SUITE_P(Passes, ModuleManagerPassShutDownTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& row) {
                           return std::string(row.param ? "Update" : "UnInit");
                         });

TEST_F(ModuleManagerTest, NewResourcesInitAgainOnlyTheModulesAddedForThem) {
  mgr().Add<Probe<1>>(true, OnNewResources::ReInit);
  mgr().Add<Probe<2>>(true);
  mgr().Add<Probe<3>>(true, OnNewResources::ReInit);
  mgr().Init();
  std::string name;
  ASSERT_TRUE(mgr().IsAllInit(name));
  g_calls.clear();
  // Unlike a plain Init, which does nothing on a ready registry, this calls Init on modules that
  // are ready already.
  mgr().ReInitForNewResources();
  EXPECT_EQ(g_calls, (Strings{"Init 1", "Init 3"}));  // in registration order, no UnInit first
  EXPECT_TRUE(mgr().IsAllReady());
}

// The order matters as much as the content: passes follow registration, so a module's place
// decides when it is initialised and, in reverse, when it is torn down.
TEST_F(ModuleManagerTest, FullModuleSetInItsFixedOrder) {
  mgr().InitFullModules();
  std::vector<std::string> names;
  for (size_t i = 0; i < mgr().Count(); ++i) names.push_back(mgr().At(i)->GetName());
  // A TEST build registers the debug module; the PC input module only on PC editions.
  const Strings expected{"Lumora.GameFramework.SDKModule",   "Lumora.GameFramework.DebugModule",
                         "Lumora.GameFramework.TimerModule", "Lumora.GameFramework.AssetModule",
                         "Lumora.GameFramework.CacheModule", "Lumora.GameFramework.LoadModule",
                         "Lumora.GameFramework.ResourceModule", "Lumora.VFX.VFXModule",
                         "Lumora.GameFramework.AtlasModule", "Lumora.GameFramework.SoundModule",
                         "Lumora.GameFramework.UIModule",    "Lumora.GameFramework.RenderAnimModule",
                         "Lumora.GameFramework.ChatModule",  "Lumora.GameFramework.LocalNotificationModule",
                         "Lumora.GameFramework.LuaModule"};
  EXPECT_EQ(names, expected);
  Strings reInit;
  for (size_t i = 0; i < mgr().Count(); ++i) {
    // Takes the same index as At, so the flag and the name belong to one entry.
    if (mgr().ReInitsOnNewResources(i)) reInit.push_back(mgr().At(i)->GetName());
  }
  EXPECT_EQ(reInit, (Strings{"Lumora.GameFramework.AssetModule", "Lumora.GameFramework.LoadModule",
                             "Lumora.GameFramework.ResourceModule", "Lumora.GameFramework.AtlasModule",
                             "Lumora.GameFramework.SoundModule"}));
}

TEST_F(ModuleManagerTest, StoreBuildOnAPcEditionDropsDebugAndAddsInput) {
  std::filesystem::create_directories(std::filesystem::path(engine::Application::StreamingAssetsPath()) / "Resources");
  std::ofstream(std::filesystem::path(engine::Application::StreamingAssetsPath()) / "Resources" / "config.json")
      << R"({"Release": "RELEASE"})";
  // Drops the loaded configuration so that the file just written is the one read next; the file
  // has to exist first.
  ConfigData::Reset();
  auto& device = engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
  device.SetSystemFeature("com.google.android.play.feature.HPE_EXPERIENCE", true);
  // Comes after the feature is set on the device, since the edition is decided from it, and before
  // the modules are chosen.
  GooglePlayGamesPlatformManager::Init();
  mgr().InitFullModules();
  // The platform and the configuration are process-wide, so both are put back before the ASSERT,
  // which would leave the test early on failure.
  engine::DevicePlatform::Uninstall();
  ConfigData::Reset();
  // The full set of 15 loses the debug module and gains the input module, so the count is
  // unchanged. The timer module moves up from index 2 to 1, and input comes last at 14.
  ASSERT_EQ(mgr().Count(), 15u);
  EXPECT_EQ(mgr().At(1)->GetName(), "Lumora.GameFramework.TimerModule");
  EXPECT_EQ(mgr().At(14)->GetName(), "Lumora.GameFramework.InputModule");
}

TEST_F(ModuleManagerTest, SampleSet) {
  mgr().InitSampleModules();
  ASSERT_EQ(mgr().Count(), 6u);
  EXPECT_EQ(mgr().At(0)->GetName(), "Lumora.GameFramework.TimerModule");
  EXPECT_EQ(mgr().At(5)->GetName(), "Lumora.VFX.VFXModule");
}

// Has nothing of its own, so all that the test sees comes from the base. The object is named after
// the type with a tilde in front.
class Solo : public ComponentSingleton<Solo> {};

TEST_F(ModuleManagerTest, ComponentSingletonIsRecreatedAfterItsObjectDies) {
  Solo* first = Solo::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->Name(), "~Solo");
  EXPECT_TRUE(first->gameObject()->scene()->IsDontDestroyOnLoad());
  EXPECT_EQ(Solo::Instance(), first);
  // Takes effect at once, so the next Instance call must notice that its object is gone. The two
  // pointers are not compared, because a new object may land at the old address.
  engine::Object::DestroyImmediate(first->gameObject());
  Solo* second = Solo::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject()->Name(), "~Solo");
}

}  // namespace
