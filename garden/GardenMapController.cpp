/*
 * Fronts the garden for the rest of the game: it owns the loaded configuration, hands it to the
 * item manager, mask and fog, and passes calls on to them. Calls go through the Ready accessors,
 * so before Init or after Dispose they do nothing or return a neutral value. The mask holds which
 * cells have trees, so changes reach it before the objects, the fog and the list of exposed trees
 * are brought up to date. Each late frame moves the item streaming along with the camera.
 */
#include "garden/GardenMapController.h"

#include <algorithm>
#include <cmath>

#include "core/Debuger.h"
#include "engine/RecordTransfer.h"
#include "engine/Serializer.h"
#include "garden/GardenConfig.h"
#include "garden/GardenFog.h"
#include "garden/GardenItemManager.h"
#include "garden/GardenMask.h"
#include "garden/GardenMaskItemType.h"
#include "worldmap/core/MapDefine.h"

namespace Lumora::GameFramework {

GardenMapController::GardenMapController() = default;

GardenMapController::~GardenMapController() {
  // Another controller may have taken over Instance in its Awake; only the current holder may
  // clear it.
  if (Instance == this) Instance = nullptr;
}

void GardenMapController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  engine::TransferRecord(s, "config", config);
}

// The strings are the keys of the stored record and are separate from the member names; changing
// one loses the reference saved under it.
void GardenMapController::Config::Transfer(engine::Serializer& s) {
  s.Field("MainCamera", MainCamera);
  s.Field("CameraRoot", CameraRoot);
  s.Field("ItemManager", ItemManager);
  s.Field("Mask", Mask);
  s.Field("Fog", Fog);
}

// --- lifecycle ------------------------------------------------------------------

void GardenMapController::Awake() { Instance = this; }

void GardenMapController::Start() { Init(); }

// May run again: the old configuration is disposed and replaced, and the parts are then handed the
// new one, which this controller keeps owning.
void GardenMapController::Init() {
  if (m_config) {
    m_config->Dispose();
    m_config.reset();
  }
  m_config = std::make_unique<GardenConfig>();
  m_config->Load();
  m_ready = true;
  if (GardenItemManager* items = config.ItemManager.Get()) items->Init(*m_config);
  GardenMask* mask = config.Mask.Get();
  if (mask) mask->Init(*m_config);
  // The fog comes last because it takes the mask's texture, which is asked for only after the
  // mask's Init. Without a mask it gets null.
  if (GardenFog* fog = config.Fog.Get()) fog->Init(*m_config, mask ? mask->Texture() : nullptr);
}

void GardenMapController::Dispose() {
  // Lowered first, so that calls arriving during the teardown already find the garden closed.
  m_ready = false;
  // The item manager keeps a plain pointer to the configuration, so it has to let go before
  // m_config is freed.
  if (GardenItemManager* items = config.ItemManager.Get()) items->Dispose();
  if (m_config) m_config->Dispose();
  m_config.reset();
}

void GardenMapController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  Dispose();
}

void GardenMapController::LateUpdate() {
  if (!m_ready) return;
  if (engine::Camera* camera = config.MainCamera.Get()) {
    const float s = camera->orthographicSize();
    // Compared with the last size acted on, not with the last frame's, so a slow zoom adds up:
    // from 5.000, a step to 5.006 is ignored and the next to 5.012 is taken.
    if (std::fabs(m_size - s) > 0.01f) {
      m_size = s;
      // Rounded up and widened by 3: a product of 7.2 gives 8 + 3 = 11. The value is static, so it
      // is set before Refresh runs below.
      MapDefine::CameraViewOffset = static_cast<int32_t>(std::ceil(s * MapDefine::CameraSizeToOffset)) + 3;
    }
  }
  GardenItemManager* items = config.ItemManager.Get();
  engine::Transform* root = config.CameraRoot.Get();
  if (items && root) items->Refresh(root->LocalPosition());
}

// Null while not ready or when the reference is unset, so callers need just one null check for
// both cases.
GardenMask* GardenMapController::ReadyMask() const { return m_ready ? config.Mask.Get() : nullptr; }
GardenItemManager* GardenMapController::ReadyItems() const { return m_ready ? config.ItemManager.Get() : nullptr; }
GardenFog* GardenMapController::ReadyFog() const { return m_ready ? config.Fog.Get() : nullptr; }

// --- trees ------------------------------------------------------------------------

std::vector<uint32_t> GardenMapController::BuildLayoutWords() {
  // Counts the trees of the configured layout, before any felled ones are taken out by
  // FillFullTree.
  m_tree_num = 0;
  const int32_t w = m_config ? m_config->MapWidth : 0;
  // Words per x column, at 32 cells a word (0.03125 = 1/32), rounded up: a width of 100 gives 4
  // words a column and 400 in all.
  const auto n = static_cast<int64_t>(std::ceil(static_cast<float>(w) * 0.03125f));
  std::vector<uint32_t> words(static_cast<size_t>(w * n), 0u);
  if (!m_config) return words;
  for (int32_t z = 0; z < w; ++z) {
    for (int32_t x = 0; x < w; ++x) {
      if (!GardenConfig::MaskBit(m_config->GridTreeMask, static_cast<int64_t>(x) + static_cast<int64_t>(z) * w)) {
        continue;
      }
      ++m_tree_num;
      // The source runs row by row, the result column by column. With width 100, cell x = 2, z =
      // 37 is source bit 3702 and becomes bit 5 of word 2 * 4 + 1 = 9.
      words[static_cast<size_t>(x * n + z / 32)] |= 1u << (z % 32);
    }
  }
  return words;
}

void GardenMapController::FillFullTree() {
  if (!m_ready) return;
  FillTrees(BuildLayoutWords());
}

void GardenMapController::FillFullTree(const std::vector<uint32_t>& treeData) {
  if (!m_ready) return;
  std::vector<uint32_t> words = BuildLayoutWords();
  // The data comes in pairs of word index and bit mask; an odd last value is ignored, and a pair
  // whose index is out of range is logged and skipped.
  for (size_t i = 0; i + 1 < treeData.size(); i += 2) {
    const uint32_t k = treeData[i];
    const uint32_t m = treeData[i + 1];
    if (k >= words.size()) {
      Debuger::LogError("树的数据客户端数组长度与服务器数组长度不匹配");
      continue;
    }
    // Flips the masked bits, which removes trees the layout has: 1110 with mask 0110 leaves 1000.
    // A word without trees stays as it is.
    if (m != 0 && words[k] != 0) words[k] ^= m;
  }
  FillTrees(words);
}

// The order matters: InitTreeSurround reads both mask and fog, so it runs after both are filled.
void GardenMapController::FillTrees(const std::vector<uint32_t>& words) {
  if (!m_ready) return;
  if (GardenMask* mask = ReadyMask()) mask->FillTrees(&words);
  if (GardenItemManager* items = ReadyItems()) items->RefreshTrees();
  if (GardenFog* fog = ReadyFog()) fog->InitData();
  InitTreeSurround();
}

void GardenMapController::SetAllClear() {
  if (GardenMask* mask = ReadyMask()) mask->ClearTrees();
  if (GardenItemManager* items = ReadyItems()) items->RefreshTrees();
  if (GardenFog* fog = ReadyFog()) fog->SetVisible(false);
}

int32_t GardenMapController::GetTreeCount() const {
  const GardenMask* mask = ReadyMask();
  return mask ? mask->GetTreeCount() : 0;
}

bool GardenMapController::HasTree(int32_t x, int32_t z) const {
  const GardenMask* mask = ReadyMask();
  return mask && mask->HasTree(x, z);
}

bool GardenMapController::IsTree(int32_t x, int32_t z) const {
  const GardenMask* mask = ReadyMask();
  return mask && mask->IsCellOccupiedByTree(x, z);
}

bool GardenMapController::IsSceneHaveTree() const {
  const GardenMask* mask = ReadyMask();
  return mask && mask->IsSceneHaveTree(true);
}

bool GardenMapController::IsSceneHaveTreeByLock(bool hasLockTree) const {
  const GardenMask* mask = ReadyMask();
  return mask && mask->IsSceneHaveTree(hasLockTree);
}

// A linear search, which is why the full rebuild passes needCheck as false.
bool GardenMapController::IsListed(int32_t x, int32_t z) const {
  return std::find(m_lstUnSurroundTrees.begin(), m_lstUnSurroundTrees.end(), engine::Vector2Int(x, z)) !=
         m_lstUnSurroundTrees.end();
}

void GardenMapController::InitTreeSurround() {
  if (!m_ready) return;
  m_lstUnSurroundTrees.clear();
  m_changeUnSurroundTrees = true;
  const int32_t w = m_config ? m_config->MapWidth : 0;
  const GardenFog* fog = ReadyFog();
  for (int32_t x = 0; x < w; ++x) {
    for (int32_t z = 0; z < w; ++z) {
      if (fog && fog->HasFog(x, z)) continue;
      // No duplicate check is needed: the list was just emptied and each cell is visited once.
      // Fogged cells were skipped above; without a fog component none are.
      SetTreeIsCanAddIntoUnSurroundTrees(x, z, false);
    }
  }
}

// Lists a tree only if IsSurroundAllTree denies that it is enclosed. needCheck guards against a
// second entry when the list is not being rebuilt.
void GardenMapController::SetTreeIsCanAddIntoUnSurroundTrees(int32_t x, int32_t z, bool needCheck) {
  if (!IsTree(x, z) || IsSurroundAllTree(x, z)) return;
  if (needCheck && IsListed(x, z)) return;
  m_lstUnSurroundTrees.emplace_back(x, z);
  m_changeUnSurroundTrees = true;
}

// Skips the enclosure test, because its caller uses it for the side neighbours of a cell whose
// tree is gone.
void GardenMapController::IsCellInsertUnSurroundTree(int32_t x, int32_t z) {
  if (!IsTree(x, z) || IsListed(x, z)) return;
  m_lstUnSurroundTrees.emplace_back(x, z);
  m_changeUnSurroundTrees = true;
}

// Updates the list around one felled tree without a full scan; the mask must have dropped the tree
// already. For (5, 5), the trees at (4, 5), (6, 5), (5, 6) and (5, 4) now have an open side and
// are listed directly, while the four diagonal ones must still pass the enclosure test.
void GardenMapController::ResetTreeSurround(int32_t x, int32_t z) {
  if (!m_ready) return;
  auto it = std::find(m_lstUnSurroundTrees.begin(), m_lstUnSurroundTrees.end(), engine::Vector2Int(x, z));
  if (it != m_lstUnSurroundTrees.end()) m_lstUnSurroundTrees.erase(it);
  m_changeUnSurroundTrees = true;
  IsCellInsertUnSurroundTree(x - 1, z);
  IsCellInsertUnSurroundTree(x + 1, z);
  IsCellInsertUnSurroundTree(x, z + 1);
  IsCellInsertUnSurroundTree(x, z - 1);
  SetTreeIsCanAddIntoUnSurroundTrees(x - 1, z + 1, true);
  SetTreeIsCanAddIntoUnSurroundTrees(x + 1, z + 1, true);
  SetTreeIsCanAddIntoUnSurroundTrees(x - 1, z - 1, true);
  SetTreeIsCanAddIntoUnSurroundTrees(x + 1, z - 1, true);
}

bool GardenMapController::CellSurroundTree(int32_t x, int32_t z) const {
  const GardenMask* mask = ReadyMask();
  return mask && mask->CellSurroundTree(x, z);
}

bool GardenMapController::IsLockTree(int32_t x, int32_t z) const {
  const GardenMask* mask = ReadyMask();
  return mask && mask->IsLockTree(x, z);
}

void GardenMapController::LockTree(int32_t x, int32_t z, bool isLock) {
  if (!m_ready) return;
  if (GardenMask* mask = ReadyMask()) mask->LockTree(x, z, isLock);
  // Only locking is passed on to the tree objects; unlocking changes the mask alone.
  if (isLock) {
    if (GardenItemManager* items = ReadyItems()) items->LockTree(x, z);
  }
  m_changeUnSurroundTrees = true;
}

bool GardenMapController::GetClosestTree(int32_t x, int32_t z, int32_t& ox, int32_t& oz) const {
  // Set up front, so the caller reads (-1, -1) instead of stale values when there is no mask to
  // ask.
  ox = oz = -1;
  const GardenMask* mask = ReadyMask();
  return mask && mask->GetClosestTree(x, z, ox, oz);
}

int32_t GardenMapController::GetTreeLevel(int32_t x, int32_t z) const {
  GardenItemManager* items = ReadyItems();
  return items ? items->GetTreeLevel(x, z) : 0;
}

bool GardenMapController::GetTreePosition(int32_t x, int32_t z, float& ox, float& oz) const {
  ox = oz = 0.0f;
  GardenItemManager* items = ReadyItems();
  return items && items->GetTreePosition(x, z, ox, oz);
}

bool GardenMapController::GetTreeRandomOffsetPosition(int32_t x, int32_t z, float& dx, float& dz) const {
  dx = dz = 0.0f;
  GardenItemManager* items = ReadyItems();
  return items && items->GetTreeRandomOffsetPosition(x, z, dx, dz);
}

void GardenMapController::SetTreeState(int32_t x, int32_t z, int32_t state) {
  if (GardenItemManager* items = ReadyItems()) items->ChangeTreeRes(x, z, state);
}

void GardenMapController::SetTreeShake(int32_t x, int32_t z, bool shake, AnimatorProxy* proxy) {
  if (GardenItemManager* items = ReadyItems()) items->SetTreeShake(x, z, shake, proxy);
}

// The mask loses the tree first, because ResetTreeSurround at the end tests the neighbours against
// it. The item manager then starts the fall; its object goes later, in the manager's expiry scan.
void GardenMapController::SetTreeFall(int32_t x, int32_t z) {
  if (!m_ready) return;
  if (GardenMask* mask = ReadyMask()) mask->RemoveItem(x, z, static_cast<int32_t>(GardenMaskItemType::Tree));
  if (GardenFog* fog = ReadyFog()) fog->ClearTreeFog(x, z, false);
  if (GardenItemManager* items = ReadyItems()) items->SetTreeFall(x, z);
  ResetTreeSurround(x, z);
}

// Lets trees held back by fog appear once their cells are clear; to be called after fog has been
// removed.
void GardenMapController::RefreshNoneFogTreeLoad() {
  if (GardenItemManager* items = ReadyItems()) items->CheckLoadCacheFogTrees();
}

// --- fog, cells and placement -----------------------------------------------------

bool GardenMapController::HasFog(int32_t x, int32_t z) const {
  const GardenFog* fog = ReadyFog();
  return fog && fog->HasFog(x, z);
}

void GardenMapController::ClearAreaFog(uint16_t areaId) {
  // Callers count areas from 1, the fog from 0: area 1 becomes 0. An id of 0 wraps to 65535 in the
  // 16-bit cast.
  if (GardenFog* fog = ReadyFog()) fog->ClearAreaFog(static_cast<uint16_t>(areaId - 1));
}

void GardenMapController::ShowOrHideAreaFag(uint16_t areaId, bool isShow) {
  if (GardenFog* fog = ReadyFog()) fog->ShowOrHideAreaFog(static_cast<uint16_t>(areaId - 1), isShow);
}

int32_t GardenMapController::GetMask(int32_t x, int32_t z) const {
  const GardenMask* mask = ReadyMask();
  return mask ? mask->GetMask(x, z) : 0;
}

int32_t GardenMapController::GetItemType(int32_t x, int32_t z) const {
  const GardenMask* mask = ReadyMask();
  return mask ? mask->GetItemType(x, z) : 0;
}

void GardenMapController::SetItem(int32_t x, int32_t z, int32_t w, int32_t h, int32_t itemType) {
  if (GardenMask* mask = ReadyMask()) mask->SetItem(x, z, w, h, itemType);
}

bool GardenMapController::IsCanPut(int32_t x, int32_t z, int32_t w, int32_t h, int32_t maskType) const {
  const GardenMask* mask = ReadyMask();
  return mask && mask->IsCanPut(x, z, w, h, maskType);
}

void GardenMapController::GetFilterGird(int32_t x, int32_t z, int32_t itemWidth, int32_t itemHeight, int32_t& ox,
                                        int32_t& oz) const {
  ox = oz = -1;
  if (const GardenMask* mask = ReadyMask()) mask->GetFilterGird(x, z, itemWidth, itemHeight, ox, oz);
}

engine::Texture2D* GardenMapController::GetMaskTexture() const {
  const GardenMask* mask = ReadyMask();
  return mask ? mask->Texture() : nullptr;
}

void GardenMapController::SetVisibleMask(int32_t visibleMaskBit) {
  GardenMask* mask = ReadyMask();
  if (!mask) return;
  // Zero means hide. Otherwise the bits are set before the mask is shown, so it does not appear
  // with the previous selection.
  if (visibleMaskBit == 0) {
    mask->SetVisible(false);
    return;
  }
  mask->SetVisibleMask(visibleMaskBit);
  mask->SetVisible(true);
}

void GardenMapController::MoveItemSetGirdShow(const std::vector<int32_t>& ignoreGird, bool isShow, int32_t maskType) {
  GardenMask* mask = ReadyMask();
  if (!mask) return;
  // The fill is updated before the visibility changes. When isShow is false, maskType is ignored
  // and the mask is hidden.
  mask->SetGirdFillVisibleMask(&ignoreGird, isShow);
  SetVisibleMask(isShow ? maskType : 0);
}

}  // namespace Lumora::GameFramework
