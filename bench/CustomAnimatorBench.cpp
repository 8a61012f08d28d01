// The playable-graph clip players: one 30 Hz engine frame of 1,000
// CustomAnimatorControllers, each in the middle of a cross-fade between two
// clips (the weights step in Update, the graphs advance in the animation
// phase, the late update finds nothing waiting), against a flat loop that
// steps the same two fade records, writes the same two weights and advances
// the same two clip times. BM_CustomAnimatorCrossFadeRatio times both in
// turns and reports "ratio" = players / flat and "allocations_per_frame" of
// the players' frames once warm (0 expected).
//
// BM_BehaviourPassFloorRatio is the same frame of 1,000 behaviours whose
// Update and LateUpdate only touch one field, against the same flat loop:
// what the engine's two update passes alone cost, below which the players'
// ratio cannot go.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "TurnRatio.h"
#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "fx/avatar/CustomAnimatorController.h"

namespace bench_support {
size_t AllocationCount();  // FastStringBench.cpp counts every operator new of the program
}

namespace {

using Lumora::GameFramework::CustomAnimatorController;

constexpr int kPlayers = 1000;
constexpr float kDt = 1.0f / 30.0f;
// Fades this long never end while the benchmark runs.
constexpr float kClipLength = 1.0e6f;
constexpr float kFade = 1.0e5f;

// The reference: each player's two fade records, two weights and two clip
// times in one array.
class FlatPlayers {
 public:
  void Add(float speed) { m_players.push_back({kFade, kFade, kFade, kFade, speed, 0.0, 0.0, {0.0f, 0.0f}}); }

  float Step() {
    float sum = 0.0f;
    for (FlatPlayer& f : m_players) {
      const float rate = CustomAnimatorController::globalSpeed * f.speed;
      const float step = rate * kDt;
      f.leftIn -= step;
      f.leftOut -= step;
      f.weights[1] = f.leftIn > 0.0f ? 1.0f - f.leftIn / f.fadeIn : 1.0f;
      f.weights[0] = f.leftOut > 0.0f ? f.leftOut / f.fadeOut : 0.0f;
      f.timeIn += static_cast<double>(rate) * kDt;
      f.timeOut += static_cast<double>(rate) * kDt;
      sum += f.weights[0] + f.weights[1];
    }
    return sum;
  }

 private:
  struct FlatPlayer {
    float fadeIn, leftIn, fadeOut, leftOut, speed;
    double timeIn, timeOut;
    float weights[2];
  };
  std::vector<FlatPlayer> m_players;
};

class Players {
 public:
  Players() : m_folder("customanim"), m_engine(m_folder.Path(), "{}") {
    idle.SetLoop(true);
    walk.SetLoop(true);
    for (int i = 0; i < kPlayers; ++i) {
      auto* go = engine::GameObject::Create("Player");
      go->SetActive(false);
      go->AddComponent<engine::Animator>();
      auto* c = go->AddComponent<CustomAnimatorController>();
      c->isEnableTransition = true;
      c->clips = {&idle, &walk};
      go->SetActive(true);
      c->SetSpeed(0.5f + 0.0005f * static_cast<float>(i));
      c->Play(0, 0.0f, false);
      players.push_back(c);
    }
    Frame();
    for (CustomAnimatorController* c : players) c->Play(1, kFade, false);
    Frame();  // the fades start
    for (int i = 0; i < kPlayers; ++i) {
      flat.Add(players[i]->Speed());
    }
    Frame();
    Flat();
  }

  int Frame() {
    engine::Engine::Current()->Tick(kDt);
    return players.front()->isInTransition() ? 1 : 0;
  }

  float Flat() { return flat.Step(); }

 private:
  bench_support::TempFolder m_folder;
  bench_support::BenchEngine m_engine;
  engine::AnimationClip idle{"idle", kClipLength};
  engine::AnimationClip walk{"walk", kClipLength};
  std::vector<CustomAnimatorController*> players;
  FlatPlayers flat;
};

void BM_CustomAnimatorCrossFadeRatio(benchmark::State& state) {
  Players players;
  bench_support::TurnRatio(
      state, [&] { return players.Frame(); }, [&] { return players.Flat(); }, "players_ms", "flat_ms", 1e3);
  constexpr int kCounted = 100;
  const size_t before = bench_support::AllocationCount();
  for (int i = 0; i < kCounted; ++i) players.Frame();
  const size_t allocations = bench_support::AllocationCount() - before;
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / kCounted;
  state.counters["fading"] = players.Frame();
}
BENCHMARK(BM_CustomAnimatorCrossFadeRatio)->Unit(benchmark::kMillisecond);

class Touch : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "Touch"; }
  float value = 0.0f;

 protected:
  void Update() override { value += 1.0f; }
  void LateUpdate() override { value -= 0.5f; }
};

void BM_BehaviourPassFloorRatio(benchmark::State& state) {
  bench_support::TempFolder folder("passfloor");
  bench_support::BenchEngine engine(folder.Path(), "{}");
  FlatPlayers flat;
  for (int i = 0; i < kPlayers; ++i) {
    // Laid out in memory as the players are: an animator beside each.
    auto* go = engine::GameObject::Create("Player");
    go->AddComponent<engine::Animator>();
    go->AddComponent<Touch>();
    flat.Add(1.0f);
  }
  engine::Engine::Current()->Tick(kDt);
  bench_support::TurnRatio(
      state, [] { engine::Engine::Current()->Tick(kDt); }, [&] { return flat.Step(); }, "behaviours_ms", "flat_ms",
      1e3);
}
BENCHMARK(BM_BehaviourPassFloorRatio)->Unit(benchmark::kMillisecond);

}  // namespace
