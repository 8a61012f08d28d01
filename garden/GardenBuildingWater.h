// GardenBuildingWater: one square water piece of garden furniture. It shows
// the region of the shared mask atlas named by MaskName: the region's offset
// goes to "_Offset" through the renderer's property block (the material stays
// shared); its colour goes to "_MainColor" on the renderer's own material
// copy. Enabled in a running game it initialises itself. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "garden/TextureCoordConfig.h"

namespace Lumora::GameFramework {

class GardenBuildingWater : public engine::Behaviour {
 public:
  static inline const int32_t ID_OFFSET = engine::Shader::PropertyToID("_Offset");
  static inline const int32_t ID_MainColor = engine::Shader::PropertyToID("_MainColor");

  std::string TypeName() const override { return "GardenBuildingWater"; }
  void Transfer(engine::Serializer& s) override;

  // Takes the object's renderer when none is set; an empty MaskName shows
  // DefaultMaskName.
  void Init();
  // A name the table lacks changes nothing.
  void SetMaskName(const std::string& maskName);
  void SetColor(float r, float g, float b, float a);

  engine::Ref<engine::Renderer> render;
  engine::Ref<TextureCoordConfig> config;
  std::string DefaultMaskName;
  std::string MaskName;

 protected:
  void OnEnable() override { Init(); }

 private:
  bool m_hasBlock = false;
  engine::MaterialPropertyBlock m_block;
};

}  // namespace Lumora::GameFramework
