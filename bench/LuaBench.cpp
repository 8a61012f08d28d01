// The Lua host's call paths against the raw LuaJIT C API doing the same:
// a native -> Lua event call with two arguments through LuaEventMgr, and a
// Lua -> native call of a two-argument function registered through the
// binding core. LuaBindingOverhead times them in turns inside one run and
// reports "event_ratio" (against a bare lua_pcall; goal: <= 1.2) and
// "native_ratio" (goal: <= 1.5), each the ratio of the medians over its
// iterations. The event path runs under a traceback handler (failures are
// logged with their traceback), kept at a fixed slot of the state's call
// thread; "event_ratio_traceback" compares it with the raw API pushing the
// handler for every call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "lua/LuaEventMgr.h"
#include "luabind/State.h"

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
  // The same with the traceback handler pushed for the call.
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

// Both paths timed in turns inside one run; counters are ours / raw, from
// the median of each side's batch times, so that a time slice lost to
// another process on a shared machine weighs on neither side.
void BM_LuaBindingOverhead(benchmark::State& s) {
  using Clock = std::chrono::steady_clock;
  EventFixture events;
  NativeFixture natives;
  auto add = natives.state.GetFunction("Add");
  auto rawAdd = natives.state.GetFunction("RawAdd");
  std::vector<double> bridge, raw, rawTraceback, binding, rawNative;
  constexpr int kBatch = 2000;
  auto ns = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::nano>(b - a).count(); };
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
    bridge.push_back(ns(t0, t1) / kBatch);
    raw.push_back(ns(t1, t2) / kBatch);
    rawTraceback.push_back(ns(t2, t3) / kBatch);
    binding.push_back(ns(t3, t4) / kLoopCalls);
    rawNative.push_back(ns(t4, t5) / kLoopCalls);
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double bridgeNs = median(bridge), rawNs = median(raw), rawTracebackNs = median(rawTraceback);
  const double bindingNs = median(binding), rawNativeNs = median(rawNative);
  s.counters["event_ns"] = bridgeNs;
  s.counters["event_raw_ns"] = rawNs;
  s.counters["event_ratio"] = bridgeNs / rawNs;
  s.counters["event_ratio_traceback"] = bridgeNs / rawTracebackNs;
  s.counters["native_ns"] = bindingNs;
  s.counters["native_raw_ns"] = rawNativeNs;
  s.counters["native_ratio"] = bindingNs / rawNativeNs;
}
BENCHMARK(BM_LuaBindingOverhead)->Unit(benchmark::kMillisecond);

}  // namespace
