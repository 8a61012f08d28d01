// The binding core: marshalling, handles, native functions, error bridging.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/MainThread.h"
#include "luabind/DelegateFactory.h"
#include "luabind/LuaFunction.h"
#include "luabind/State.h"

namespace {

using cobalt::lua::LuaException;
using cobalt::lua::State;
using Lumora::GameFramework::LuaFunction;

// Passes values, functions, tables and errors between C++ and Lua and checks both ends. Tests
// typically register native functions or set globals, run a chunk, then read the outcome back
// through globals or through handles taken from the state. Handles depend on the state they came
// from, so several tests dispose of one, or close the state beneath it, and go on using it. The
// checks on stack balance and on the releasing thread expect the process to die, and are skipped
// in builds without those checks.
class BindingTest : public ::testing::Test {
 protected:
  template <typename T>
  T Eval(const std::string& expr) {
    // The text must be an expression, since it becomes the right side of an assignment. Each call
    // overwrites __result.
    state.DoString("__result = " + expr);
    return state.GetGlobal<T>("__result");
  }
  // A plain member, so it outlives the handles held in a test's local variables and closes after
  // them.
  State state;
};

int Add(int a, int b) { return a + b; }

TEST_F(BindingTest, Int64RoundTripsExactlyAcrossTheWholeRange) {
  // Echo through Lua and back: numbers up to 2^53, boxed integers beyond.
  state.RegisterFunction("echo_i64", [](int64_t v) { return v; });
  state.RegisterFunction("echo_u64", [](uint64_t v) { return v; });
  auto echoI = state.GetFunction("echo_i64");
  auto echoU = state.GetFunction("echo_u64");
  // The cases straddle 2^53, beyond which a double no longer holds every integer: 2^53 + 1 is
  // 9007199254740993, but as a double it rounds to 9007199254740992.
  const int64_t signedCases[] = {0,
                                 -1,
                                 (int64_t{1} << 53),
                                 -(int64_t{1} << 53),
                                 (int64_t{1} << 53) + 1,
                                 -(int64_t{1} << 53) - 1,
                                 std::numeric_limits<int64_t>::max(),
                                 std::numeric_limits<int64_t>::min(),
                                 1234567890123456789};
  for (int64_t v : signedCases) {
    // One echo converts the value four times: into Lua as the argument, out to the lambda, back as
    // its result and out again to the caller.
    EXPECT_EQ(echoI->InvokeAs<int64_t>(v), v) << v;
  }
  // 2^63 + 5 and the maximum do not fit in int64_t, so they need the unsigned form.
  const uint64_t unsignedCases[] = {0, (uint64_t{1} << 63) + 5, std::numeric_limits<uint64_t>::max(),
                                    (uint64_t{1} << 53) + 1};
  for (uint64_t v : unsignedCases) {
    EXPECT_EQ(echoU->InvokeAs<uint64_t>(v), v) << v;
  }
  // What the scripts see: plain numbers while exact, boxed integers with
  // integer arithmetic beyond.
  state.SetGlobal("small", int64_t{42});
  state.SetGlobal("big", std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Eval<std::string>("type(small)"), "number");
  // The maximum is 9223372036854775807, and taking 7 away gives exactly ...800. The LL suffix
  // marks a signed 64-bit box; a double could not show this difference.
  EXPECT_EQ(Eval<std::string>("tostring(big - 7)"), "9223372036854775800LL");
  state.SetGlobal("position", (uint64_t{1} << 63) + 5);
  EXPECT_EQ(Eval<std::string>("tostring(position)"), "9223372036854775813ULL");
  EXPECT_EQ(Eval<uint64_t>("position + 1"), (uint64_t{1} << 63) + 6);
}

TEST_F(BindingTest, Int64ReadsRefuseInexactOrOutOfRangeValues) {
  state.RegisterFunction("take_i64", [](int64_t v) { return v; });
  state.RegisterFunction("take_u64", [](uint64_t v) { return v; });
  // In order: a fraction, one past the int64_t maximum, a negative for an unsigned parameter, an
  // unsigned box too large for int64_t, a negative box for an unsigned parameter, and a string,
  // which is refused even though it spells a number.
  const char* bad[] = {"take_i64(1.5)", "take_i64(2^63)", "take_u64(-1)", "take_i64(18446744073709551615ULL)",
                       "take_u64(-1LL)", "take_i64('12')"};
  for (const char* code : bad) {
    EXPECT_THROW(state.DoString(code), LuaException) << code;
  }
  // Lua applies ^ before the minus sign, so this is -(2^53), a plain number that is still
  // accepted.
  EXPECT_EQ(Eval<int64_t>("take_i64(-2^53)"), -(int64_t{1} << 53));
}

TEST_F(BindingTest, ValueKindsRoundTrip) {
  // The returned tuple is spread into separate Lua results, five here. The byte vector arrives
  // from, and goes back as, a Lua string.
  state.RegisterFunction("echo", [](bool b, int32_t i, double d, std::string s, std::vector<uint8_t> bytes) {
    return std::make_tuple(b, i, d, s, bytes);
  });
  // In the raw literal the escapes reach Lua unread by C++. The byte string starts with a zero, so
  // its length of 3 shows that it is not cut there.
  state.DoString(R"(
    local b, i, d, s, bytes = echo(true, -7, 0.25, "héllo", "\0\1\255")
    ok = b == true and i == -7 and d == 0.25 and s == "héllo" and bytes == "\0\1\255" and #bytes == 3
  )");
  EXPECT_TRUE(state.GetGlobal<bool>("ok"));

  state.SetGlobal("text16", std::u16string(u"\u00e9\u4e2d"));
  // UTF-16 text is stored in Lua as UTF-8: U+00E9 becomes C3 A9 and U+4E2D becomes E4 B8 AD.
  EXPECT_EQ(Eval<std::string>("text16"), "\xC3\xA9\xE4\xB8\xAD");
  EXPECT_EQ(Eval<std::u16string>("text16"), u"\u00e9\u4e2d");

  state.SetGlobal("v", engine::Vector2{1.5f, -2.0f});
  EXPECT_EQ(Eval<double>("v.x + v.y"), -0.5);
  // A plain table with x, y and z fields is enough to read a Vector3.
  const engine::Vector3 v3 = Eval<engine::Vector3>("{x = 1, y = 2, z = 3}");
  EXPECT_EQ(v3.z, 3.0f);

  state.SetGlobal("ids", std::vector<int64_t>{5, (int64_t{1} << 60)});
  EXPECT_EQ(Eval<int>("#ids"), 2);
  // 2^60 lies beyond 2^53, so list elements follow the same exact integer rules as single values.
  EXPECT_EQ(Eval<std::vector<int64_t>>("ids"), (std::vector<int64_t>{5, int64_t{1} << 60}));
  const std::map<int64_t, std::string> rooms{{1, "a"}, {7, "b"}};
  state.SetGlobal("rooms", rooms);
  EXPECT_EQ(Eval<std::string>("rooms[7]"), "b");
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  EXPECT_EQ((Eval<std::map<int64_t, std::string>>("rooms")), rooms);
}

TEST_F(BindingTest, NativeFunctionsRegisterUnderDottedPaths) {
  // Neither Native nor Native.Math exists yet; registering under the dotted path creates them.
  state.RegisterFunction<&Add>("Native.Math.Add");
  state.RegisterFunction("Native.Greet", [prefix = std::string("hi ")](const std::string& who) { return prefix + who; });
  EXPECT_EQ(Eval<int>("Native.Math.Add(2, 3)"), 5);
  EXPECT_EQ(Eval<std::string>("Native.Greet('ann')"), "hi ann");
  auto table = state.RegisterTable("Native.Math");
  table->Set("PI", 3.5);
  EXPECT_EQ(Eval<double>("Native.Math.PI"), 3.5);
  // A missing key reads as the type's default instead of raising.
  EXPECT_EQ(table->Get<int>("missing"), 0);
}

TEST_F(BindingTest, NativeErrorsBecomeLuaErrorsAndLuaErrorsComeBackWithTraceback) {
  // The return type is spelled out because the body only throws and would otherwise be deduced as
  // void.
  state.RegisterFunction("fail", []() -> int { throw std::runtime_error("disk on fire"); });
  state.RegisterFunction<&Add>("add");
  // A C++ exception is a catchable Lua error with the caller's position.
  state.DoString(R"(
    local ok, err = pcall(fail)
    caught = (not ok) and err
    local ok2, err2 = pcall(add, 1)
    badarg = (not ok2) and err2
  )", "=probe");
  EXPECT_NE(state.GetGlobal<std::string>("caught").find("disk on fire"), std::string::npos);
  // pcall(add, 1) supplies a but not b. The missing argument is reported by its position and is
  // not filled in with 0.
  EXPECT_NE(state.GetGlobal<std::string>("badarg").find("bad argument #2 (number expected, got no value)"),
            std::string::npos);
  // A Lua error raised through native code reaches C++ with its traceback.
  state.DoString("function outer() inner() end function inner() error('boom') end", "@handlers.lua");
  try {
    state.GetFunction("outer")->Call();
    FAIL() << "no exception";
  } catch (const LuaException& e) {
    // The chunk name's leading @ marks a file name and is left out of the message. The whole chunk
    // is one line, hence position 1.
    EXPECT_NE(std::string(e.what()).find("handlers.lua:1: boom"), std::string::npos) << e.what();
    EXPECT_NE(e.Traceback().find("stack traceback:"), std::string::npos);
    EXPECT_NE(e.Traceback().find("inner"), std::string::npos) << e.Traceback();
  }
  // The stack is balanced after failures.
  EXPECT_EQ(lua_gettop(state.L()), 0);
  // This text fails while being compiled, before anything runs, and surfaces as the same exception
  // type.
  EXPECT_THROW(state.DoString("this is not lua"), LuaException);
  EXPECT_EQ(lua_gettop(state.L()), 0);
}

TEST_F(BindingTest, HandlesReadAsAbsentWhenReleasedOrWhenTheirStateCloses) {
  state.DoString("n = 0 function bump(k) n = n + (k or 1) return n end t = {a = 1}");
  auto f = state.GetFunction("bump");
  auto t = state.GetTable("t");
  // A second handle to the same function, so that one can be disposed of while the other is kept
  // for the closing state.
  auto g = state.GetFunction("bump");
  ASSERT_TRUE(f && t && g);
  EXPECT_EQ(f->InvokeAs<int>(5), 5);
  g->Dispose();
  EXPECT_FALSE(g->IsAlive());
  g->Call();  // nothing
  // Still the 5 added through f. Had the disposed handle run bump without an argument, n would be
  // 6.
  EXPECT_EQ(state.GetGlobal<int>("n"), 5);
  // An absent global gives a null pointer, not a handle that reads as dead.
  EXPECT_EQ(state.GetFunction("nothing_here"), nullptr);
  state.Dispose();
  EXPECT_FALSE(state.IsOpen());
  EXPECT_FALSE(f->IsAlive());
  EXPECT_FALSE(t->IsAlive());
  // On a dead handle the call is skipped and the result is int's default.
  EXPECT_EQ(f->InvokeAs<int>(1), 0);
  EXPECT_EQ(t->Get<int>("a"), 0);
  f.reset();  // releasing after close touches nothing
}

TEST_F(BindingTest, CallbacksFromLuaBecomeNativeHandlesAndDelegates) {
  std::shared_ptr<LuaFunction> kept;
  state.RegisterFunction("keep", [&kept](std::shared_ptr<LuaFunction> f) { kept = std::move(f); });
  state.DoString("keep(function(a, b) return a .. ':' .. b end)");
  ASSERT_TRUE(kept && kept->IsAlive());
  EXPECT_EQ(kept->InvokeAs<std::string>(std::string("x"), 2), "x:2");
  // Invoke returns a std::any, and the cast would throw if the Lua string had arrived as another
  // type.
  EXPECT_EQ(std::any_cast<std::string>(kept->Invoke("y", "z")), "y:z");
  auto delegate = cobalt::lua::MakeDelegate<std::string(const std::string&, int)>(kept);
  EXPECT_EQ(delegate("d", 3), "d:3");
  kept->Dispose();
  // The delegate shares the handle with kept, so disposing of it silences the delegate too, which
  // then returns an empty string.
  EXPECT_EQ(delegate("d", 3), "");
}

TEST_F(BindingTest, HandlesTakenInsideACoroutineBelongToTheState) {
  std::shared_ptr<LuaFunction> kept;
  state.RegisterFunction("keep", [&kept](std::shared_ptr<LuaFunction> f) { kept = std::move(f); });
  state.RegisterFunction("give", [&kept]() { return kept; });
  state.DoString(R"(
    local co = coroutine.create(function(x)
      local pad1, pad2, pad3 = 1, 2, 3  -- the coroutine's stack differs from the main one
      keep(function(y) return x * y end)
      same = give()
      coroutine.yield()
    end)
    coroutine.resume(co, 6)
  )");
  // coroutine.resume reports an error as a result and does not raise it, so a failure before keep
  // ran would show up here.
  ASSERT_TRUE(kept && kept->IsAlive());
  // The closure captured x = 6, so 7 gives 42. The coroutine is still suspended at its yield, so
  // the call cannot depend on running there.
  EXPECT_EQ(kept->InvokeAs<int>(7), 42);
  EXPECT_EQ(state.GetFunction("same")->InvokeAs<int>(2), 12);
}

TEST_F(BindingTest, DelegateFactoryMakesRegisteredCallbackTypes) {
  using cobalt::lua::DelegateFactory;
  using Handler = std::function<void(const std::string&, float)>;
  // Init empties the registry, which is shared beyond this test: here to start clean, and again at
  // the end so that the registration does not linger.
  DelegateFactory::Init();
  DelegateFactory::Register<void(const std::string&, float)>("AnimatorStartHandler");
  state.DoString("function onStart(name, ratio) started = name .. '@' .. ratio end");
  std::any made = DelegateFactory::Create("AnimatorStartHandler", state.GetFunction("onStart"));
  // The pointer form of any_cast gives null on a mismatch instead of throwing. The stored type
  // must be exactly the std::function of the registered signature.
  ASSERT_NE(std::any_cast<Handler>(&made), nullptr);
  std::any_cast<Handler>(made)("walk", 0.5f);
  EXPECT_EQ(state.GetGlobal<std::string>("started"), "walk@0.5");
  EXPECT_FALSE(DelegateFactory::Create("Unknown", state.GetFunction("onStart")).has_value());
  DelegateFactory::Init();
  EXPECT_FALSE(DelegateFactory::Has("AnimatorStartHandler"));
}

#ifdef COBALT_LUA_STACK_CHECK
// Native functions that leave a stack as they should not: a value pushed onto
// the main thread while a coroutine runs, values left above the results.
int PushOntoTheMainThread(lua_State* L) {
  // Reaches the main thread's stack even when L is a coroutine. Returning 0 keeps the coroutine's
  // own stack in order, so only the main one is off.
  lua_pushnumber(cobalt::lua::AnchorOf(L)->L, 1);
  return 0;
}
int LeaveAValueBelowTheResult(lua_State* L) {
  lua_pushnumber(L, 1);
  lua_pushnumber(L, 2);
  // Lua takes just the top value, 2, as the result, and the 1 stays beneath it.
  return 1;
}
int ReturnTheArgument(lua_State* L) {
  // Trims the arguments to the first, so same(3, 4) returns 3. This is a legitimate use of the
  // stack that the check must let through.
  lua_settop(L, 1);
  return 1;
}
#endif

TEST_F(BindingTest, CheckedBuildsStopAtANativeFunctionThatUnbalancesAStack) {
#ifndef COBALT_LUA_STACK_CHECK
  GTEST_SKIP() << "the stack check is compiled into debug and sanitizer builds only";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  state.RegisterFunction<&PushOntoTheMainThread>("onto_main");
  state.RegisterFunction<&LeaveAValueBelowTheResult>("leave_one");
  state.RegisterFunction<&ReturnTheArgument>("same");
  // First shows that a balanced function passes on the main thread and in a coroutine, so the
  // deaths below are not caused by a check that fires on everything.
  state.DoString("assert(same(3, 4) == 3) coroutine.wrap(function() assert(same(5) == 5) end)()");
  // The coroutine matters: called directly, the main thread would be the function's own stack.
  EXPECT_DEATH(state.DoString("coroutine.wrap(function() onto_main() end)()"),
               "unbalanced by the native function .*PushOntoTheMainThread.*the main thread went from 0 to 1");
  EXPECT_DEATH(state.DoString("leave_one()"),
               "unbalanced by the native function .*LeaveAValueBelowTheResult.*own thread went from 0 to 2");
#endif
}

TEST(LuaFunctionTest, NativeBodiesGetTheirArgumentsAsAnyInOrder) {
  std::vector<std::any> seen;
  auto f = LuaFunction::FromNative([&](const LuaFunction::Arguments& args) {
    seen = args;
    return std::any(std::string("answer"));
  });
  // The arguments reach the body unconverted, as a float and a bool, which the exact any_cast
  // below depends on.
  f->Call(1.5f, true);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(std::any_cast<float>(seen[0]), 1.5f);
  EXPECT_EQ(f->InvokeAs<std::string>(), "answer");
  EXPECT_EQ(f->InvokeAs<int>(), 0);  // a result of another type reads as the default
  f->Dispose();
  EXPECT_FALSE(f->IsAlive());
}

TEST_F(BindingTest, ReleasingAReferenceOffTheMainThreadAbortsInCheckedBuilds) {
  if (!engine::MainThread::kChecked) GTEST_SKIP() << "release builds check nothing";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_TRUE(engine::MainThread::IsCurrent());  // no engine here: the first to ask
  state.DoString("function f() end");
  auto f = state.GetFunction("f");
  // The join keeps the abort inside the checked statement. The reset happens in the death test's
  // child process, so the parent's f is still held and is released on the main thread.
  EXPECT_DEATH(std::thread([&] { f.reset(); }).join(), "lua::Reference::Dispose called off the main thread");
}

}  // namespace
