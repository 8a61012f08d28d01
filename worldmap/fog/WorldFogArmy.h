// An army marker that clears the Army fog layer over the chunks under a
// square of side Width around it, and gives them back when it moves on or
// is disabled, unless another enabled army still holds them. It works only
// when its chunk range changes; enabled again, it starts from no range.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class WorldFogArmy : public engine::Behaviour {
 public:
  struct ChunkRange {
    int32_t xMin = 0, zMin = 0, xMax = 0, zMax = 0;  // half-open
    bool operator==(const ChunkRange&) const = default;
  };

  std::string TypeName() const override { return "WorldFogArmy"; }
  void Transfer(engine::Serializer& s) override;

  float Width() const { return m_width; }
  // The area's width and height.
  void SetWidth(float width) { m_width = width; }

  // The chunk range of a square of side width centred on (x, z) with chunk side g.
  static ChunkRange RangeOf(float x, float z, float width, int32_t g);
  const std::set<int32_t>& Held() const { return m_last; }
  static const std::set<WorldFogArmy*>& Armies() { return ms_army; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override { ms_army.erase(this); }

 private:
  void Restore();

  float m_width = 0.0f;
  std::optional<ChunkRange> m_lastArea;
  std::set<int32_t> m_last;
  std::set<int32_t> m_current;
  static inline std::set<WorldFogArmy*> ms_army;
};

}  // namespace Lumora::GameFramework
