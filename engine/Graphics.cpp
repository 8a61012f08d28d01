#include "engine/Graphics.h"

namespace engine {
namespace {
int g_clears = 0;
Color g_lastClear = Color::Clear();
std::vector<InstancedDraw> g_draws;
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
  InstancedDraw& draw = g_draws.emplace_back();
  draw.mesh = mesh;
  draw.subMesh = subMesh;
  if (material) draw.material = material->Snapshot();
  draw.matrices.assign(matrices, matrices + count);
  draw.count = count;
  if (properties) draw.properties = *properties;
  draw.castShadows = castShadows;
  draw.receiveShadows = receiveShadows;
  draw.layer = layer;
  draw.lightProbeUsage = lightProbeUsage;
  ++g_drawTotal;
}

const std::vector<InstancedDraw>& Graphics::InstancedDraws() { return g_draws; }

long long Graphics::InstancedDrawTotal() { return g_drawTotal; }

void Graphics::BeginFrame() { g_draws.clear(); }

}  // namespace engine
