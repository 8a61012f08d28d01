// LuaModule end to end: bundle slots, start-up, globals, the per-frame
// driver, UnInit and the queries, driven from C++ with bundles made by
// cobalt-pack.
#include "lua/LuaModule.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "assets/config/QualityLevelState.h"
#include "boot/ModuleManager.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "lua/LuaHostFixture.h"

namespace {

using namespace lua_testing;
using cobalt::lua::LuaException;

const char* kCountingMain = R"(
  starts = (starts or 0) + 1
  function main() Record("main") end
)";

TEST_F(LuaHostTest, BundleNamesFollowTheLuaArchitecture) {
  using A = LuaArchType;
  const std::array<std::string, 4> none{"scriptcorepatch", "luapatch", "scriptcore", "luapackage"};
  EXPECT_EQ(LuaModule::ScriptBundleNames(A::NONE), none);
  EXPECT_EQ(LuaModule::ScriptBundleNames(A::BIT_32)[1], "luapatch_32");
  EXPECT_EQ(LuaModule::ScriptBundleNames(A::BIT_64)[3], "luapackage_64");
  ConfigData::Instance().UseLuaJit = false;
  InitModule();
  lua->StartGame();
  EXPECT_EQ(source->requested, (std::vector<std::string>{"scriptcore", "luapackage"}));
}

TEST_F(LuaHostTest, MainRunsOnceAfterTheFourSlotsReportInAnyOrder) {
  const std::vector<std::vector<int>> orders{{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}};
  for (const auto& order : orders) {
    recorded.clear();
    source = std::make_shared<ScriptedSource>();
    source->patches = {Slot(0), Slot(1)};
    lua->SetBundleSource(source);
    InitModule();
    std::map<int, std::shared_ptr<engine::AssetBundle>> bundles{
        {0, MakeBundle(Slot(0), {{"patched.lua", "return 1"}})},
        {1, MakeBundle(Slot(1), {{"main.lua", kCountingMain}})},
        {2, CoreBundle()},
        {3, MakeBundle(Slot(3), {{"other.lua", "return 3"}})}};
    lua->StartGame();
    ASSERT_EQ(source->requested.size(), 4u);
    for (size_t i = 0; i < order.size(); ++i) {
      EXPECT_TRUE(recorded.empty()) << "main ran before the last slot";
      source->Complete(Slot(order[i]), bundles[order[i]]);
    }
    EXPECT_EQ(recorded, (std::vector<std::string>{"main"}));
    EXPECT_TRUE(lua->IsLuaMainStart());
    EXPECT_EQ(lua->State()->GetGlobal<int>("starts"), 1);
    lua->UnInit();
  }
}

TEST_F(LuaHostTest, AbsentPatchesReportAtOnceAndAFailedBaseBundleStillStarts) {
  InitModule();
  lua->StartGame();
  // Only the two base bundles are asked for; the patch slots already reported.
  EXPECT_EQ(source->requested, (std::vector<std::string>{Slot(2), Slot(3)}));
  EXPECT_EQ(lua->Loader()->WaitCount(), 2);
  source->Complete(Slot(3), MakeBundle(Slot(3), {{"main.lua", kCountingMain}}));
  source->Complete(Slot(2), nullptr);  // the binding layer's bundle failed
  EXPECT_EQ(recorded, (std::vector<std::string>{"main"}));
  // Without the base script there are no beats: the driver says so and goes.
  EXPECT_TRUE(m_log.Contains("Lua table UpdateBeat not exists"));
  Step();
  EXPECT_EQ(lua->Looper(), nullptr);
}

// DEVELOPMENT_BUILD follows the engine's switch, read when the state opens.
TEST_F(LuaHostTest, ADevelopmentBuildTellsTheScripts) {
  engine::Application::SetDevelopmentBuild(true);
  auto& mgr = ModuleManager::Instance();
  mgr.Init();
  RegisterNatives();
  mgr.StartGame();
  source->Complete(Slot(2), CoreBundle());
  source->Complete(Slot(3), MakeBundle(Slot(3), {{"main.lua", R"(
    function main() Record(tostring(DEVELOPMENT_BUILD)) end
  )"}}));
  EXPECT_EQ(recorded, (std::vector<std::string>{"true"}));
}

TEST_F(LuaHostTest, GlobalsAndThePerFrameBeats) {
  auto& mgr = ModuleManager::Instance();
  mgr.Init();
  RegisterNatives();
  std::string name;
  ASSERT_TRUE(mgr.IsAllInit(name));
  mgr.StartGame();
  source->Complete(Slot(2), CoreBundle());
  source->Complete(Slot(3), MakeBundle(Slot(3), {{"main.lua", R"(
    function main()
      Record(tostring(ENGINE_EDITOR) .. " " .. tostring(DEVELOPMENT_BUILD))
      UpdateBeat:Add(function(dt, udt) Record(string.format("beat %.3f %.3f", dt, udt)) end)
      LateUpdateBeat:Add(function() Record("late") end)
      RegisterLuaUpdate(function(dt, udt) Record(string.format("update %.3f %.3f", dt, udt)) end)
    end
  )"}}));
  ASSERT_EQ(recorded, (std::vector<std::string>{"false false"}));
  recorded.clear();
  engine::Time::SetTimeScale(0.5f);
  for (int frame = 0; frame < 2; ++frame) {
    Step(1, 0.1f);
    mgr.Update();  // what the entry component does after the engine's passes
  }
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(recorded, (std::vector<std::string>{"beat 0.050 0.100", "late", "update 0.050 0.100", "beat 0.050 0.100",
                                                "late", "update 0.050 0.100"}));
}

TEST_F(LuaHostTest, UnInitRaisesLuaStopOnceAndOnlyToTheStoppingState) {
  const char* main = R"(
    generation = ...
    function main() RegisterFunc(1, function() Record("stop " .. tostring(tag)) end) end
  )";
  InitModule();
  StartWith({{"main.lua", main}});
  lua->State()->SetGlobal("tag", "old");
  EXPECT_GT(lua->LuaGC(), 0);
  lua->UnInit();
  lua->UnInit();
  EXPECT_EQ(recorded, (std::vector<std::string>{"stop old"}));
  EXPECT_TRUE(lua->IsInit());  // stays until the next Init
  EXPECT_FALSE(lua->IsStateOpen());
  EXPECT_EQ(lua->LuaGC(), 0);
  const auto* stopped = lua->Looper();
  ASSERT_NE(stopped, nullptr) << "disabled, not destroyed";
  EXPECT_FALSE(stopped->enabled());

  InitModule();
  StartWith({{"main.lua", main}});
  const auto* restarted = lua->Looper();
  ASSERT_NE(restarted, nullptr);
  EXPECT_TRUE(restarted->enabled());
  lua->State()->SetGlobal("tag", "new");
  lua->UnInit();
  EXPECT_EQ(recorded, (std::vector<std::string>{"stop old", "stop new"}));
}

TEST_F(LuaHostTest, AFailingStopHandlerStillClosesTheStateAndTheModuleComesBack) {
  InitModule();
  StartWith({{"main.lua", "function main() RegisterFunc(1, function() error('stop handler broke') end) end"}});
  lua->UnInit();
  EXPECT_FALSE(lua->IsStateOpen());
  EXPECT_TRUE(m_log.Contains("stop handler broke"));
  EXPECT_TRUE(m_log.Contains("stack traceback:"));
  InitModule();
  EXPECT_TRUE(lua->IsStateOpen());
  EXPECT_TRUE(lua->IsInit());
}

TEST_F(LuaHostTest, RestartDropsBundleReportsOfTheOldState) {
  source->patches = {Slot(0)};
  InitModule();
  lua->StartGame();
  auto oldSource = source;
  lua->UnInit();
  source = std::make_shared<ScriptedSource>();
  lua->SetBundleSource(source);
  InitModule();
  // The old loads arrive late: ignored, they neither count nor crash.
  oldSource->Complete(Slot(0), nullptr);
  oldSource->Complete(Slot(2), CoreBundle());
  StartWith({{"main.lua", kCountingMain}});
  EXPECT_EQ(recorded, (std::vector<std::string>{"main"}));
}

TEST_F(LuaHostTest, MissingMainChunkOrFunctionIsLoggedAndTheStartCarriesOn) {
  InitModule();
  StartWith({{"notmain.lua", "return 1"}});
  EXPECT_TRUE(m_log.Contains("buffer == null \xEF\xBC\x9Amain"));
  EXPECT_TRUE(m_log.Contains("cannot open main: No such file or directory"));
  EXPECT_FALSE(lua->IsLuaMainStart());
  EXPECT_EQ(lua->LuaGC(), 0);
  const auto* looper = lua->Looper();
  ASSERT_NE(looper, nullptr);
  EXPECT_TRUE(looper->enabled());
  lua->UnInit();

  m_log.Clear();
  InitModule();
  StartWith({{"main.lua", "x = 1"}});
  EXPECT_TRUE(m_log.Contains("Lua function main not exists"));
  EXPECT_FALSE(lua->IsLuaMainStart());
}

TEST_F(LuaHostTest, FolderModeReadsTheDevelopmentFolders) {
  ConfigData::Instance().LuaAssetBundleMode = false;
  const auto data = std::filesystem::path(Engine().Options().packagedPath);
  std::filesystem::create_directories(data / "Lua" / "Game");
  std::filesystem::create_directories(data / "ScriptCore");
  std::ofstream(data / "ScriptCore" / "scriptcore.lua") << BaseScriptSource();
  std::ofstream(data / "Lua" / "Game" / "Util.lua") << "return { name = 'util' }";
  std::ofstream(data / "Lua" / "main.lua") << "function main() Record(require('Game.Util').name) end";
  InitModule();
  lua->StartGame();
  EXPECT_TRUE(source->requested.empty());
  EXPECT_EQ(recorded, (std::vector<std::string>{"util"}));
}

TEST_F(LuaHostTest, QueriesDiagnosticsAndSourceStrings) {
  EXPECT_EQ(lua->LuaGCCollect(), 0);  // no state yet
  lua->CaptureSnapshot();             // nothing, no throw
  InitModule();
  lua->OnQualityLevelChanged();  // event 8 before StartGame: an empty registry
  lua->CaptureLeaks();           // no MeTools table: only the binding's miss log
  EXPECT_TRUE(m_log.Contains("Lua table MeTools not exists"));
  EXPECT_EQ(lua->LuaGC(), 0);  // main has not run
  StartWith({{"main.lua", R"(
    MeTools = { CaptureSnapshot = function() Record("snapshot") end }
    function main() RegisterFunc(8, function() Record("quality") end) end
  )"}});
  lua->CaptureSnapshot();
  lua->CaptureLeaks();  // the table has no such function: nothing
  lua->OnQualityLevelChanged();
  EXPECT_EQ(recorded, (std::vector<std::string>{"snapshot", "quality"}));
  EXPECT_EQ(lua->LuaGCCollect(), 0);
  lua->FullCollectgarbage();

  lua->ExecuteStringCode("Record('from string')");
  EXPECT_EQ(recorded.back(), "from string");
  m_log.Clear();
  EXPECT_THROW(lua->ExecuteStringCode("local x = nil; x.y = 1"), LuaException);
  const auto errors = m_log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Execute lua code failed: ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("\nStack Trace: stack traceback:"), std::string::npos) << errors[0];
  lua->ExecuteStringCode("Record('still usable')");
  EXPECT_EQ(recorded.back(), "still usable");
}

// A module the process reset destroys leaves no listener behind in the quality state.
TEST_F(LuaHostTest, TheQualityListenerGoesWithTheModule) {
  InitModule();
  StartWith({{"main.lua", R"(function main() RegisterFunc(8, function() Record("quality") end) end)"}});
  auto& changed = QualityLevelState::onSettingLevelChanged;
  const int listeners = changed.GetListenerCount();
  auto other = std::make_unique<LuaModule>();
  EXPECT_EQ(changed.GetListenerCount(), listeners + 1);
  other.reset();
  EXPECT_EQ(changed.GetListenerCount(), listeners);
  changed.Invoke();
  EXPECT_EQ(recorded, (std::vector<std::string>{"quality"})) << "once, through the module that lives";
}

TEST_F(LuaHostTest, NativeLibrariesAreOpen) {
  InitModule();
  auto& state = *lua->State();
  state.DoString(R"(
    local cjson = require "cjson"
    local t = cjson.decode('{"a":[1,2,3]}')
    assert(#t.a == 3 and cjson.encode({1, 2}) == "[1,2]")
    assert(require("cjson.safe").decode("{bad") == nil)
    local lpeg = require "lpeg"
    assert(lpeg.match(lpeg.C(lpeg.R("az")^1), "hello42") == "hello")
    assert(lpeg == _G.lpeg)
    local struct = require "struct"
    local s = struct.pack("<i4Hs", -2, 513, "ab")
    assert(#s == 9 and struct.size("<i4H") == 6)
    local a, b, c, nextpos = struct.unpack("<i4Hs", s)
    assert(a == -2 and b == 513 and c == "ab" and nextpos == 10)
    assert(select(1, struct.unpack(">!4bi", struct.pack(">!4bi", 1, 7))) == 1 and struct.size("!4bi") == 8)
    local sqlite3 = require "sqlite3"
    local db = sqlite3.open_memory()
    assert(db:exec("CREATE TABLE t(id INTEGER, name TEXT); INSERT INTO t VALUES(9007199254740993, 'x');") == sqlite3.OK)
    local stmt = db:prepare("SELECT id, name FROM t WHERE name = ?")
    stmt:bind_values("x")
    assert(stmt:step() == sqlite3.ROW)
    assert(tostring(stmt:get_value(0)) == "9007199254740993LL")
    stmt:finalize()
    local names = {}
    for row in db:nrows("SELECT name FROM t") do names[#names + 1] = row.name end
    assert(#names == 1 and names[1] == "x")
    assert(db:close() == sqlite3.OK)
    assert(require("bit32").band(0xff, 0x0f) == 0x0f)
    assert(type(require("socket.core").gettime) == "function")
    assert(type(require("mime.core").b64) == "function")
    local cmsgpack = require "cmsgpack"
    assert(cmsgpack.unpack(cmsgpack.pack({7}))[1] == 7)
    assert(select(2, require("cmsgpack.safe").unpack("\146")):find("missing bytes"))
    assert(require("crypt").hexencode(require("crypt").sha1("abc")):sub(1, 8) == "a9993e36")
    assert(pb == require("pb"), "pb is a global too")
    assert(require("protoc"):load('syntax = "proto3"; message Probe { int32 a = 1; }'))
    assert(pb.decode("Probe", pb.encode("Probe", {a = 5})).a == 5)
  )");
  for (const char* name : {"mathS"}) {
    try {
      state.DoString(fmt::format("require('{}').pack({{}})", name));
      ADD_FAILURE() << name << " did not raise";
    } catch (const LuaException& e) {
      EXPECT_NE(std::string(e.what()).find(std::string(name) + ".pack is not available in this build"),
                std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
