// Per-scene particle counters kept for a developer to read; Reset clears
// the average, the maximum, the frame count and the sum. Nothing else uses it.
#pragma once

#include <string>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class ParticleSummary : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ParticleSummary"; }

  int m_count = 0;
  int m_frameCount = 0;
  int m_countSum = 0;
  int m_countAvg = 0;
  int m_countMax = 0;

  void Reset() {
    m_countAvg = 0;
    m_countMax = 0;
    m_frameCount = 0;
    m_countSum = 0;
  }
};

}  // namespace Lumora::GameFramework
