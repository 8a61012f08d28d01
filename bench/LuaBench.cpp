// The Lua host's call paths against the raw LuaJIT C API doing the same:
// a native -> Lua event call with two arguments through LuaEventMgr, and a
// Lua -> native call of a two-argument function registered through the
// binding core. LuaBindingOverhead reports both ratios (goal: <= 1.5).
// The event path runs under a traceback handler (failures are logged with
// their traceback); "event_ratio_traceback" compares it with the raw API
// doing that too, "event_ratio" with a bare pcall.
#include <benchmark/benchmark.h>

#include <chrono>

#include "lua/LuaEventMgr.h"
#include "lua/binding/State.h"

namespace {

using Lumora::GameFramework::LuaEventDefine;
using Lumora::GameFramework::LuaEventMgr;
using Lumora::GameFramework::LuaFunction;

constexpr const char* kHandler = "sum = 0 function handler(a, b) sum = sum + a + b end";
constexpr int kLoopCalls = 1000;
constexpr const char* kLoop = "local f = ... local s = 0 for i = 1, 1000 do s = s + f(i, 2) end return s";

double Add(double a, double b) { return a + b; }

int RawAdd(lua_State* L) {
  lua_pushnumber(L, luaL_checknumber(L, 1) + luaL_checknumber(L, 2));
  return 1;
}

struct EventFixture {
  cobalt::lua::State state;
  int rawRef = LUA_NOREF;
  EventFixture() {
    state.DoString(kHandler);
    auto handler = state.GetFunction("handler");
    lua_State* L = state.L();
    handler->PushValue();
    rawRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_rawgeti(L, LUA_REGISTRYINDEX, handler->Ref());
    auto f = std::make_shared<LuaFunction>(state.Anchor(), -1);
    lua_pop(L, 1);
    LuaEventMgr::Instance().RemoveAllListeners();
    LuaEventMgr::Instance().RegisterFunc(LuaEventDefine::CHAT_ENTERROOM_CALLBACK, f);
  }
  ~EventFixture() { LuaEventMgr::Instance().RemoveAllListeners(); }

  void Bridge(int i) { LuaEventMgr::Instance().CallFunc(LuaEventDefine::CHAT_ENTERROOM_CALLBACK, i, int64_t{7}); }
  void Raw(int i) {
    lua_State* L = state.L();
    lua_rawgeti(L, LUA_REGISTRYINDEX, rawRef);
    lua_pushnumber(L, i);
    lua_pushnumber(L, 7);
    if (lua_pcall(L, 2, 0, 0) != 0) lua_pop(L, 1);
  }
  // The same under the traceback handler the bridge uses.
  void RawTraceback(int i) {
    lua_State* L = state.L();
    lua_rawgeti(L, LUA_REGISTRYINDEX, state.Anchor()->tracebackRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, rawRef);
    lua_pushnumber(L, i);
    lua_pushnumber(L, 7);
    lua_settop(L, lua_pcall(L, 2, 0, -4) != 0 ? -3 : -2);
  }
};

struct NativeFixture {
  cobalt::lua::State state;
  std::shared_ptr<cobalt::lua::Function> loop;
  NativeFixture() {
    state.RegisterFunction<&Add>("Add");
    lua_pushcfunction(state.L(), &RawAdd);
    lua_setglobal(state.L(), "RawAdd");
    state.DoString(std::string("function loop(...) ") + kLoop + " end");
    loop = state.GetFunction("loop");
  }
};

void BM_LuaEventCall_Bridge(benchmark::State& s) {
  EventFixture fx;
  int i = 0;
  for (auto _ : s) fx.Bridge(++i);
}
BENCHMARK(BM_LuaEventCall_Bridge);

void BM_LuaEventCall_RawApi(benchmark::State& s) {
  EventFixture fx;
  int i = 0;
  for (auto _ : s) fx.Raw(++i);
}
BENCHMARK(BM_LuaEventCall_RawApi);

void BM_LuaEventCall_RawApiTraceback(benchmark::State& s) {
  EventFixture fx;
  int i = 0;
  for (auto _ : s) fx.RawTraceback(++i);
}
BENCHMARK(BM_LuaEventCall_RawApiTraceback);

// One iteration is a Lua loop of 1000 calls; items are the calls.
void BM_LuaNativeCall_Binding(benchmark::State& s) {
  NativeFixture fx;
  auto fn = fx.state.GetFunction("Add");
  for (auto _ : s) benchmark::DoNotOptimize(fx.loop->InvokeAs<double>(fn));
  s.SetItemsProcessed(s.iterations() * kLoopCalls);
}
BENCHMARK(BM_LuaNativeCall_Binding);

void BM_LuaNativeCall_RawApi(benchmark::State& s) {
  NativeFixture fx;
  auto fn = fx.state.GetFunction("RawAdd");
  for (auto _ : s) benchmark::DoNotOptimize(fx.loop->InvokeAs<double>(fn));
  s.SetItemsProcessed(s.iterations() * kLoopCalls);
}
BENCHMARK(BM_LuaNativeCall_RawApi);

// Both paths timed in turns inside one run; counters are ours / raw.
void BM_LuaBindingOverhead(benchmark::State& s) {
  using Clock = std::chrono::steady_clock;
  EventFixture events;
  NativeFixture natives;
  auto add = natives.state.GetFunction("Add");
  auto rawAdd = natives.state.GetFunction("RawAdd");
  Clock::duration bridge{}, raw{}, rawTraceback{}, binding{}, rawNative{};
  constexpr int kBatch = 2000;
  for (auto _ : s) {
    auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) events.Bridge(i);
    auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) events.Raw(i);
    auto t2 = Clock::now();
    for (int i = 0; i < kBatch; ++i) events.RawTraceback(i);
    auto t3 = Clock::now();
    benchmark::DoNotOptimize(natives.loop->InvokeAs<double>(add));
    auto t4 = Clock::now();
    benchmark::DoNotOptimize(natives.loop->InvokeAs<double>(rawAdd));
    auto t5 = Clock::now();
    bridge += t1 - t0;
    raw += t2 - t1;
    rawTraceback += t3 - t2;
    binding += t4 - t3;
    rawNative += t5 - t4;
  }
  auto ns = [](Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); };
  const double n = static_cast<double>(s.iterations());
  s.counters["event_ns"] = ns(bridge) / (n * kBatch);
  s.counters["event_raw_ns"] = ns(raw) / (n * kBatch);
  s.counters["event_ratio"] = ns(bridge) / ns(raw);
  s.counters["event_ratio_traceback"] = ns(bridge) / ns(rawTraceback);
  s.counters["native_ns"] = ns(binding) / (n * kLoopCalls);
  s.counters["native_raw_ns"] = ns(rawNative) / (n * kLoopCalls);
  s.counters["native_ratio"] = ns(binding) / ns(rawNative);
}
BENCHMARK(BM_LuaBindingOverhead)->Unit(benchmark::kMillisecond);

}  // namespace
