/*
 * Keeps the garden's cell state in the bytes of the mask texture and answers queries, edits and
 * nearest-cell searches from them. Init must run first: it binds the texture and sets the map
 * size, which View and Pixel then use to bound each access. Edits write through these pointers and
 * finish with Upload; without a texture, reads give zero or false and edits change no pixel.
 * SetItem also calls out to the item manager, the fog and the controller when it clears a tree.
 * Tree locks sit in a separate array, and the highlight reaches the renderer through a property
 * block, not through pixels.
 */
#include "garden/GardenMask.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Debuger.h"
#include "engine/Material.h"
#include "engine/Serializer.h"
#include "garden/GardenConfig.h"
#include "garden/GardenFog.h"
#include "garden/GardenHelper.h"
#include "garden/GardenItemManager.h"
#include "garden/GardenMapController.h"

namespace Lumora::GameFramework {
namespace {

constexpr uint8_t kTree = static_cast<uint8_t>(GardenMaskItemType::Tree);
constexpr uint8_t kNone = static_cast<uint8_t>(GardenMaskItemType::None);

}  // namespace

void GardenMask::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("TargetRenderer", TargetRenderer);
}

// Builds a fresh view on each call, because the texture can be replaced or released between calls.
// With no texture the view has count 0, so loops over it do nothing and At returns null.
GardenMask::Pixels GardenMask::View() const {
  Pixels p;
  engine::Texture2D* texture = m_texture.Get();
  if (!texture) return p;
  std::span<uint8_t> bytes = texture->GetPixelData();
  p.bpp = texture->format() == engine::TextureFormat::RGB24 ? 3 : 4;  // the two formats Init takes
  p.data = bytes.data();
  // The smaller of the two sizes wins. A 64 by 64 RGB24 texture has 12288 bytes, so 4096 pixels;
  // on a map 100 cells wide, ids 4096 to 9999 then have no pixel.
  p.count = std::min<int64_t>(static_cast<int64_t>(bytes.size()) / p.bpp, m_totalGrid);
  return p;
}

// The coordinates are checked before the id is formed, since x = -1 or x = m_width would otherwise
// land on a pixel of a neighbouring row.
uint8_t* GardenMask::Pixel(const Pixels& p, int32_t x, int32_t z) const {
  if (x < 0 || z < 0 || x >= m_width || z >= m_width) return nullptr;
  return p.At(static_cast<int64_t>(x) + static_cast<int64_t>(z) * m_width);
}

void GardenMask::Upload() {
  if (engine::Texture2D* texture = m_texture.Get()) texture->Apply(false);
}

// The map is square, so one width gives both sides. The size has to be set before View is called,
// because it caps the pixel count, and a negative configured width becomes an empty map.
void GardenMask::Init(GardenConfig& config) {
  m_width = std::max(config.MapWidth, 0);
  m_totalGrid = m_width * m_width;
  m_block.Clear();
  m_texture = nullptr;
  engine::MeshRenderer* renderer = TargetRenderer.Get();
  engine::Material* material = renderer ? renderer->sharedMaterial() : nullptr;
  if (engine::Texture2D* texture = material ? material->GetTexture(ID_MASK_TEX) : nullptr) {
    // Queries read R, G and B in place: only formats with three bytes or more a pixel will do.
    if (texture->format() == engine::TextureFormat::RGB24 || texture->format() == engine::TextureFormat::RGBA32) {
      m_texture = texture;
    } else {
      Debuger::LogError("GardenMask: the mask texture {0} is not RGB24", {engine::FormatArg(texture->Name())});
    }
  }
  // assign also drops the locks of the previous map, so no flag survives a second Init.
  m_lockTree.assign(static_cast<size_t>(m_totalGrid), 0);
  const Pixels p = View();
  // Only offsets 1 and 2 are cleared. Offset 0 holds the painted mask that GetMask and IsCanPut
  // read, and it must survive a reset.
  for (int64_t i = 0; i < p.count; ++i) {
    p.data[i * p.bpp + 1] = 0;
    p.data[i * p.bpp + 2] = 0;
  }
  Upload();
  m_visibleMask = engine::Vector4();
  ApplyVisibleMask();
}

uint8_t GardenMask::GetMask(int32_t x, int32_t z) const {
  const uint8_t* px = Pixel(View(), x, z);
  return px ? px[0] : 0;
}

uint8_t GardenMask::GetItemType(int32_t x, int32_t z) const {
  const uint8_t* px = Pixel(View(), x, z);
  return px ? px[1] : 0;
}

bool GardenMask::HasTree(int32_t x, int32_t z) const { return GetItemType(x, z) == kTree; }

// With hasLockTree true any tree counts; with false at least one tree must be unlocked.
bool GardenMask::IsSceneHaveTree(bool hasLockTree) const {
  const Pixels p = View();
  for (int64_t i = 0; i < p.count; ++i) {
    if (p.data[i * p.bpp + 1] != kTree) continue;
    if (hasLockTree || !Locked(i)) return true;
  }
  return false;
}

// The flag belongs to the cell, not to the tree standing on it. Removing or clearing trees leaves
// it set; it goes away through LockTree or the next Init.
void GardenMask::LockTree(int32_t x, int32_t z, bool isLock) {
  if (x < 0 || z < 0 || x >= m_width || z >= m_width) return;
  const auto id = static_cast<size_t>(x + z * m_width);
  if (id < m_lockTree.size()) m_lockTree[id] = isLock ? 1 : 0;
}

bool GardenMask::IsLockTree(int32_t x, int32_t z) const {
  if (x < 0 || z < 0 || x >= m_width || z >= m_width) return false;
  return Locked(x + z * m_width);
}

// Clears the cell only if it currently holds the given kind. Unlike SetItem, it tells neither the
// item manager, the fog nor the controller.
void GardenMask::RemoveItem(int32_t x, int32_t z, int32_t maskType) {
  if (!m_texture.Get()) return;
  if (uint8_t* px = Pixel(View(), x, z); px && px[1] == static_cast<uint8_t>(maskType)) px[1] = kNone;
  Upload();
}

// Tests the four direct neighbours and not the cell itself. Neighbours outside the map read as no
// tree, so a cell on the border is never enclosed.
bool GardenMask::CellSurroundTree(int32_t x, int32_t z) const {
  return HasTree(x - 1, z) && HasTree(x + 1, z) && HasTree(x, z + 1) && HasTree(x, z - 1);
}

void GardenMask::FillTrees(const std::vector<uint32_t>* words) {
  if (!words) {
    Debuger::LogError("data 数据是空的");
    return;
  }
  if (!m_texture.Get()) {
    Debuger::LogError("掩码贴图m_texture是空的！");
    return;
  }
  const GardenMapController* controller = GardenMapController::Instance;
  const GardenConfig* config = controller ? controller->ItemConfig() : nullptr;
  const Pixels p = View();
  const int32_t w = m_width;
  // Words per column, rounded up: a width of 100 gives 3.125, so 4 words.
  const auto n = static_cast<int64_t>(std::ceil(static_cast<float>(w) * 0.03125f));
  if (config) {
    for (int32_t z = 0; z < w; ++z) {
      for (int32_t x = 0; x < w; ++x) {
        const int64_t id = static_cast<int64_t>(x) + static_cast<int64_t>(z) * w;
        // The layout mask is indexed by row, like the pixels, while the words below are indexed by
        // column, so the two indices must not be swapped.
        if (!GardenConfig::MaskBit(config->GridTreeMask, id)) continue;
        // With 4 words a column, cell (2, 40) is in word 2 * 4 + 1 = 9, at bit 40 % 32 = 8. Words
        // missing from a short vector count as no tree.
        const int64_t k = x * n + z / 32;
        if (k >= static_cast<int64_t>(words->size()) || ((*words)[static_cast<size_t>(k)] >> (z % 32) & 1u) == 0) {
          continue;
        }
        if (uint8_t* px = p.At(id)) px[1] = kTree;
      }
    }
  }
  Upload();
}

void GardenMask::ClearTrees() {
  const Pixels p = View();
  for (int64_t i = 0; i < p.count; ++i) {
    if (p.data[i * p.bpp + 1] == kTree) p.data[i * p.bpp + 1] = kNone;
  }
  Upload();
}

int32_t GardenMask::GetTreeCount() const {
  const Pixels p = View();
  int32_t count = 0;
  for (int64_t i = 0; i < p.count; ++i) count += p.data[i * p.bpp + 1] == kTree ? 1 : 0;
  return count;
}

// Writes one kind over the rectangle that grows from (x, z) towards higher x and z, skipping cells
// without a pixel. Only writing None over a tree takes the felling path.
void GardenMask::SetItem(int32_t x, int32_t z, int32_t w, int32_t h, int32_t itemType) {
  if (!m_texture.Get()) return;
  GardenMapController* controller = GardenMapController::Instance;
  GardenItemManager* items = controller ? controller->config.ItemManager.Get() : nullptr;
  GardenFog* fog = controller ? controller->config.Fog.Get() : nullptr;
  const auto type = static_cast<uint8_t>(itemType);
  std::vector<engine::Vector2Int> felled;
  for (int32_t i = 0; i < w; ++i) {
    for (int32_t j = 0; j < h; ++j) {
      const engine::Vector2Int cell(x + i, z + j);
      // Fetched again each cell: the calls out may change the texture.
      uint8_t* px = Pixel(View(), cell.x, cell.y);
      if (!px) continue;
      if (type == kNone && px[1] == kTree) {
        // Both calls run before the byte is overwritten here, and the pixel pointer must be taken
        // again after them.
        if (items) items->RemoveTree(cell);
        if (fog) fog->ClearTreeFog(cell, false);
        felled.push_back(cell);
        px = Pixel(View(), cell.x, cell.y);
        if (!px) continue;
      }
      px[1] = type;
    }
  }
  Upload();
  // The surround update waits until the whole rectangle is written. Run inside the loop, it would
  // be called while other trees of the same rectangle were still standing.
  if (controller) {
    for (const engine::Vector2Int& cell : felled) controller->ResetTreeSurround(cell.x, cell.y);
  }
}

// Every cell must have a pixel and pass the helper's test, so a rectangle reaching over the border
// is refused. A width or height of zero or less checks nothing and returns true if a texture is
// bound.
bool GardenMask::IsCanPut(int32_t x, int32_t z, int32_t w, int32_t h, int32_t maskType) const {
  if (!m_texture.Get()) return false;
  const Pixels p = View();
  for (int32_t i = 0; i < w; ++i) {
    for (int32_t j = 0; j < h; ++j) {
      const uint8_t* px = Pixel(p, x + i, z + j);
      if (!px || !GardenHelper::IsCanPut(px[0], px[1], maskType)) return false;
    }
  }
  return true;
}

bool GardenMask::IsCellOccupied(int32_t x, int32_t z, int32_t width) const {
  const int64_t id = static_cast<int64_t>(x) + static_cast<int64_t>(z) * width;
  if (id >= m_totalGrid) return false;
  const uint8_t* px = View().At(id);
  return !px || !GardenHelper::IsCanPut(px[0], px[1], 1);
}

// Returns the squared distance, without a root: (0, 0) to (3, 4) gives 25. The differences are
// taken in 64 bits so that distant coordinates don't overflow.
float GardenMask::Distance(int32_t x1, int32_t z1, int32_t x2, int32_t z2) {
  const int64_t dx = static_cast<int64_t>(x1) - x2;
  const int64_t dz = static_cast<int64_t>(z1) - z2;
  return static_cast<float>(dx * dx + dz * dz);
}

// Walks square rings outward from the start and keeps the closest qualifying cell. The first hit
// need not be the nearest: a corner at (2, 2) has squared distance 8, while (3, 0) is not closer
// with 9 but (0, 2) is with 4. The walk therefore goes on until it meets the start's row or column
// at a distance no better than the best one. That cell is the closest point of its ring, so
// nothing still to come can be nearer.
template <typename Qualifies>
bool GardenMask::Spiral(int32_t x, int32_t z, const Qualifies& qualifies, int32_t& ox, int32_t& oz) const {
  ox = oz = -1;
  const int64_t width = m_width;
  const int64_t total = m_totalGrid;
  // Counts map cells only. Once it reaches the total, the whole map has been seen, which ends a
  // search without a hit; an empty map ends at the first step.
  int64_t visited = 0;
  bool found = false;
  float bestD = std::numeric_limits<float>::max();
  int64_t bx = -1;
  int64_t bz = -1;
  int64_t cx = x;
  int64_t cz = z;
  auto dist = [&](int64_t px, int64_t pz) {
    const int64_t dx = px - x;
    const int64_t dz = pz - z;
    return static_cast<float>(dx * dx + dz * dz);
  };
  // The cell at k of the current leg; true when the search ends there.
  auto stopsAt = [&](int64_t px, int64_t pz) { return found && dist(px, pz) >= bestD && (px == x || pz == z); };
  // One leg of len cells from (cx, cz) stepping (sx, sz); true when the search ends.
  auto leg = [&](int64_t len, int64_t sx, int64_t sz) {
    // The cells inside the map are one run [a, b) of the leg.
    const int64_t across = sx != 0 ? cz : cx;  // the coordinate the leg keeps
    const int64_t along = sx != 0 ? cx : cz;
    const int64_t step = sx != 0 ? sx : sz;
    int64_t a = len;
    int64_t b = len;
    if (across >= 0 && across < width) {
      // lo and hi are the first and last step inside the map. With width 10, a leg going up from
      // -3 enters at step 3 and could stay until step 12; one going down from 12 also enters at
      // step 3. The leg's own length cuts hi.
      const int64_t lo = std::max<int64_t>(0, step > 0 ? -along : along - (width - 1));
      const int64_t hi = std::min<int64_t>(len - 1, step > 0 ? width - 1 - along : along);
      if (lo <= hi) {
        a = lo;
        b = hi + 1;
      }
    }
    auto outside = [&](int64_t from, int64_t to) {
      if (from >= to) return false;
      if (visited >= total) return true;
      if (!found) return false;
      if (across == (sx != 0 ? z : x)) {
        // The leg runs along the start's row or column: every cell can stop it.
        for (int64_t k = from; k < to; ++k) {
          if (stopsAt(cx + k * sx, cz + k * sz)) return true;
        }
        return false;
      }
      // At most one cell of the run crosses the start's column (or row).
      const int64_t k = ((sx != 0 ? x : z) - along) * step;
      return k >= from && k < to && stopsAt(cx + k * sx, cz + k * sz);
    };
    bool ends = outside(0, a);
    for (int64_t k = a; !ends && k < b; ++k) {
      if (visited >= total) {
        ends = true;
        break;
      }
      if (!found) {
        // Until a cell qualifies nothing can stop the walk: a plain scan.
        const int64_t end = std::min(b, k + (total - visited));
        int64_t j = k;
        while (j < end && !qualifies(static_cast<int32_t>(cx + j * sx), static_cast<int32_t>(cz + j * sz))) ++j;
        visited += j - k;
        k = j;
        if (k >= end) {
          --k;  // the loop steps on to end
          continue;
        }
      }
      const int64_t px = cx + k * sx;
      const int64_t pz = cz + k * sz;
      const float d = dist(px, pz);
      ++visited;
      // The distance is compared first to spare the cell test. The strict comparison leaves the
      // earlier cell in place on a tie.
      if (d < bestD && qualifies(static_cast<int32_t>(px), static_cast<int32_t>(pz))) {
        found = true;
        bestD = d;
        bx = px;
        bz = pz;
      }
      if (found && d >= bestD && (px == x || pz == z)) ends = true;
    }
    // When the leg misses the map, a and b both equal len, so the first call covered the whole leg
    // and this range is empty.
    if (!ends) ends = outside(b, len);
    cx += len * sx;
    cz += len * sz;
    return ends;
  };
  // Each length is used for two legs, one along x and one along z, and the direction flips after
  // the pair. From (0, 0) the walk visits (0, 0), (1, 0), (1, -1), (0, -1), (-1, -1), (-1, 0),
  // (-1, 1) and so on, each leg leaving its end corner to the next.
  for (int64_t len = 1, d = 1;; len += 1, d = -d) {
    if (leg(len, d, 0) || leg(len, 0, -d)) break;
  }
  if (found) {
    ox = static_cast<int32_t>(bx);
    oz = static_cast<int32_t>(bz);
  }
  return found;
}

bool GardenMask::FindNearest(int32_t x, int32_t z, const std::function<bool(int32_t, int32_t)>& qualifies,
                             int32_t& ox, int32_t& oz) const {
  return Spiral(x, z, qualifies, ox, oz);
}

bool GardenMask::GetClosestTree(int32_t x, int32_t z, int32_t& ox, int32_t& oz) const {
  const Pixels p = View();
  const int32_t w = m_width;
  // A locked tree is passed over like an empty cell, so the result is the nearest unlocked tree,
  // or (-1, -1) when there is none.
  return Spiral(
      x, z,
      [&](int32_t px, int32_t pz) {
        const int64_t id = static_cast<int64_t>(px) + static_cast<int64_t>(pz) * w;
        const uint8_t* pixel = p.At(id);
        return pixel && pixel[1] == kTree && !Locked(id);
      },
      ox, oz);
}

void GardenMask::GetFilterGird(int32_t x, int32_t z, int32_t itemWidth, int32_t itemHeight, int32_t& ox,
                               int32_t& oz) const {
  Spiral(
      x, z,
      [&](int32_t px, int32_t pz) {
        // With a size of zero or less no cell qualifies, and the result is (-1, -1) after the
        // whole map has been walked.
        if (itemWidth <= 0 || itemHeight <= 0) return false;
        for (int32_t i = 0; i < itemWidth; ++i) {
          for (int32_t j = 0; j < itemHeight; ++j) {
            if (IsCellOccupied(px + i, pz + j, m_width)) return false;
          }
        }
        return true;
      },
      ox, oz);
}

void GardenMask::SetVisible(bool visible) {
  if (engine::MeshRenderer* renderer = TargetRenderer.Get()) renderer->SetEnabled(visible);
}

// Packs the lowest four set bits into the vector, bit n becoming (n + 1) / 256. The value 5 has
// bits 0 and 2 set and gives (1/256, 3/256, 0, 0). Unused slots stay 0, which no bit produces, and
// set bits beyond the fourth are dropped.
void GardenMask::FillVisibleMask(int32_t bits) {
  float values[4] = {0, 0, 0, 0};
  int used = 0;
  for (int n = 0; n < 32 && used < 4; ++n) {
    if ((static_cast<uint32_t>(bits) >> n & 1u) != 0) values[used++] = static_cast<float>(n + 1) * 0.00390625f;
  }
  m_visibleMask = engine::Vector4(values[0], values[1], values[2], values[3]);
}

void GardenMask::ApplyVisibleMask() {
  engine::MeshRenderer* renderer = TargetRenderer.Get();
  if (!renderer) return;
  // The renderer's current block is read first so that writing it back keeps its other properties.
  renderer->GetPropertyBlock(m_block);
  m_block.SetVector(ID_MASK, m_visibleMask);
  renderer->SetPropertyBlock(m_block);
}

void GardenMask::SetVisibleMask(int32_t visibleMaskBit) {
  FillVisibleMask(visibleMaskBit);
  ApplyVisibleMask();
}

// Replaces the previous move marks. The old ones are wiped first, so a null or empty list, or one
// whose length is not a multiple of four, simply clears the marks.
void GardenMask::SetGirdFillVisibleMask(const std::vector<int32_t>* ignoreGird, bool isShow) {
  const Pixels p = View();
  for (int32_t id : m_listIgnoreGird) {
    if (uint8_t* px = p.At(id)) px[2] = 0;
  }
  m_listIgnoreGird.clear();
  if (ignoreGird && !ignoreGird->empty() && ignoreGird->size() % 4 == 0) {
    const std::vector<int32_t>& g = *ignoreGird;
    for (size_t q = 0; q + 3 < g.size(); q += 4) {
      // Each group of four is a rectangle: 3, 4, 2, 1 marks the cells (3, 4) and (4, 4).
      const int32_t x = g[q], z = g[q + 1], w = g[q + 2], h = g[q + 3];
      if (w <= 0 || h <= 0) continue;
      for (int32_t i = 0; i < w; ++i) {
        for (int32_t j = 0; j < h; ++j) {
          uint8_t* px = Pixel(p, x + i, z + j);
          if (!px) continue;
          px[2] = isShow ? 1 : 0;
          // Recorded so that the next call can undo exactly these cells. Overlapping rectangles
          // may record an id twice, which only resets the same byte again.
          m_listIgnoreGird.push_back((x + i) + (z + j) * m_width);
        }
      }
    }
  }
  Upload();
}

}  // namespace Lumora::GameFramework
