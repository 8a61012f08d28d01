#include "engine/QualitySettings.h"

namespace engine {
namespace {
int g_qualityLevel = 0;
int g_globalMaximumLod = QualitySettings::kNoLodLimit;
ColorSpace g_colorSpace = ColorSpace::Gamma;
}  // namespace

int QualitySettings::GetQualityLevel() { return g_qualityLevel; }
void QualitySettings::SetQualityLevel(int level) { g_qualityLevel = level; }
int QualitySettings::GlobalMaximumLOD() { return g_globalMaximumLod; }
void QualitySettings::SetGlobalMaximumLOD(int lod) { g_globalMaximumLod = lod; }

ColorSpace QualitySettings::activeColorSpace() { return g_colorSpace; }
void QualitySettings::SetActiveColorSpace(ColorSpace space) { g_colorSpace = space; }

void QualitySettings::Reset() {
  g_colorSpace = ColorSpace::Gamma;
  g_qualityLevel = 0;
  g_globalMaximumLod = kNoLodLimit;
}

}  // namespace engine
