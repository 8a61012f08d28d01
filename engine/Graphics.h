// Frame-level graphics calls, recorded rather than drawn: screen clears, and
// the instanced mesh draws of the current frame (each with a snapshot of its
// material and property block), which the engine forgets as the next frame
// begins.
#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/Material.h"
#include "engine/Matrix4x4.h"
#include "engine/Mesh.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
// How a renderer takes light probes (data only: nothing is lit).
enum class LightProbeUsage { Off = 0, BlendProbes = 1, UseProxyVolume = 2, CustomProvided = 4 };

struct InstancedDraw {
  Ref<Mesh> mesh;
  int subMesh = 0;
  MaterialSnapshot material;  // empty (no source) for a draw without material
  std::vector<Matrix4x4> matrices;  // the first count matrices given
  int count = 0;
  MaterialPropertyBlock properties;
  ShadowCastingMode castShadows = ShadowCastingMode::On;
  bool receiveShadows = true;
  int layer = 0;
  LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
};

class Graphics {
 public:
  // Clears the screen's colour (depth untouched).
  static void ClearScreen(const Color& color);
  static int ClearCount();
  static Color LastClearColor();

  // Records count instances (1 to 1023; outside that, or without a mesh,
  // nothing is recorded) of one sub-mesh.
  static void DrawMeshInstanced(Mesh* mesh, int subMesh, Material* material, const Matrix4x4* matrices, int count,
                                const MaterialPropertyBlock* properties = nullptr,
                                ShadowCastingMode castShadows = ShadowCastingMode::On, bool receiveShadows = true,
                                int layer = 0, LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes);
  // This frame's instanced draws, in call order.
  static const std::vector<InstancedDraw>& InstancedDraws();
  // Every instanced draw recorded since the process started (tests count with it).
  static long long InstancedDrawTotal();
  // Forgets the recorded draws; the engine calls it as each frame begins.
  static void BeginFrame();
};

}  // namespace engine
