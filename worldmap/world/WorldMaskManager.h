// The kingdom border lines around the camera's kingdom tile and the names
// and flags of its four neighbours (0 left, 1 right, 2 above, 3 below).
// Driven by the world map controller; the labels change only when the
// camera crosses a tile boundary or a refresh is forced.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "ui/ImageEx.h"
#include "ui/TextEx.h"

namespace Lumora::GameFramework {

class MapSetting;

class WorldMaskManager : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "WorldMaskManager"; }
  void Transfer(engine::Serializer& s) override;

  // The setting must outlive the manager's use of it.
  void Init(const MapSetting& setting) { m_setting = &setting; }
  void Dispose() {}
  void UpdateZoom(float size);
  void Refresh(const engine::Transform& cameraRoot, bool force);

  const std::array<int32_t, 2>& LastPos() const { return m_lastPos; }
  const std::array<int32_t, 2>& LastKingdomPos() const { return m_lastKingdomPos; }

  std::vector<engine::Ref<engine::Transform>> Lines;
  std::vector<engine::Ref<TextEx>> Names;
  std::vector<engine::Ref<ImageEx>> Flags;

 private:
  const MapSetting* m_setting = nullptr;
  std::array<int32_t, 2> m_lastPos{0, 0};
  std::array<int32_t, 2> m_lastKingdomPos{0, 0};
};

}  // namespace Lumora::GameFramework
