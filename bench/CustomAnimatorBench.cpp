// The playable-graph clip players: one 30 Hz engine frame of 1,000
// CustomAnimatorControllers, each in the middle of a cross-fade between two
// clips (the weights step in Update, the graphs advance in the animation
// phase, the late update finds nothing waiting), against a flat loop that
// steps the same two fade records, writes the same two weights and advances
// the same two clip times. BM_CustomAnimatorCrossFadeRatio times both in
// turns and reports "ratio" = players / flat and "allocations_per_frame" of
// the players' frames once warm (0 expected).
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
      flat.push_back({kFade, kFade, kFade, kFade, players[i]->Speed(), 0.0, 0.0, {0.0f, 0.0f}});
    }
    Frame();
    Flat();
  }

  int Frame() {
    engine::Engine::Current()->Tick(kDt);
    return players.front()->isInTransition() ? 1 : 0;
  }

  float Flat() {
    float sum = 0.0f;
    for (FlatPlayer& f : flat) {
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
  bench_support::TempFolder m_folder;
  bench_support::BenchEngine m_engine;
  engine::AnimationClip idle{"idle", kClipLength};
  engine::AnimationClip walk{"walk", kClipLength};
  std::vector<CustomAnimatorController*> players;
  std::vector<FlatPlayer> flat;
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

}  // namespace
