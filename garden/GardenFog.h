// The garden's fog: a CPU texture, one RGBA32 texel a cell with the map
// inside it at the fog plane's offset, alpha 255 fogged and 0 clear. Fog
// lifts around felled trees, over their tree fog groups and over areas; an
// area can be previewed without its fog and restored.
//
// Every change of a texel's alpha marks the fog dirty; a dirty fog is
// applied and smoothed once, on the next frame (InitData applies at once).
// The smoothing material's two passes run as C++ functions on the pixels
// (shader kSmoothShader): pass 0 writes the alpha into R, G and B, pass 1
// the mean blue of the (2r + 1)² texels around (r = "_Radius" rounded,
// clamped at the edges); neither changes alpha, so the alpha read back is
// the exact fog that HasFog tests.
//
// The fog area is the texture's width wide and the smaller of its width and
// height deep; cells and texels outside the texture are skipped.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Rect.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshFilter.h"

namespace Lumora::GameFramework {

class GardenConfig;

class GardenFog : public engine::Behaviour {
 public:
  struct PreviewBeforeInfo {
    uint8_t A = 0;
    engine::Color32 Color;  // the texel's RGB, alpha 0
  };

  static inline const int32_t ID_MAIN_TEX = engine::Shader::PropertyToID("_MainTex");
  static inline const int32_t ID_TIME = engine::Shader::PropertyToID("_Time");
  static inline const int32_t ID_EXPLORE_START_TIME = engine::Shader::PropertyToID("_ExploreStartTime");
  static inline const int32_t ID_SMOOTH_RADIUS = engine::Shader::PropertyToID("_Radius");
  // The built-in smoothing shader whose passes RegisterSmoothPasses provides.
  static constexpr const char* kSmoothShader = "Garden/FogSmooth";
  static void RegisterSmoothPasses();

  std::string TypeName() const override { return "GardenFog"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::GameObject> InSide;
  engine::Ref<engine::GameObject> InSideUnlock;
  engine::Ref<engine::Material> SmoothMaterial;
  float SmoothRadius = 1.0f;
  int32_t SmoothCount = 1;

  void Init(GardenConfig& config, engine::Texture2D* maskTexture);
  void Reset();
  void SetVisible(bool visible);
  void InitData();
  bool HasFog(int32_t x, int32_t z) const;
  void ClearTreeFog(int32_t x, int32_t z, bool clearAll);
  void ClearTreeFog(const engine::Vector2Int& cell, bool clearAll) { ClearTreeFog(cell.x, cell.y, clearAll); }
  void ClearAreaFog(uint16_t key);
  void ShowOrHideAreaFog(uint16_t key, bool isShow);
  bool IsPreviewMode() const { return m_isPreviewMode; }
  // The texel square of a cell rectangle: xMin <= tx < xMax, zMin <= tz < zMax.
  void GetSize(int32_t x, int32_t z, int32_t w, int32_t h, int32_t& xMin, int32_t& zMin, int32_t& xMax,
               int32_t& zMax) const;

  // What tests and benchmarks look at.
  engine::Texture2D* FogTexture() const { return m_textureFog.Get(); }
  engine::Texture2D* MaskTexture() const { return m_textureMask.Get(); }
  const engine::RectInt& FogArea() const { return m_area; }
  bool IsDirty() const { return m_dirty; }
  int32_t ApplyCount() const { return m_applyCount; }
  // The texel of a cell (in map cells), or null outside the texture.
  const uint8_t* CellTexel(int32_t x, int32_t z) const;
  size_t PreviewedAreaCount() const { return m_cachePreviewTextureData.size(); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void DoApply();
  void Smooth();
  void RemoveRelatedFogs(const std::vector<uint16_t>* cellIds);
  // The byte offset of a map cell's texel; -1 outside the texture.
  int64_t TexelOffset(int32_t cx, int32_t cz) const;
  uint8_t* Texel(int64_t offset);
  void RecordRealChange(int64_t texelIndex, const uint8_t* texel);
  void SquareOf(int32_t x, int32_t z, int32_t& xMin, int32_t& zMin, int32_t& xMax, int32_t& zMax) const;

  GardenConfig* m_config = nullptr;
  int32_t m_mapWidth = 0;
  int32_t m_treeFogSize = 0;
  engine::Ref<engine::Texture2D> m_textureMask;
  engine::Ref<engine::Texture2D> m_textureFog;
  engine::Ref<engine::MeshRenderer> m_rendererInside;
  engine::MaterialPropertyBlock m_block;
  engine::RectInt m_area;
  std::map<uint16_t, std::map<int64_t, PreviewBeforeInfo>> m_cachePreviewTextureData;
  std::unordered_map<int64_t, engine::Color32> m_cachePreviewModeModifyRealTextureData;
  bool m_isPreviewMode = false;
  bool m_dirty = false;
  int32_t m_applyCount = 0;
};

}  // namespace Lumora::GameFramework
