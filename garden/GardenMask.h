// The garden's cell mask: one RGB24 pixel a cell (R the painted mask value,
// never written; G the item kind; B the move mark), the texture bound to
// "_MaskTex" on the mask renderer's material. Every cell query reads the
// texture's bytes in place; every change is one upload without mipmaps.
// A cell outside the map, or a pixel past the texture's bytes, reads as
// clear and is never written.
//
// The nearest-cell spiral shared by GetClosestTree and GetFilterGird walks
// legs of growing length around the start; runs of a leg outside the map are
// skipped in one step (only the stop test on the start's row and column can
// act there), so a start far off the map costs one step a leg.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshFilter.h"
#include "garden/GardenMaskItemType.h"

namespace Lumora::GameFramework {

class GardenConfig;

class GardenMask : public engine::Behaviour {
 public:
  static inline const int32_t ID_MASK_TEX = engine::Shader::PropertyToID("_MaskTex");
  static inline const int32_t ID_MASK = engine::Shader::PropertyToID("_Mask");

  std::string TypeName() const override { return "GardenMask"; }
  void Transfer(engine::Serializer& s) override;

  // Takes the renderer's "_MaskTex", clears G and B, the locks and the
  // highlight, and uploads once.
  void Init(GardenConfig& config);
  engine::Texture2D* Texture() const { return m_texture.Get(); }

  uint8_t GetMask(int32_t x, int32_t z) const;
  uint8_t GetItemType(int32_t x, int32_t z) const;
  bool HasTree(int32_t x, int32_t z) const;
  bool IsCellOccupiedByTree(int32_t x, int32_t z) const { return HasTree(x, z); }
  bool IsSceneHaveTree(bool hasLockTree) const;
  void LockTree(int32_t x, int32_t z, bool isLock);
  bool IsLockTree(int32_t x, int32_t z) const;
  void RemoveItem(int32_t x, int32_t z, int32_t maskType);
  bool CellSurroundTree(int32_t x, int32_t z) const;
  // Sets G = Tree on layout trees whose bit is set in the column-major
  // words; never removes one. Null words: "data 数据是空的".
  void FillTrees(const std::vector<uint32_t>* words);
  void ClearTrees();
  int32_t GetTreeCount() const;
  void SetItem(int32_t x, int32_t z, int32_t w, int32_t h, int32_t itemType);
  bool IsCanPut(int32_t x, int32_t z, int32_t w, int32_t h, int32_t maskType) const;
  bool IsCellOccupied(int32_t x, int32_t z, int32_t width) const;
  void GetFilterGird(int32_t x, int32_t z, int32_t itemWidth, int32_t itemHeight, int32_t& ox, int32_t& oz) const;
  bool GetClosestTree(int32_t x, int32_t z, int32_t& ox, int32_t& oz) const;
  static float Distance(int32_t x1, int32_t z1, int32_t x2, int32_t z2);
  void SetVisible(bool visible);
  void SetVisibleMask(int32_t visibleMaskBit);
  void FillVisibleMask(int32_t bits);
  void SetGirdFillVisibleMask(const std::vector<int32_t>* ignoreGird, bool isShow);

  // The shared spiral with any cell test: the nearest qualifying cell (ties
  // to the one visited first), or false with (-1, -1).
  bool FindNearest(int32_t x, int32_t z, const std::function<bool(int32_t, int32_t)>& qualifies, int32_t& ox,
                   int32_t& oz) const;

  int32_t Width() const { return m_width; }
  const engine::Vector4& VisibleMask() const { return m_visibleMask; }
  const std::vector<int32_t>& IgnoreGird() const { return m_listIgnoreGird; }

  engine::Ref<engine::MeshRenderer> TargetRenderer;

 private:
  // The texture's bytes in place: the cells of the map it holds.
  struct Pixels {
    uint8_t* data = nullptr;
    int64_t count = 0;  // pixels, at most the map's
    int64_t bpp = 3;
    uint8_t* At(int64_t id) const { return id >= 0 && id < count ? data + id * bpp : nullptr; }
  };
  Pixels View() const;
  bool Locked(int64_t id) const { return id >= 0 && id < static_cast<int64_t>(m_lockTree.size()) && m_lockTree[static_cast<size_t>(id)] != 0; }
  // The pixel of a cell inside the map whose bytes the texture holds; null otherwise.
  uint8_t* Pixel(const Pixels& p, int32_t x, int32_t z) const;
  void Upload();
  void ApplyVisibleMask();
  template <typename Qualifies>
  bool Spiral(int32_t x, int32_t z, const Qualifies& qualifies, int32_t& ox, int32_t& oz) const;

  int32_t m_width = 0;
  int32_t m_totalGrid = 0;
  engine::Ref<engine::Texture2D> m_texture;
  engine::MaterialPropertyBlock m_block;
  engine::Vector4 m_visibleMask;
  // The locked trees as one flag a cell: the spiral asks it for every tree it passes.
  std::vector<uint8_t> m_lockTree;
  std::vector<int32_t> m_listIgnoreGird;
};

}  // namespace Lumora::GameFramework
