// Picks a terrain mesh's material by the map camera's zoom and drives its
// "_TerrainLerp" within each material's zoom range. Each entry takes over
// halfway between the end of the previous entry's blend and the start of
// its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class TerrainMaterialSwitcher : public engine::Behaviour {
 public:
  struct SwitchData {
    engine::Ref<engine::Material> material;
    engine::Vector2 range;  // where the blend starts rising from 0, where it reaches 1
    void Transfer(engine::Serializer& s);
  };

  std::string TypeName() const override { return "TerrainMaterialSwitcher"; }
  void Transfer(engine::Serializer& s) override;

  // "_TerrainLerp" back to 0 on the shared material in use.
  void ResetMaterial();
  // The blend of a range at a zoom.
  static float Blend(const engine::Vector2& range, float zoom);

  int32_t Index() const { return m_index; }
  const std::vector<float>& Switches() const { return m_switchs; }

  std::vector<SwitchData> datas;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<float> m_switchs;
  int32_t m_index = 0;
  engine::Ref<engine::Renderer> m_renderer;
  engine::Ref<engine::Material> m_material;
  float m_cameraZoom = 0.0f;
  engine::Ref<engine::Camera> m_camera;
};

}  // namespace Lumora::GameFramework
