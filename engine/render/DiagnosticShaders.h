// The engine's built-in rendering diagnostics, as CPU stand-ins for their
// shaders (registered by every new engine):
// - "Parrow/Debug/Overdraw" as a replacement shader adds 1 to the red
//   channel of every pixel of every draw's rectangle (saturating at 255), so
//   on a black target red counts the fragments drawn there;
// - kernel "CSMain" of "Parrow/Debug/OverdrawParallelReduction.compute",
//   dispatched with one group per 8 x 8 tile of the texture "Overdraw",
//   writes each tile's sum of red into element (tileY * "BufferSizeX" +
//   tileX) of the float buffer "Output".
#pragma once

namespace engine {

class DiagnosticShaders {
 public:
  static constexpr const char* kOverdrawShader = "Parrow/Debug/Overdraw";
  static constexpr const char* kReductionShader = "Parrow/Debug/OverdrawParallelReduction.compute";
  static constexpr const char* kReductionKernel = "CSMain";
  static constexpr int kTileSide = 8;

  static void Register();
};

}  // namespace engine
