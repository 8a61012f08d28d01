#include "engine/Graphics.h"

namespace engine {
namespace {
int g_clears = 0;
Color g_lastClear = Color::Clear();
std::vector<InstancedDraw> g_draws;
// Records of earlier frames, kept with their buffers for the next draws.
std::vector<InstancedDraw> g_spare;
long long g_drawTotal = 0;
}  // namespace

void Graphics::ClearScreen(const Color& color) {
  ++g_clears;
  g_lastClear = color;
}

int Graphics::ClearCount() { return g_clears; }

Color Graphics::LastClearColor() { return g_lastClear; }

void Graphics::DrawMeshInstanced(Mesh* mesh, int subMesh, Material* material, const Matrix4x4* matrices, int count,
                                 const MaterialPropertyBlock* properties, ShadowCastingMode castShadows,
                                 bool receiveShadows, int layer, LightProbeUsage lightProbeUsage) {
  if (!mesh || !matrices || count < 1 || count > 1023) return;
  // A spare record is refilled in place: a frame of the same draws as the
  // last allocates nothing.
  if (g_spare.empty()) {
    g_draws.emplace_back();
  } else {
    g_draws.push_back(std::move(g_spare.back()));
    g_spare.pop_back();
  }
  InstancedDraw& draw = g_draws.back();
  draw.mesh = mesh;
  draw.subMesh = subMesh;
  if (material)
    material->SnapshotInto(draw.material);
  else
    draw.material = MaterialSnapshot();
  draw.matrices.assign(matrices, matrices + count);
  draw.count = count;
  if (properties)
    draw.properties.CopyFrom(*properties);
  else
    draw.properties.Clear();
  draw.castShadows = castShadows;
  draw.receiveShadows = receiveShadows;
  draw.layer = layer;
  draw.lightProbeUsage = lightProbeUsage;
  ++g_drawTotal;
}

const std::vector<InstancedDraw>& Graphics::InstancedDraws() { return g_draws; }

long long Graphics::InstancedDrawTotal() { return g_drawTotal; }

void Graphics::BeginFrame() {
  // Last frame's records go back in reverse, so the next frame's draws in
  // the same order get the same records (and names) back.
  for (auto it = g_draws.rbegin(); it != g_draws.rend(); ++it) g_spare.push_back(std::move(*it));
  g_draws.clear();
}

}  // namespace engine
