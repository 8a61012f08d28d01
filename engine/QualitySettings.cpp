#include "engine/QualitySettings.h"

namespace engine {
namespace {
int g_qualityLevel = 0;
int g_globalMaximumLod = QualitySettings::kNoLodLimit;
}  // namespace

int QualitySettings::GetQualityLevel() { return g_qualityLevel; }
void QualitySettings::SetQualityLevel(int level) { g_qualityLevel = level; }
int QualitySettings::GlobalMaximumLOD() { return g_globalMaximumLod; }
void QualitySettings::SetGlobalMaximumLOD(int lod) { g_globalMaximumLod = lod; }

void QualitySettings::Reset() {
  g_qualityLevel = 0;
  g_globalMaximumLod = kNoLodLimit;
}

}  // namespace engine
