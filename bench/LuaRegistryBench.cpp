// Calls through the exported type registry against the raw LuaJIT C API
// doing the same: a method call with one argument, a property get and set,
// a property returning a 3-float vector (a table by value), and through a
// class table a static call, a static property get and an enumeration value
// read. Each iteration runs a Lua loop of 1000 operations;
// LuaRegistryOverhead times both sides in turns and reports ns per operation
// and the ratios. Also the cost of one LuaBinder::Bind of the whole exported
// tree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Vector.h"
#include "facade/LuaBinder.h"
#include "luabind/ClassBuilder.h"
#include "luabind/State.h"

namespace {

using cobalt::lua::BinderTable;
using cobalt::lua::Registry;

// One C++ object type serves both sides: the registry reaches Add, value and Position through its
// binding, the raw functions through RawSelf, so the work inside the call is the same. Add keeps
// its sum in value, which goes on growing from one run to the next.
struct Target {
  double value = 0;
  engine::Vector3 position{1.0f, 2.0f, 3.0f};
  double Add(double n) { return value += n; }
  engine::Vector3 Position() const { return position; }
};

// A static class and an enumeration, read through their class tables.
struct Tools {
  static double Twice(double n) { return 2 * n; }
  static double Scale() { return 0.5; }
};
enum class Mode { Slow = 1, Fast = 2 };

// The count 1000 is also written out in every Lua string below. Change them together, because the
// items processed and the ns per operation are worked out from kOps alone.
constexpr int kOps = 1000;
constexpr const char* kMethodLoop = "local o = ... local s = 0 for i = 1, 1000 do s = s + o:Add(1) end return s";
// One operation here is a get and a set together, so 1000 passes cross into C++ 2000 times, plus
// one last read for the return value.
constexpr const char* kPropertyLoop = "local o = ... for i = 1, 1000 do o.value = o.value + 1 end return o.value";
constexpr const char* kVectorLoop =
    "local o = ... local s = 0 for i = 1, 1000 do local p = o.position s = s + p.y end return s";
// o is the module: the class table is looked up as scripts do, every time.
constexpr const char* kStaticCallLoop =
    "local o = ... local s = 0 for i = 1, 1000 do s = s + o.Tools.Twice(1) end return s";
constexpr const char* kStaticGetLoop =
    "local o = ... local s = 0 for i = 1, 1000 do s = s + o.Tools.Scale end return s";
// The first value is fetched once, outside the loop, so each pass costs one lookup of Mode, one of
// Fast and a rawequal. rawequal compares identity and runs no metamethod. The two values differ,
// so s ends at 1000.
constexpr const char* kEnumLoop =
    "local o = ... local s = 0 local slow = o.Mode.Slow "
    "for i = 1, 1000 do if not rawequal(o.Mode.Fast, slow) then s = s + 1 end end return s";

// ---- the raw C API: a userdata holding Target*, a metatable with the same members

Target* RawSelf(lua_State* L) { return *static_cast<Target**>(luaL_checkudata(L, 1, "RawTarget")); }

int RawAdd(lua_State* L) {
  lua_pushnumber(L, RawSelf(L)->Add(luaL_checknumber(L, 2)));
  return 1;
}

// Leaves one new table on the stack. It is sized for three named fields up front, so filling it
// needs no rehash. Each setfield pops the number it stores, which is why the table is at -2 every
// time.
void RawPushVector(lua_State* L, const engine::Vector3& v) {
  lua_createtable(L, 0, 3);
  lua_pushnumber(L, v.x);
  lua_setfield(L, -2, "x");
  lua_pushnumber(L, v.y);
  lua_setfield(L, -2, "y");
  lua_pushnumber(L, v.z);
  lua_setfield(L, -2, "z");
}

// Serves fields and methods alike: fields are compared first, and any other key is looked up in
// the "methods" table of the metatable, so o:Add passes two failed comparisons before it is found.
// An unknown key yields nil.
int RawIndex(lua_State* L) {
  Target* t = RawSelf(L);
  const char* key = luaL_checkstring(L, 2);
  if (std::strcmp(key, "value") == 0) {
    lua_pushnumber(L, t->value);
  } else if (std::strcmp(key, "position") == 0) {
    RawPushVector(L, t->Position());
  } else {
    lua_getmetatable(L, 1);
    lua_getfield(L, -1, "methods");
    lua_getfield(L, -1, key);
  }
  // Only the top value is returned; in the method case Lua drops the metatable and the methods
  // table left beneath it.
  return 1;
}

int RawTwice(lua_State* L) {
  lua_pushnumber(L, Tools::Twice(luaL_checknumber(L, 1)));
  return 1;
}

// Lua calls __index only for keys the table itself lacks. Twice is stored in the table and never
// comes here, while Scale is not stored, so each read of it runs this function.
int RawToolsIndex(lua_State* L) {
  if (std::strcmp(luaL_checkstring(L, 2), "Scale") == 0) {
    lua_pushnumber(L, Tools::Scale());
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

// A key other than "value" is ignored without an error.
int RawNewIndex(lua_State* L) {
  Target* t = RawSelf(L);
  if (std::strcmp(luaL_checkstring(L, 2), "value") == 0) t->value = luaL_checknumber(L, 3);
  return 0;
}

// Lua keeps the addresses of target and rawTarget, so a fixture must stay where it was built. The
// function handles are declared after state and are therefore released before it.
struct Fixture {
  cobalt::lua::State state;
  Target target;
  Target rawTarget;
  std::shared_ptr<cobalt::lua::Function> method, property, vector, staticCall, staticGet, enumRead;

  // Builds the same members twice in one state: the globals "target" and "bench" for the registry,
  // "raw" and "rawbench" for the C API. Run picks between them by these names.
  Fixture() {
    lua_State* L = state.L();
    BinderTable b;
    b.Class<Target>("bench.Target", [](auto& c) {
      c.template Method<&Target::Add>("Add").template Field<&Target::value>("value").template Getter<&Target::Position>(
          "position");
    });
    b.StaticClass<Tools>("bench.Tools", [](auto& c) {
      c.template Method<&Tools::Twice>("Twice").template StaticGetter<&Tools::Scale>("Scale");
    });
    b.Enum<Mode>("bench.Mode", [](auto& e) { e.Value("Slow", Mode::Slow).Value("Fast", Mode::Fast); });
    Registry& r = Registry::Of(L);
    r.OpenModulePath(L, "bench");
    // Binders are found by full name, such as "bench.Target", but the class is opened under the
    // short name, since the module is already open. Each class is begun, filled and ended before
    // the next.
    for (const char* name : {"Target", "Tools", "Mode"}) {
      const auto* binder = b.FindType(std::string("bench.") + name);
      auto& cls = r.BeginClass(L, name, "", cobalt::lua::Origin::Own, binder->kind);
      binder->bind(r, L, cls);
      r.EndClass(L, cls);
    }
    r.EndModule(L);
    r.EndModule(L);
    r.Finalize(L);
    cobalt::lua::PushValue(L, &target);
    lua_setglobal(L, "target");

    *static_cast<Target**>(lua_newuserdata(L, sizeof(Target*))) = &rawTarget;
    // The name must match the one RawSelf checks, or every raw access raises a Lua error.
    luaL_newmetatable(L, "RawTarget");
    lua_pushcfunction(L, &RawIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, &RawNewIndex);
    lua_setfield(L, -2, "__newindex");
    // The methods table is an ordinary field of the metatable; RawIndex fetches it from there on
    // each method lookup.
    lua_newtable(L);
    lua_pushcfunction(L, &RawAdd);
    lua_setfield(L, -2, "Add");
    lua_setfield(L, -2, "methods");
    // The stack holds the userdata with its metatable on top. This call pops the metatable, and
    // the next one pops the userdata into the global, leaving the stack as it was.
    lua_setmetatable(L, -2);
    lua_setglobal(L, "raw");

    // The raw module: a table of C functions with a metatable for Scale, and
    // a table of enumeration values.
    lua_newtable(L);
    lua_newtable(L);
    lua_pushcfunction(L, &RawTwice);
    lua_setfield(L, -2, "Twice");
    // At this point the stack is module, Tools, metatable. Setting the metatable pops it, and
    // storing Tools pops that into the module, which stays for Mode.
    lua_newtable(L);
    lua_pushcfunction(L, &RawToolsIndex);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setfield(L, -2, "Tools");
    lua_newtable(L);
    for (const char* name : {"Slow", "Fast"}) {
      // Each value is a userdata of its own, so the two are never rawequal. The loop looks at
      // identity alone, and the int inside is neither written nor read.
      lua_newuserdata(L, sizeof(int));
      lua_setfield(L, -2, name);
    }
    lua_setfield(L, -2, "Mode");
    lua_setglobal(L, "rawbench");

    // Each loop string becomes a function body; its "local o = ..." takes the one argument that
    // Run passes.
    state.DoString(std::string("function method(...) ") + kMethodLoop + " end");
    state.DoString(std::string("function property(...) ") + kPropertyLoop + " end");
    state.DoString(std::string("function vector(...) ") + kVectorLoop + " end");
    state.DoString(std::string("function staticCall(...) ") + kStaticCallLoop + " end");
    state.DoString(std::string("function staticGet(...) ") + kStaticGetLoop + " end");
    state.DoString(std::string("function enumRead(...) ") + kEnumLoop + " end");
    method = state.GetFunction("method");
    property = state.GetFunction("property");
    vector = state.GetFunction("vector");
    staticCall = state.GetFunction("staticCall");
    staticGet = state.GetFunction("staticGet");
    enumRead = state.GetFunction("enumRead");
  }
  // The loops over classes get the module, the others the instance.
  double Run(const cobalt::lua::Function& loop, bool raw) {
    lua_State* L = state.L();
    // The loop is recognised by its address, so callers must pass the fixture's own function
    // objects, not copies.
    const bool onModule = &loop == staticCall.get() || &loop == staticGet.get() || &loop == enumRead.get();
    loop.PushValue();
    // For example, staticCall with raw set gets "rawbench", and method without it gets "target".
    lua_getglobal(L, onModule ? (raw ? "rawbench" : "bench") : (raw ? "raw" : "target"));
    lua_call(L, 1, 1);
    const double v = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
  }
};

// The fixture is built before the timed loop, so binding and compiling are not measured. One
// iteration is a whole Lua loop, hence the factor kOps for the items. The benchmarks below follow
// the same pattern, with the flag choosing the side.
void BM_Registry_MethodCall(benchmark::State& s) {
  Fixture fx;
  for (auto _ : s) benchmark::DoNotOptimize(fx.Run(*fx.method, false));
  s.SetItemsProcessed(s.iterations() * kOps);
}
BENCHMARK(BM_Registry_MethodCall);

void BM_Raw_MethodCall(benchmark::State& s) {
  Fixture fx;
  for (auto _ : s) benchmark::DoNotOptimize(fx.Run(*fx.method, true));
  s.SetItemsProcessed(s.iterations() * kOps);
}
BENCHMARK(BM_Raw_MethodCall);

void BM_Registry_PropertyGetSet(benchmark::State& s) {
  Fixture fx;
  for (auto _ : s) benchmark::DoNotOptimize(fx.Run(*fx.property, false));
  s.SetItemsProcessed(s.iterations() * kOps);
}
BENCHMARK(BM_Registry_PropertyGetSet);

void BM_Raw_PropertyGetSet(benchmark::State& s) {
  Fixture fx;
  for (auto _ : s) benchmark::DoNotOptimize(fx.Run(*fx.property, true));
  s.SetItemsProcessed(s.iterations() * kOps);
}
BENCHMARK(BM_Raw_PropertyGetSet);

void BM_Registry_VectorReturn(benchmark::State& s) {
  Fixture fx;
  for (auto _ : s) benchmark::DoNotOptimize(fx.Run(*fx.vector, false));
  s.SetItemsProcessed(s.iterations() * kOps);
}
BENCHMARK(BM_Registry_VectorReturn);

// RawPushVector makes a new table for every read, so allocation and garbage collection are part of
// the figure.
void BM_Raw_VectorReturn(benchmark::State& s) {
  Fixture fx;
  for (auto _ : s) benchmark::DoNotOptimize(fx.Run(*fx.vector, true));
  s.SetItemsProcessed(s.iterations() * kOps);
}
BENCHMARK(BM_Raw_VectorReturn);

void BM_Registry_StaticCall(benchmark::State& s) {
  Fixture fx;
  for (auto _ : s) benchmark::DoNotOptimize(fx.Run(*fx.staticCall, false));
  s.SetItemsProcessed(s.iterations() * kOps);
}
BENCHMARK(BM_Registry_StaticCall);

void BM_Raw_StaticCall(benchmark::State& s) {
  Fixture fx;
  for (auto _ : s) benchmark::DoNotOptimize(fx.Run(*fx.staticCall, true));
  s.SetItemsProcessed(s.iterations() * kOps);
}
BENCHMARK(BM_Raw_StaticCall);

void BM_Registry_StaticGet(benchmark::State& s) {
  Fixture fx;
  for (auto _ : s) benchmark::DoNotOptimize(fx.Run(*fx.staticGet, false));
  s.SetItemsProcessed(s.iterations() * kOps);
}
BENCHMARK(BM_Registry_StaticGet);

void BM_Raw_StaticGet(benchmark::State& s) {
  Fixture fx;
  for (auto _ : s) benchmark::DoNotOptimize(fx.Run(*fx.staticGet, true));
  s.SetItemsProcessed(s.iterations() * kOps);
}
BENCHMARK(BM_Raw_StaticGet);

void BM_Registry_EnumRead(benchmark::State& s) {
  Fixture fx;
  for (auto _ : s) benchmark::DoNotOptimize(fx.Run(*fx.enumRead, false));
  s.SetItemsProcessed(s.iterations() * kOps);
}
BENCHMARK(BM_Registry_EnumRead);

// The raw enumeration is plain tables without a metatable, so none of the raw C functions above
// run here.
void BM_Raw_EnumRead(benchmark::State& s) {
  Fixture fx;
  for (auto _ : s) benchmark::DoNotOptimize(fx.Run(*fx.enumRead, true));
  s.SetItemsProcessed(s.iterations() * kOps);
}
BENCHMARK(BM_Raw_EnumRead);

// Both sides in turns inside one run; the ratios are registry / raw.
void BM_LuaRegistryOverhead(benchmark::State& s) {
  using Clock = std::chrono::steady_clock;
  Fixture fx;
  // loops and names run in parallel: entry k of one belongs to entry k of the other, and kLoops
  // must equal their length.
  const cobalt::lua::Function* loops[] = {fx.method.get(),     fx.property.get(),  fx.vector.get(),
                                          fx.staticCall.get(), fx.staticGet.get(), fx.enumRead.get()};
  const char* names[] = {"method", "property", "vector", "static_call", "static_get", "enum"};
  constexpr int kLoops = 6;
  Clock::duration ours[kLoops]{}, raw[kLoops]{};
  for (auto _ : s) {
    // The two sides of one loop run back to back, so a slow drift of the machine falls on both.
    for (int k = 0; k < kLoops; ++k) {
      auto t0 = Clock::now();
      benchmark::DoNotOptimize(fx.Run(*loops[k], false));
      auto t1 = Clock::now();
      benchmark::DoNotOptimize(fx.Run(*loops[k], true));
      auto t2 = Clock::now();
      ours[k] += t1 - t0;
      raw[k] += t2 - t1;
    }
  }
  auto ns = [](Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); };
  // Operations per loop over the whole run: 10 iterations give 10,000, so a sum of 500,000 ns
  // becomes 50 ns per operation.
  const double n = static_cast<double>(s.iterations()) * kOps;
  for (int k = 0; k < kLoops; ++k) {
    s.counters[std::string(names[k]) + "_ns"] = ns(ours[k]) / n;
    s.counters[std::string(names[k]) + "_raw_ns"] = ns(raw[k]) / n;
    s.counters[std::string(names[k]) + "_ratio"] = ns(ours[k]) / ns(raw[k]);
  }
}
BENCHMARK(BM_LuaRegistryOverhead)->Unit(benchmark::kMillisecond);

// One Bind of the whole exported tree into a fresh state.
void BM_LuaBinderBind(benchmark::State& s) {
  const bool stderrWas = engine::Logger::StderrEnabled();
  engine::Logger::SetStderrEnabled(false);  // one timing line per Bind
  for (auto _ : s) {
    // Creating and closing the state are kept out of the time. The state is held by pointer so
    // that reset can destroy it while the clock is paused; a local object would be destroyed after
    // the clock resumes.
    s.PauseTiming();
    auto state = std::make_unique<cobalt::lua::State>();
    s.ResumeTiming();
    Lumora::GameFramework::LuaBinder::Bind(*state);
    s.PauseTiming();
    state.reset();
    s.ResumeTiming();
  }
  engine::Logger::SetStderrEnabled(stderrWas);
}
BENCHMARK(BM_LuaBinderBind)->Unit(benchmark::kMillisecond);

}  // namespace
