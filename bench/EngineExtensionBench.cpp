// The scalar transform helpers from Lua against the vector property they
// stand in for, both through the whole exported tree: SetPositionEx(x, y, z)
// against transform.position = {x, y, z} (a vector is a table by value), and
// GetPositionEx() (three results) against reading transform.position (a
// table back) and its fields. Each iteration runs a Lua loop of 1000 calls;
// EngineExtensionVsProperty times the sides in turns in one run and reports
// ns per call and the ratios helper / property (below 1: the helper wins).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "engine/GameObject.h"
#include "facade/LuaBinder.h"
#include "luabind/Convert.h"
#include "luabind/State.h"

namespace {

constexpr int kOps = 1000;

struct Fixture {
  bench_support::TempFolder folder{"extension"};
  bench_support::BenchEngine engine{folder.Path(), R"({"Release": 1})"};
  std::unique_ptr<cobalt::lua::State> state = std::make_unique<cobalt::lua::State>();
  std::shared_ptr<cobalt::lua::Function> setHelper, setProperty, getHelper, getProperty;

  Fixture() {
    Lumora::GameFramework::LuaBinder::Bind(*state);
    engine::GameObject* go = engine::GameObject::Create("bench");
    lua_State* L = state->L();
    cobalt::lua::PushValue(L, go->transform());
    lua_setglobal(L, "t");
    state->DoString(R"(
      function setHelper() for i = 1, 1000 do t:SetPositionEx(i, 2, 3) end end
      function setProperty() for i = 1, 1000 do t.position = {x = i, y = 2, z = 3} end end
      function getHelper()
        local s = 0 for i = 1, 1000 do local x, y, z = t:GetPositionEx() s = s + x + y + z end return s
      end
      function getProperty()
        local s = 0 for i = 1, 1000 do local p = t.position s = s + p.x + p.y + p.z end return s
      end
    )");
    setHelper = state->GetFunction("setHelper");
    setProperty = state->GetFunction("setProperty");
    getHelper = state->GetFunction("getHelper");
    getProperty = state->GetFunction("getProperty");
  }
  ~Fixture() { state.reset(); }
  void Run(const cobalt::lua::Function& loop) {
    lua_State* L = state->L();
    loop.PushValue();
    lua_call(L, 0, 1);
    lua_pop(L, 1);
  }
};

void BM_EngineExtensionVsProperty(benchmark::State& s) {
  using Clock = std::chrono::steady_clock;
  Fixture fx;
  const cobalt::lua::Function* loops[] = {fx.setHelper.get(), fx.setProperty.get(), fx.getHelper.get(),
                                          fx.getProperty.get()};
  Clock::duration spent[4]{};
  for (auto _ : s) {
    for (int k = 0; k < 4; ++k) {
      const auto t0 = Clock::now();
      fx.Run(*loops[k]);
      spent[k] += Clock::now() - t0;
    }
  }
  auto ns = [&](int k) {
    return std::chrono::duration<double, std::nano>(spent[k]).count() / (static_cast<double>(s.iterations()) * kOps);
  };
  s.counters["set_helper_ns"] = ns(0);
  s.counters["set_property_ns"] = ns(1);
  s.counters["set_ratio"] = ns(0) / ns(1);
  s.counters["get_helper_ns"] = ns(2);
  s.counters["get_property_ns"] = ns(3);
  s.counters["get_ratio"] = ns(2) / ns(3);
}
BENCHMARK(BM_EngineExtensionVsProperty)->Unit(benchmark::kMillisecond);

}  // namespace
