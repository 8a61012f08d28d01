// The event bridge with Lua handlers: registration, calls, invokes and
// failures that must stay inside the bridge.
#include "lua/LuaEventMgr.h"

#include <gtest/gtest.h>

#include "lua/LuaHostFixture.h"

namespace {

using namespace lua_testing;

// The threads NoteThread was called on. A raw C function, outside the
// binding's entry bracket: it only looks at the thread it runs on.
std::vector<lua_State*> g_threads;
int NoteThread(lua_State* L) {
  g_threads.push_back(L);
  return 0;
}

class LuaEventMgrTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    InitModule();
  }
  void Run(const std::string& code) { lua->State()->DoString(code); }
  LuaEventMgr& events() { return LuaEventMgr::Instance(); }
};

TEST_F(LuaEventMgrTest, FirstRegistrationWinsAndArgumentsArriveInOrder) {
  Run(R"(
    RegisterFunc(5, function(paused) Record("f " .. tostring(paused)) end)
    RegisterFunc(5, function(paused) Record("g " .. tostring(paused)) end)
    RegisterFunc(905, function(text, a, b, c) Record(string.format("%s %g %g %g %g", text, a.x, b.y, c.x, c.y)) end)
    RegisterFunc(811, function(...) Record(table.concat({...}, ",")) end)
    RegisterFunc(21, function(tag, pos) Record(tag .. " " .. tostring(pos)) end)
    RegisterFunc(808, function(code, ids) Record(code .. ":" .. #ids .. ":" .. tostring(ids[2])) end)
  )");
  events().CallFunc(LuaEventDefine::APPLICATION_PAUSE, true);
  events().CallFunc(LuaEventDefine::CLICK_TEXT_HYPERLINK, std::string("link"), engine::Vector2{1, 2},
                    engine::Vector2{3, 4}, engine::Vector2{5, 6});
  events().CallFunc(LuaEventDefine::CHAT_CHATCOUNT_CALLBACK, 0, 3, int64_t{9}, int64_t{10}, int64_t{11}, 1, 2, 30);
  // An unsigned position above 2^63 reaches the script unchanged.
  events().CallFunc(LuaEventDefine::SOUND_EVENT_CALLBACK, std::string("beat"), (uint64_t{1} << 63) + 1);
  events().CallFunc(LuaEventDefine::CHAT_ENTERROOMS_CALLBACK, 0, std::vector<int64_t>{1, int64_t{1} << 62});
  EXPECT_EQ(recorded, (std::vector<std::string>{"f true", "link 1 4 5 6", "0,3,9,10,11,1,2,30",
                                                "beat 9223372036854775809ULL", "0:2:4611686018427387904LL"}));
}

TEST_F(LuaEventMgrTest, InvokesAnswerTheFirstResultOrTheDefault) {
  // Nothing registered yet: a raise is lost quietly and not kept for later.
  events().CallFunc(LuaEventDefine::APPLICATION_FOCUS, true);
  EXPECT_EQ(events().InvokeFunc<std::string>(LuaEventDefine::GET_LANGUAGE_TEXT, std::string("k")), "");
  Run(R"(
    RegisterFunc(6, function(focus) Record("focus") end)
    RegisterFunc(900, function(key) return "text:" .. key end)
    RegisterFunc(906, function() return "dd:hh", "ignored" end)
    RegisterFunc(907, function(key, placeholder) return key .. placeholder end)
  )");
  EXPECT_TRUE(recorded.empty());
  EXPECT_TRUE(m_log.Messages(engine::LogType::Error).empty());
  EXPECT_EQ(events().InvokeFunc<std::string>(LuaEventDefine::GET_LANGUAGE_TEXT, std::string("hello")), "text:hello");
  EXPECT_EQ(std::any_cast<std::string>(events().InvokeFunc(LuaEventDefine::GET_I18N_DAY_TIME_FORMAT)), "dd:hh");
  EXPECT_EQ(events().InvokeFunc<std::string>(LuaEventDefine::GET_I18N_TIME_FORMAT, std::string("a"), std::string("b")),
            "ab");
  events().RemoveAllListeners();
  EXPECT_EQ(events().InvokeFunc<std::string>(LuaEventDefine::GET_LANGUAGE_TEXT, std::string("hello")), "");
  EXPECT_FALSE(events().InvokeFunc(LuaEventDefine::GET_LANGUAGE_TEXT).has_value());
}

TEST_F(LuaEventMgrTest, AFailingHandlerIsLoggedAndTheRaiserCarriesOn) {
  Run(R"(
    local function clear() error("cache handler broke") end
    RegisterFunc(7, function() clear() end)
    RegisterFunc(900, function(key) error("no text for " .. key) end)
  )");
  // The cache module raises 7 and then clears its caches.
  bool cleared = false;
  events().CallFunc(LuaEventDefine::LOW_MEMORY);
  cleared = true;
  EXPECT_TRUE(cleared);
  const auto errors = m_log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("event 7"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("cache handler broke"), std::string::npos);
  EXPECT_NE(errors[0].find("stack traceback:"), std::string::npos);
  EXPECT_NE(errors[0].find("clear"), std::string::npos);  // the failing frame is named
  EXPECT_EQ(events().InvokeFunc<std::string>(LuaEventDefine::GET_LANGUAGE_TEXT, std::string("k")), "");
  EXPECT_TRUE(m_log.Contains("no text for k"));
}

TEST_F(LuaEventMgrTest, ReleasedHandlersCountAsNone) {
  Run("RegisterFunc(3, function() Record('first') end)");
  events().GetFunc(LuaEventDefine::ESCAPE)->Dispose();
  events().CallFunc(LuaEventDefine::ESCAPE);
  EXPECT_TRUE(recorded.empty());
  Run("RegisterFunc(3, function() Record('second') end)");
  events().CallFunc(LuaEventDefine::ESCAPE);
  EXPECT_EQ(recorded, (std::vector<std::string>{"second"}));
}

// A handler whose own call empties the table or replaces its slot (a stop or
// restart of the scripts from inside it) is freed from the table while it
// runs; the call still finishes on it.
TEST_F(LuaEventMgrTest, AHandlerDroppedFromTheTableWhileItRunsFinishesItsCall) {
  auto& state = *lua->State();
  state.RegisterFunction("ClearListeners", [this] { events().RemoveAllListeners(); });
  state.RegisterFunction("ReplaceHandler", [this](int id, std::shared_ptr<LuaFunction> f) {
    events().GetFunc(static_cast<LuaEventDefine>(id))->Dispose();
    events().RegisterFunc(static_cast<LuaEventDefine>(id), std::move(f));
  });
  Run(R"(
    RegisterFunc(3, function() ReplaceHandler(3, function() Record("new escape") end) Record("old escape") end)
    RegisterFunc(1, function() ClearListeners() Record("stopped") end)
  )");
  events().CallFunc(LuaEventDefine::ESCAPE);
  events().CallFunc(LuaEventDefine::ESCAPE);
  events().CallFunc(LuaEventDefine::LUA_STOP);
  events().CallFunc(LuaEventDefine::LUA_STOP);
  events().CallFunc(LuaEventDefine::ESCAPE);
  EXPECT_EQ(recorded, (std::vector<std::string>{"old escape", "new escape", "stopped"}));
  Run(R"(RegisterFunc(900, function(key) ClearListeners() return "text:" .. key end))");
  EXPECT_EQ(events().InvokeFunc<std::string>(LuaEventDefine::GET_LANGUAGE_TEXT, std::string("k")), "text:k");
  EXPECT_EQ(events().InvokeFunc<std::string>(LuaEventDefine::GET_LANGUAGE_TEXT, std::string("k")), "");
  Run(R"(RegisterFunc(906, function() ClearListeners() return "dd" end))");
  EXPECT_EQ(std::any_cast<std::string>(events().InvokeFunc(LuaEventDefine::GET_I18N_DAY_TIME_FORMAT)), "dd");
  EXPECT_EQ(m_log.Messages(engine::LogType::Error), std::vector<std::string>{});
  EXPECT_EQ(lua_gettop(state.L()), 0);
}

// A raise from native code outside any Lua call runs on the state's call
// thread, whose first slot holds the traceback handler; a raise from inside a
// handler runs on the thread that handler runs on, and one from the main
// thread's Lua on the main thread. Failures leave every stack as it was.
TEST_F(LuaEventMgrTest, RaisesRunOnTheCallThreadOrTheCallingThreadAndLeaveThemAtRest) {
  auto& state = *lua->State();
  lua_State* callThread = state.Anchor()->callThread;
  ASSERT_NE(callThread, nullptr);
  g_threads.clear();
  lua_pushcfunction(state.L(), &NoteThread);
  lua_setglobal(state.L(), "NoteThread");
  state.RegisterFunction("RaiseLowMemory", [this] { events().CallFunc(LuaEventDefine::LOW_MEMORY); });
  Run(R"(
    RegisterFunc(3, function() NoteThread() RaiseLowMemory() NoteThread() end)
    RegisterFunc(7, function() NoteThread() end)
    RegisterFunc(4, function() error("quit handler broke") end)
    RegisterFunc(900, function(key) NoteThread() return "text:" .. key end)
  )");
  events().CallFunc(LuaEventDefine::ESCAPE);
  EXPECT_EQ(g_threads, (std::vector<lua_State*>{callThread, callThread, callThread}));
  for (int i = 0; i < 500; ++i) events().CallFunc(LuaEventDefine::APPLICATION_QUIT);
  EXPECT_EQ(events().InvokeFunc<std::string>(LuaEventDefine::GET_LANGUAGE_TEXT, std::string("k")), "text:k");
  EXPECT_EQ(g_threads.back(), callThread);
  Run("RaiseLowMemory()");
  EXPECT_EQ(g_threads.back(), state.L());

  const auto errors = m_log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 500u);
  EXPECT_NE(errors.back().find("quit handler broke"), std::string::npos) << errors.back();
  EXPECT_NE(errors.back().find("stack traceback:"), std::string::npos) << errors.back();
  EXPECT_EQ(lua_gettop(callThread), 1);
  EXPECT_EQ(lua_tocfunction(callThread, 1), &cobalt::lua::detail::TracebackHandler);
  EXPECT_FALSE(state.Anchor()->callThreadBusy);
  EXPECT_EQ(lua_gettop(state.L()), 0);
}

// A handler whose table entry a nested raise drops (the nested handler stops
// the scripts) is kept until the outermost call has returned.
TEST_F(LuaEventMgrTest, AHandlerDroppedByANestedRaiseFinishesItsCall) {
  auto& state = *lua->State();
  state.RegisterFunction("ClearListeners", [this] { events().RemoveAllListeners(); });
  state.RegisterFunction("RaiseStop", [this] { events().CallFunc(LuaEventDefine::LUA_STOP); });
  Run(R"(
    local tag = "escape"
    RegisterFunc(3, function() RaiseStop() Record(tag .. " after the stop") end)
    RegisterFunc(1, function() ClearListeners() Record("stopped") end)
  )");
  events().CallFunc(LuaEventDefine::ESCAPE);
  events().CallFunc(LuaEventDefine::ESCAPE);
  EXPECT_EQ(recorded, (std::vector<std::string>{"stopped", "escape after the stop"}));
  EXPECT_EQ(events().GetFunc(LuaEventDefine::ESCAPE), nullptr);
  EXPECT_EQ(m_log.Messages(engine::LogType::Error), std::vector<std::string>{});
  EXPECT_EQ(lua_gettop(state.L()), 0);
}

}  // namespace
