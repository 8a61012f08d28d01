// The follow manager's frame with 5,000 items: targets and camera standing
// still (a comparison per item) against every target moving (a projection
// and a placement per item), the sides timed in turns in one run; the
// counter still_ratio is still / moving (goal: 0.1 or less).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "BenchSupport.h"
#include "core/GameConfig.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIFollow.h"

namespace {

using namespace Lumora::GameFramework;

constexpr int kItems = 5000;

void BM_UIFollowStillVsMoving(benchmark::State& s) {
  using Clock = std::chrono::steady_clock;
  bench_support::TempFolder folder{"uifollow"};
  bench_support::BenchEngine engine{folder.Path(), R"({"Release": 1})"};
  GameConfig::IsInited = true;
  engine::Screen::SetResolution(1080, 1920);
  engine::GameObject* camObject = engine::GameObject::Create("Camera");
  camObject->transform()->SetPosition({0, 0, -10});
  auto* camera = camObject->AddComponent<engine::Camera>();
  engine::GameObject* canvasObject =
      engine::GameObject::Create("Canvas", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  engine.Tick();
  CityUIFollowManager* manager = CityUIFollowManager::Instance();
  std::vector<engine::Transform*> targets;
  for (int i = 0; i < kItems; ++i) {
    engine::GameObject* ui =
        engine::GameObject::Create("Item", canvasObject->transform(), std::make_unique<engine::RectTransform>(), true);
    engine::Transform* target = engine::GameObject::Create("Target")->transform();
    target->SetPosition({static_cast<float>(i % 100) * 0.1f, static_cast<float>(i / 100) * 0.1f, 0});
    targets.push_back(target);
    manager->AddItem(static_cast<engine::RectTransform*>(ui->transform()), target, canvas, {}, true);
  }
  manager->Step();  // the first frame records the camera and places everything

  Clock::duration still{}, moving{};
  float step = 0.05f;
  for (auto _ : s) {
    auto t0 = Clock::now();
    manager->Step();
    still += Clock::now() - t0;
    for (engine::Transform* t : targets) t->SetPosition(t->Position() + engine::Vector3{step, 0, 0});
    step = -step;
    t0 = Clock::now();
    manager->Step();
    moving += Clock::now() - t0;
  }
  const double n = static_cast<double>(s.iterations());
  const double stillUs = std::chrono::duration<double, std::micro>(still).count() / n;
  const double movingUs = std::chrono::duration<double, std::micro>(moving).count() / n;
  s.counters["still_us"] = stillUs;
  s.counters["moving_us"] = movingUs;
  s.counters["still_ratio"] = stillUs / movingUs;
  manager->Clear();
}
BENCHMARK(BM_UIFollowStillVsMoving)->Unit(benchmark::kMillisecond);

}  // namespace
