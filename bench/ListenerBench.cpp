// Benchmarks of the pointer listeners and the event system's raycast, each
// against its reference in the same run ("ratio" is ours over the
// reference's time, both in the thread's processor time):
// - a tap (down, up, click) through 20 nested click listeners, each handing
//   every event on to its parent as its event target, the top one also not
//   blocking, against a tap on one plain handler;
// - RaycastAll over 2,000 graphics of one canvas, against a plain loop of
//   rectangle tests over their screen rectangles.
#include <benchmark/benchmark.h>

#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ClickListener.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector2;

// Processor time of the calling thread in seconds. Time spent asleep or on other threads does not
// count, so a busy machine disturbs the ratios less than wall time would. Only differences between
// two readings mean anything.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double Since(double start) { return ThreadSeconds() - start; }

// The RectTransform is created up front and handed to Create in place of a plain transform, which
// is what makes the static_cast below valid.
engine::RectTransform* NewRect(const std::string& name, engine::Transform* parent, const Vector2& size,
                               const Vector2& position) {
  engine::GameObject* go =
      engine::GameObject::Create(name, parent, std::make_unique<engine::RectTransform>(), true);
  auto* rt = static_cast<engine::RectTransform*>(go->transform());
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

engine::RectTransform* NewCanvas() {
  engine::RectTransform* rt = NewRect("Canvas", nullptr, Vector2::Zero(), Vector2::Zero());
  rt->gameObject()->AddComponent<engine::Canvas>();
  rt->gameObject()->AddComponent<engine::CanvasScaler>();
  rt->gameObject()->AddComponent<engine::GraphicRaycaster>();
  return rt;
}

// Reference for the tap: it takes the same three events as the listeners but only bumps a counter,
// so its time is mostly the event system's own work.
class PlainHandler : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler {
 public:
  int events = 0;
  void OnPointerDown(engine::PointerEventData&) override { ++events; }
  void OnPointerUp(engine::PointerEventData&) override { ++events; }
  void OnPointerClick(engine::PointerEventData&) override { ++events; }
};

void BM_TapThroughNestedListenersVsPlainHandler(benchmark::State& state) {
  bench_support::TempFolder dir("listeners");
  bench_support::BenchEngine engine(dir.Path(), R"({"Release": 1})");
  engine::Screen::SetResolution(800, 600);
  engine::RectTransform* canvas = NewCanvas();
  auto* system = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  engine.Tick();

  // The stack on the left half, the plain handler on the right.
  int calls = 0;
  engine::Transform* parent = canvas;
  ClickListener* below = nullptr;
  // Each listener is a child of the previous one. Only the first is shifted by -200 and the rest
  // sit centred on their parent, so all 20 cover the same square, x 50 to 350 on the 800-pixel
  // screen.
  for (int i = 0; i < 20; ++i) {
    engine::RectTransform* rt = NewRect("L" + std::to_string(i), parent, Vector2(300, 300),
                                        i == 0 ? Vector2(-200, 0) : Vector2::Zero());
    rt->gameObject()->AddComponent<engine::Image>();
    auto* l = rt->gameObject()->AddComponent<ClickListener>();
    const auto count = [&calls](engine::Transform*, engine::PointerEventData*) { ++calls; };
    l->onPointerDown.Add(count);
    l->onPointerUp.Add(count);
    l->onClick.Add(count);
    // Here below still holds the listener of the previous pass, which is the parent, so events are
    // handed from the innermost rectangle outwards. The outermost one gets no target and ends the
    // chain.
    if (below) l->m_EventTarget = below->gameObject();
    below = l;
    parent = rt;
  }
  // After the loop below is the last listener made, the innermost one.
  below->isBlockEvent = false;
  engine::RectTransform* plainRect = NewRect("Plain", canvas, Vector2(300, 300), Vector2(200, 0));
  plainRect->gameObject()->AddComponent<engine::Image>();
  auto* plain = plainRect->gameObject()->AddComponent<PlainHandler>();
  // The rectangles were added after the last tick, so the canvas is brought up to date here, ahead
  // of the first timed tap.
  engine::Canvas::ForceUpdateCanvases();

  double ours = 0.0;
  double reference = 0.0;
  for (auto _ : state) {
    double start = ThreadSeconds();
    // x 200 is the middle of the nested stack. The second tap at x 600 hits the plain handler,
    // which spans 450 to 750, so neither tap touches the other side.
    engine::EventSystem::InjectClick(Vector2(200, 300));
    system->ProcessInjectedEvents();
    ours += Since(start);

    start = ThreadSeconds();
    engine::EventSystem::InjectClick(Vector2(600, 300));
    system->ProcessInjectedEvents();
    reference += Since(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["listeners_us"] = ours / n * 1e6;
  state.counters["plain_us"] = reference / n * 1e6;
  state.counters["ratio"] = ours / reference;
  state.counters["callbacks_per_tap"] = calls / n;
  // One down, one up and one click per tap make this 3 when every tap lands.
  state.counters["plain_events_per_tap"] = plain->events / n;
}
BENCHMARK(BM_TapThroughNestedListenersVsPlainHandler)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll2000GraphicsVsRectangleLoop(benchmark::State& state) {
  bench_support::TempFolder dir("raycast");
  bench_support::BenchEngine engine(dir.Path(), R"({"Release": 1})");
  engine::Screen::SetResolution(800, 600);
  engine::RectTransform* canvas = NewCanvas();
  auto* system = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  // 50 x 40 cells of 16 x 15 pixels covering the screen.
  std::vector<engine::Rect> rects;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 50; ++x) {
      // Positions are cell centres relative to the middle of the canvas. Column 0 lies at -392 and
      // column 49 at 392, so with a half width of 8 the cells run from -400 to 400 without gaps.
      const Vector2 position(-400.0f + 8.0f + 16.0f * x, -300.0f + 7.5f + 15.0f * y);
      engine::RectTransform* rt = NewRect("G", canvas, Vector2(16, 15), position);
      rt->gameObject()->AddComponent<engine::Image>();
      // The same cell in screen pixels: half the screen is added to move the origin to the corner,
      // then half a cell is taken off to get from centre to edge. Column 1 gives 400 - 376 - 8 =
      // 16.
      rects.emplace_back(400.0f + position.x - 8.0f, 300.0f + position.y - 7.5f, 16.0f, 15.0f);
    }
  }
  engine.Tick();
  engine::Canvas::ForceUpdateCanvases();
  engine::PointerEventData data(system);
  std::vector<engine::RaycastResult> results;
  // No point lies on a cell border, so each falls in exactly one rectangle. For example (401, 299)
  // is in column 25, row 19.
  const Vector2 points[4] = {{10, 10}, {401, 299}, {790, 590}, {233, 471}};
  double ours = 0.0;
  double reference = 0.0;
  size_t hits = 0;
  int k = 0;
  for (auto _ : state) {
    data.position = points[k];
    double start = ThreadSeconds();
    // The list is passed in again without being cleared, so hits_per_cast relies on RaycastAll
    // replacing its contents.
    system->RaycastAll(data, results);
    benchmark::DoNotOptimize(results.data());
    ours += Since(start);
    hits += results.size();

    start = ThreadSeconds();
    int found = 0;
    // The loop does not stop at the first hit, so its cost is 2,000 tests whichever point is used.
    // DoNotOptimize keeps the compiler from dropping the unused count.
    for (const engine::Rect& r : rects) found += r.Contains(points[k]) ? 1 : 0;
    benchmark::DoNotOptimize(found);
    reference += Since(start);
    k = (k + 1) % 4;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["raycast_us"] = ours / n * 1e6;
  state.counters["loop_us"] = reference / n * 1e6;
  state.counters["ratio"] = ours / reference;
  state.counters["hits_per_cast"] = static_cast<double>(hits) / n;
  state.counters["graphics"] = static_cast<double>(rects.size());
}
BENCHMARK(BM_RaycastAll2000GraphicsVsRectangleLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
