// TilingPropertySetter: overrides a renderer's texture tiling-and-offset
// vector (x, y tiling; z, w offset) through a property block of its own. The
// material's value is read once, on first use; the block holds only this
// vector, so applying it replaces any other block values on the renderer.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Renderer.h"
#include "engine/Vector.h"
#include "engine/render/MaterialPropertyBlock.h"

class TilingPropertySetter : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TilingPropertySetter"; }
  void Transfer(engine::Serializer& s) override;

  void SetTilingX(float x);
  void SetTilingY(float y);
  void SetOffsetX(float x);
  void SetOffsetY(float y);
  float GetTilingX() const { return targetST.x; }
  float GetTilingY() const { return targetST.y; }
  float GetOffsetX() const { return targetST.z; }
  float GetOffsetY() const { return targetST.w; }
  engine::Vector4 GetDefaultST();
  // The own renderer when none is set; the first call makes the block and
  // reads the material's value.
  void CheckInit();
  // targetST into the block, the block onto the renderer.
  void UpdateProperties();
  // Back to the material's value (needs CheckInit to have run).
  void ResetProperties();
  // Editor action: the material's value into defaultST and the enabled values.
  void CollectProperties();

  engine::Ref<engine::Renderer> render;
  std::string tilingPropertyName = "_MainTex_ST";
  float enabledTilingX = 1.0f;
  float enabledTilingY = 1.0f;
  float enabledOffsetX = 0.0f;
  float enabledOffsetY = 0.0f;
  bool isEnableSet = false;
  engine::MaterialPropertyBlock propBlock;
  engine::Vector4 defaultST;
  engine::Vector4 targetST;

 protected:
  void OnEnable() override;

 private:
  engine::Vector4 MaterialValue() const;
  bool m_initialised = false;
};
