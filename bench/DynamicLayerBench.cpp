// A camera panning over a dynamic layer of 10,000 objects spread over a
// world-sized map (1200 × 1200 cells, chunks of 40): a frame whose camera
// stays within its chunks, and a frame that crosses a chunk row (one row
// shown, the row left behind hidden), each against one pass over the 10,000
// objects testing their positions against the view. "ratio" = layer frame /
// object pass.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "TurnRatio.h"
#include "engine/Vector.h"
#include "worldmap/core/MapDefine.h"
#include "worldmap/core/MapDynamicLayer.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector3;

struct Flyer final : IMapDynamicItem {
  void Increment() override { ++count; }
  void Decrement() override { --count; }
  Vector3 position;
  int count = 0;
};

struct Scene {
  Scene() {
    MapDefine::CameraViewOffset = 20;
    layer.Init(1200, 40, engine::Vector2(0.0f, 10.0f), false);
    layer.SetExpandSize(10);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> cell(0.0f, 1200.0f);
    flyers.resize(10000);
    for (Flyer& f : flyers) {
      f.position = Vector3(cell(random), 0.0f, cell(random));
      layer.AddItem(&f, f.position);
    }
    layer.Refresh(Vector3(600, 0, 600), false);
    layer.Refresh(Vector3(600, 0, 600), false);
  }
  ~Scene() { MapDefine::CameraViewOffset = MapDefine::kCameraViewOffsetStart; }

  // What a layer spares: every object's position tested against the view.
  int ObjectPass(const Vector3& camera) const {
    const float margin = 30.0f;
    int inView = 0;
    for (const Flyer& f : flyers) {
      inView += f.position.x >= camera.x - margin && f.position.x <= camera.x + margin &&
                f.position.z >= camera.z - margin && f.position.z <= camera.z + margin;
    }
    return inView;
  }

  // The objects outlive the layer, which tells them it hides when it goes.
  std::vector<Flyer> flyers;
  MapDynamicLayer layer;
};

void BM_DynamicLayerPanRatio(benchmark::State& state) {
  Scene scene;
  const bool crossing = state.range(0) == 1;
  float x = 600.0f;
  float z = 600.0f;
  bool back = false;
  auto ours = [&] {
    if (crossing) {
      // One chunk row forth, then back: every frame shows one row and hides one.
      z = back ? 600.0f : 640.0f;
      back = !back;
    } else {
      // Within the same chunks.
      x = x == 600.0f ? 601.0f : 600.0f;
    }
    scene.layer.Refresh(Vector3(x, 0, z), false);
  };
  auto reference = [&] { return scene.ObjectPass(Vector3(x, 0, z)); };
  bench_support::TurnRatio(state, ours, reference, "layer_us", "object_pass_us", 1e6);
  state.SetLabel(crossing ? "crossing a chunk row" : "within the chunks");
}
BENCHMARK(BM_DynamicLayerPanRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
