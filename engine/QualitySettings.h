// The engine's quality index and the global shader level of detail. Nothing
// renders, so both are recorded for whoever reads them back.
#pragma once

namespace engine {

// The colour space the project renders in (a project setting).
enum class ColorSpace { Gamma = 0, Linear = 1 };

class QualitySettings {
 public:
  // 0 until set.
  static int GetQualityLevel();
  static void SetQualityLevel(int level);
  // The largest shader level of detail in use for every shader; the engine's
  // default of "no limit" until set.
  static int GlobalMaximumLOD();
  static void SetGlobalMaximumLOD(int lod);
  static constexpr int kNoLodLimit = 2147483647;
  // Gamma until set.
  static ColorSpace activeColorSpace();
  static void SetActiveColorSpace(ColorSpace space);
  // Back to a fresh process's values.
  static void Reset();
};

}  // namespace engine
