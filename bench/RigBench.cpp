// Benchmark of the bone-texture rigs, reported as a ratio measured in one
// run: one 30 Hz tick of 500 rigs of 30 bones each on the job path (4
// workers: offsets gathered, the job run, its writes landed) against the
// same tick on the direct path (every bone decoded on the main thread).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "core/Debuger.h"
#include "engine/GameObject.h"
#include "engine/JobSystem.h"
#include "engine/Quaternion.h"
#include "engine/Texture2D.h"
#include "fx/avatar/AvatarRig.h"
#include "fx/avatar/AvatarRigConfig.h"
#include "fx/avatar/AvatarRigUpdater.h"

namespace {

using namespace Lumora::GameFramework;
using Clock = std::chrono::steady_clock;

constexpr int kRigs = 500;
constexpr int kBones = 30;
constexpr int kRows = 64;

engine::Texture2D* BoneTexture() {
  auto* texture = engine::Texture2D::Create(kBones * 3, kRows, engine::TextureFormat::RGBAHalf, "bench_bones");
  for (int row = 0; row < kRows; ++row) {
    for (int b = 0; b < kBones; ++b) {
      const engine::Quaternion q = engine::Quaternion::Euler(static_cast<float>(row), static_cast<float>(b * 7), 0.0f);
      const engine::Vector3 x = q * engine::Vector3::Right();
      const engine::Vector3 y = q * engine::Vector3::Up();
      const engine::Vector3 z = q * engine::Vector3::Forward();
      texture->SetPixel(3 * b, row, {x.x, y.x, z.x, static_cast<float>(b)});
      texture->SetPixel(3 * b + 1, row, {x.y, y.y, z.y, static_cast<float>(row) * 0.1f});
      texture->SetPixel(3 * b + 2, row, {x.z, y.z, z.z, 0.0f});
    }
  }
  return texture;
}

std::vector<AvatarRig*> MakeRigs(AvatarRigConfig* config, bool job) {
  std::vector<AvatarRig*> rigs;
  for (int i = 0; i < kRigs; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Rig");
    go->SetActive(false);
    auto* rig = go->AddComponent<AvatarRig>();
    rig->Config = config;
    rig->EnableJobSystem = job;
    for (int b = 0; b < kBones; ++b) {
      rig->Bones.emplace_back(engine::GameObject::Create("bone" + std::to_string(b), go->transform())->transform());
    }
    go->SetActive(true);
    rig->Play("run", static_cast<float>(i % 17) / 17.0f);
    rigs.push_back(rig);
  }
  return rigs;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_RigTickJobVersusDirect(benchmark::State& state) {
  bench_support::TempFolder folder("rigs");
  bench_support::BenchEngine world(folder.Path(), "{}");
  Debuger::LogLevel = Debuger::Level::EXCEPTION;
  engine::JobSystem::SetInline(false);
  engine::JobSystem::SetWorkerCount(4);
  engine::Texture2D* texture = BoneTexture();
  AvatarRigConfig* config = AvatarRigConfig::Create("bench");
  config->texture = texture;
  for (int b = 0; b < kBones; ++b) config->bones.push_back("bone" + std::to_string(b));
  config->clips = {{"run", 1.0f, 0.0f, 0.0f, 1.0f, 0, true, true}};
  const std::vector<AvatarRig*> direct = MakeRigs(config, false);
  const std::vector<AvatarRig*> job = MakeRigs(config, true);
  AvatarRigBoneGroup* group = AvatarRigUpdater::Instance().FindGroup(texture);
  constexpr float kDt = 0.033333335f;
  double directTime = 0.0;
  double jobTime = 0.0;
  double tickTime = 0.0;
  double scheduleTime = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (AvatarRig* rig : direct) rig->OnUpdate(kDt);
    directTime += Seconds(Clock::now() - start);
    start = Clock::now();
    for (AvatarRig* rig : job) rig->OnUpdate(kDt);
    const auto ticked = Clock::now();
    group->Update();
    const auto scheduled = Clock::now();
    group->Complete();
    const auto end = Clock::now();
    jobTime += Seconds(end - start);
    tickTime += Seconds(ticked - start);
    scheduleTime += Seconds(scheduled - ticked);
  }
  state.counters["job_over_direct"] = jobTime / directTime;
  state.counters["direct_ms"] = directTime * 1e3 / static_cast<double>(state.iterations());
  state.counters["job_ms"] = jobTime * 1e3 / static_cast<double>(state.iterations());
  state.counters["slots"] = group->SlotCount();
  state.counters["tick_ms"] = tickTime * 1e3 / static_cast<double>(state.iterations());
  state.counters["schedule_ms"] = scheduleTime * 1e3 / static_cast<double>(state.iterations());
  for (AvatarRig* rig : direct) engine::Object::DestroyImmediate(rig->gameObject());
  for (AvatarRig* rig : job) engine::Object::DestroyImmediate(rig->gameObject());
  engine::JobSystem::Shutdown();
}
BENCHMARK(BM_RigTickJobVersusDirect)->Unit(benchmark::kMillisecond);

}  // namespace
