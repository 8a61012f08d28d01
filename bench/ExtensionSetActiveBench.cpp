// SetActive on a component from Lua, one extension call, against the two
// calls it stands in for, cmpt.gameObject:SetActive(b) (a property read that
// pushes the object, then its method), both through the whole exported tree.
// Each iteration runs a Lua loop of 1000 calls per side, the sides in turns;
// the ratio is helper / pair (below 1: the helper wins).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "facade/LuaBinder.h"
#include "luabind/Convert.h"
#include "luabind/State.h"

namespace {

constexpr int kOps = 1000;

struct Fixture {
  bench_support::TempFolder folder{"setactive"};
  bench_support::BenchEngine engine{folder.Path(), R"({"Release": 1})"};
  std::unique_ptr<cobalt::lua::State> state = std::make_unique<cobalt::lua::State>();
  std::shared_ptr<cobalt::lua::Function> helper, pair;

  Fixture() {
    Lumora::GameFramework::LuaBinder::Bind(*state);
    auto* go = engine::GameObject::Create("bench", nullptr, std::make_unique<engine::RectTransform>(), true);
    lua_State* L = state->L();
    cobalt::lua::PushValue(L, static_cast<engine::Component*>(go->AddComponent<engine::Image>()));
    lua_setglobal(L, "cmpt");
    state->DoString(R"(
      function helper() for i = 1, 1000 do cmpt:SetActive(i % 2 == 0) end end
      function pair() for i = 1, 1000 do cmpt.gameObject:SetActive(i % 2 == 0) end end
    )");
    helper = state->GetFunction("helper");
    pair = state->GetFunction("pair");
  }
  ~Fixture() { state.reset(); }
  void Run(const cobalt::lua::Function& loop) {
    lua_State* L = state->L();
    loop.PushValue();
    lua_call(L, 0, 0);
  }
};

void BM_ExtensionSetActiveVsGameObject(benchmark::State& s) {
  using Clock = std::chrono::steady_clock;
  Fixture fx;
  const cobalt::lua::Function* loops[] = {fx.helper.get(), fx.pair.get()};
  Clock::duration spent[2]{};
  for (auto _ : s) {
    for (int k = 0; k < 2; ++k) {
      const auto t0 = Clock::now();
      fx.Run(*loops[k]);
      spent[k] += Clock::now() - t0;
    }
  }
  auto ns = [&](int k) {
    return std::chrono::duration<double, std::nano>(spent[k]).count() / (static_cast<double>(s.iterations()) * kOps);
  };
  s.counters["helper_ns"] = ns(0);
  s.counters["gameobject_ns"] = ns(1);
  s.counters["ratio"] = ns(0) / ns(1);
}
BENCHMARK(BM_ExtensionSetActiveVsGameObject)->Unit(benchmark::kMillisecond);

}  // namespace
