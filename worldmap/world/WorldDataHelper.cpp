/*
 * Tracks which parts of the world are under fog and which buildings lift it. The square world is
 * cut into chunks of FogGridPreLine cells a side, each with four bits in Data.FogMasks. InitData
 * fogs everything, SetFogData then applies the explored land from a Lua quadtree and the areas of
 * the known buildings, and later changes pass through SetFog. Bulk changes are written silently
 * and followed by one onFogInit, while single changes raise onFogUpdate per chunk. The state is
 * static, so every caller shares it, and Reset puts it back to the start.
 */
#include "worldmap/world/WorldDataHelper.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <stdexcept>

#include "core/BytePackHelper.h"
#include "core/TimerModule.h"
#include "worldmap/core/MapHelper.h"
#include "worldmap/core/MapSetting.h"

namespace Lumora::GameFramework {

namespace {

// All four bits of a chunk set. Writes touch just the low three, one per layer, and the fourth
// keeps the 1 that InitData gave it, so a chunk counts as fogged while no layer has cleared its
// bit.
constexpr uint32_t kFogged = 15;
constexpr int32_t kRootSpan = 640;
// Quadtree depth whose span is still a chunk; deeper nodes (or cyclic tables) add nothing.
constexpr int32_t kMaxDepth = 9;

// Builds a new handler at each call; the key, the address of Data with 1, is what lets Has and
// Remove find the one that was added earlier.
TimerModule::TimerHandler DelayClearHandler() {
  return TimerModule::TimerHandler::Keyed(&WorldDataHelper::Data, 1, [] { WorldDataHelper::OnDelayClearBuildingFog(); });
}

// Just a real boolean true counts; a number or a string reads as false.
bool ReadBool(const std::any& v) {
  const bool* b = std::any_cast<bool>(&v);
  return b && *b;
}

// A Lua number cut to 32 bits; false when it is not finite or beyond 64 bits.
bool CutNumber(double d, int32_t& out) {
  // Converting NaN, an infinity or a value outside int64 to an integer is undefined, so these are
  // turned away here and by the range test below, which stops a little short of 2^63.
  if (!std::isfinite(d)) return false;
  const double t = std::trunc(d);
  if (t >= 9.2e18 || t <= -9.2e18) return false;
  // Goes through unsigned to keep the low 32 bits: 4294967295 becomes -1, so a mask that uses bit
  // 31 keeps its bit pattern.
  out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(t)));
  return true;
}

// Lua numbers arrive as doubles, boxed integers as int64; both are cut to 32 bits.
bool ReadInt32(const std::any& v, int32_t& out) {
  if (const double* d = std::any_cast<double>(&v)) return CutNumber(*d, out);
  if (const int64_t* i = std::any_cast<int64_t>(&v)) {
    out = static_cast<int32_t>(static_cast<uint32_t>(*i));
    return true;
  }
  return false;
}

// The fog table is read where it lies on the Lua stack, as LuaTable::Get
// would read each field (raw, no metamethods) but without a handle (a
// registry reference) per node. Values of the plain kinds are told apart
// by their type; any other kind goes through the same conversion as
// LuaTable::Get, so that what it rejects is rejected alike.
bool PlainKind(int type) {
  return type == LUA_TNIL || type == LUA_TBOOLEAN || type == LUA_TNUMBER || type == LUA_TSTRING ||
         type == LUA_TTABLE || type == LUA_TFUNCTION;
}

// The value on top of L, popped.
bool PopBool(lua_State* L) {
  const int type = lua_type(L, -1);
  // lua_toboolean takes every value except nil and false as true, even 0, so the type is tested
  // first.
  const bool value = PlainKind(type) ? type == LUA_TBOOLEAN && lua_toboolean(L, -1) != 0
                                     : ReadBool(cobalt::lua::Marshal<std::any>::Get(L, -1));
  lua_pop(L, 1);
  return value;
}

bool PopInt32(lua_State* L, int32_t& out) {
  const int type = lua_type(L, -1);
  bool read = false;
  // Tested by type because lua_tonumber would also convert a string such as "15".
  if (type == LUA_TNUMBER) {
    read = CutNumber(lua_tonumber(L, -1), out);
  } else if (!PlainKind(type)) {
    read = ReadInt32(cobalt::lua::Marshal<std::any>::Get(L, -1), out);
  }
  lua_pop(L, 1);
  return read;
}

// Whether the value on top of L is a table; one that is not is popped.
bool KeepTable(lua_State* L) {
  const int type = lua_type(L, -1);
  if (type == LUA_TTABLE) return true;
  // The result is unused; the call is made for its rejections alone.
  if (!PlainKind(type)) cobalt::lua::Marshal<std::any>::Get(L, -1);
  lua_pop(L, 1);
  return false;
}

}  // namespace

uint32_t WorldData::ChunkValue(int32_t cx, int32_t cz) const {
  if (!InGrid(cx, cz)) return 0;
  // Chunks are numbered along x first, eight to a word. With 100 chunks a line, chunk (3, 2) is
  // number 203: word 25, shifted by 4 * 3 = 12 bits.
  const int64_t k = static_cast<int64_t>(cx) + static_cast<int64_t>(cz) * FogLineCount;
  return (FogMasks[static_cast<size_t>(k / 8)] >> (4 * (k % 8))) & 15u;
}

void WorldDataHelper::SetKingdomId(int32_t kid) {
  // Setting the same kingdom again raises no event, whereas SetAllianceId below raises its event
  // at every call.
  if (Data.KingdomId == kid) return;
  Data.KingdomId = kid;
  WorldDataDefine::onKingdomChange.Invoke();
}

void WorldDataHelper::SetAllianceId(int64_t aid) {
  Data.AllianceId = aid;
  WorldDataDefine::onAllianceChange.Invoke();
}

void WorldDataHelper::SetBuildingInfo(int32_t buildingType, int32_t buildingSize, int32_t fogSize,
                                      int32_t territorySize) {
  WorldBuildingInfo& info = Data.BuildingInfo[buildingType];
  info.buildingSize = buildingSize;
  info.fogSize = fogSize;
  // The fog margin on each side of the building: size 1 and fog size 3 give (3 - 1) / 2 = 1.
  info.fogHalfSize = (fogSize - buildingSize) / 2;
  info.areaHalfSize = territorySize;
  // The building plus its territory on both sides, so size 1 with territory 3 gives 7. Without
  // territory areaSize keeps its earlier value.
  if (territorySize > 0) info.areaSize = buildingSize + 2 * territorySize;
}

WorldBuildingInfo WorldDataHelper::GetBuildingInfo(int32_t buildingType) {
  auto it = Data.BuildingInfo.find(buildingType);
  if (it == Data.BuildingInfo.end()) {
    // Asking for an unknown type also stores it, with building size 1, fog size 3 and territory 3,
    // so this getter can change Data.BuildingInfo.
    SetBuildingInfo(buildingType, 1, 3, 3);
    it = Data.BuildingInfo.find(buildingType);
  }
  return it->second;
}

// --- explored land ------------------------------------------------------------

int32_t WorldDataHelper::WorldWidth() {
  // Loads the setting anew at each call, so callers keep the result in Data.MapWidth.
  MapSetting setting(MapType::World);
  setting.Load();
  return setting.width;
}

void WorldDataHelper::InitData(int32_t gridPreLine, int32_t countPreLine) {
  // gridPreLine is a divisor here and in each later cell-to-chunk conversion.
  if (gridPreLine <= 0) throw std::invalid_argument("WorldDataHelper.InitData: gridPreLine must be above 0");
  // The sizes are fixed by the first call. A later one fills the grid with fog again but keeps the
  // old sizes, whatever it passes, until Reset.
  if (!Data.FogMasksCreated) {
    Data.MapWidth = WorldWidth();
    Data.FogCountPreLine = countPreLine;
    Data.FogGridPreLine = gridPreLine;
    // Integer division leaves out a partial last chunk: a width of 1005 with 10 cells a chunk
    // gives 100 chunks, and cells from 1000 on fall outside the grid and read as free of fog.
    Data.FogLineCount = Data.MapWidth / gridPreLine;
    const int64_t chunks = static_cast<int64_t>(Data.FogLineCount) * Data.FogLineCount;
    // Rounded up to whole words: 9 chunks need (9 + 7) / 8 = 2.
    Data.FogMasks.assign(static_cast<size_t>((chunks + 7) / 8), 0);
    Data.FogMasksCreated = true;
  }
  std::fill(Data.FogMasks.begin(), Data.FogMasks.end(), 0xFFFFFFFFu);
  m_isFogInited = true;
  m_fogCount = Data.FogLineCount * Data.FogLineCount;
  // The grid has just been fogged afresh, so a restore still waiting from a deferred clear is
  // called off.
  if (!m_delayClearBuildingTypes.empty()) {
    m_delayClearBuildingTypes.clear();
    CancelDelayedRestore();
  }
}

void WorldDataHelper::SetFogData(int32_t gridPreLine, int32_t countPreLine, const std::shared_ptr<LuaTable>& data) {
  const bool rootAllClear = data && ReadBool(data->Get<std::any>("all_clear"));
  // Checked before any state changes, so a throw here leaves the fog as it was. A fully cleared
  // world needs no grid and accepts any value.
  if (!m_isFogAllClear && !rootAllClear && gridPreLine <= 0) {
    throw std::invalid_argument("WorldDataHelper.SetFogData: gridPreLine must be above 0");
  }
  m_isFogInited = true;
  m_fogCount = 0;
  // Stays set until Reset: later tables are then neither parsed nor given a grid, whatever they
  // contain.
  if (rootAllClear) m_isFogAllClear = true;
  if (!m_isFogAllClear) {
    InitData(gridPreLine, countPreLine);
    // Must follow InitData, which would cover the explored land with fog again.
    ParseFogTable(data);
    // Buildings may be known before the fog arrives, and InitData also wiped the areas of earlier
    // ones, so all of them are applied again. The writes are silent; the event below covers them.
    for (const auto& [type, cells] : Data.Buildings) {
      for (const int32_t id : cells) SetAreaLayer(CellFogArea(type, id), false, FogLayer::Alliance, true);
    }
  }
  WorldDataDefine::onFogInit.Invoke();
}

// Walks the table on the Lua stack itself and leaves that stack at its old height.
void WorldDataHelper::ParseFogTable(const std::shared_ptr<LuaTable>& data) {
  if (!data || !data->IsAlive()) return;
  lua_State* L = data->Thread();
  const int top = lua_gettop(L);
  struct Restore {
    lua_State* L;
    int top;
    // Runs on a normal return and when a C++ exception passes through, so nodes half read leave
    // nothing behind.
    ~Restore() { lua_settop(L, top); }
  } restore{L, top};
  // The keys, the root and three slots a level down to the deepest node read.
  if (!lua_checkstack(L, 4 + 3 * (kMaxDepth + 1))) {
    throw std::runtime_error("WorldDataHelper.SetFogData: Lua stack overflow");
  }
  // Absolute stack positions, which stay valid however deep ParseNode goes. The pushes below have
  // to keep this order: three keys, then the root at top + 4.
  const FogKeys keys{top + 1, top + 2, top + 3};
  lua_pushliteral(L, "all_clear");
  lua_pushliteral(L, "grids");
  lua_pushliteral(L, "nodes");
  data->PushValue(L);
  ParseNode(L, keys, top + 4, 0, 0, 0);
}

// Reads one node whose corner is chunk (x, z). The first form that fits wins: all_clear frees the
// whole span, a number in grids gives one group's mask, and otherwise nodes holds up to four
// children. Each path leaves the stack as it found it, which the caller relies on. A node with
// none of these adds nothing, so its land keeps the fog from InitData.
void WorldDataHelper::ParseNode(lua_State* L, const FogKeys& keys, int node, int32_t depth, int32_t x, int32_t z) {
  // Halves with each level: 640 at the root, 320 at depth 1, 160 at depth 2.
  const int32_t span = kRootSpan >> depth;
  lua_pushvalue(L, keys.allClear);
  lua_rawget(L, node);
  if (PopBool(L)) {
    for (int32_t i = 0; i < span; ++i) {
      for (int32_t j = 0; j < span; ++j) SetFog(x + i, z + j, false, FogLayer::Clear, true);
    }
    return;
  }
  int32_t mask = 0;
  lua_pushvalue(L, keys.grids);
  lua_rawget(L, node);
  if (PopInt32(L, mask)) {
    SetChunkMask(x, z, mask, FogLayer::Clear, true);
    return;
  }
  lua_pushvalue(L, keys.nodes);
  lua_rawget(L, node);
  if (!KeepTable(L)) return;
  const int nodes = lua_gettop(L);
  if (depth < kMaxDepth) {
    const int32_t childSpan = kRootSpan >> (depth + 1);
    // Lua lists start at 1, hence key - 1 in the offset table.
    for (int32_t key = 1; key <= 4; ++key) {
      lua_rawgeti(L, nodes, key);
      // A missing child has already been popped by KeepTable, so skipping the lua_pop below keeps
      // the stack level.
      if (!KeepTable(L)) continue;
      const auto& offset = WorldDataDefine::DataOffSet[key - 1];
      // From the root, an offset of (1, 0) puts the child's corner at (320, 0).
      ParseNode(L, keys, lua_gettop(L), depth + 1, x + offset[0] * childSpan, z + offset[1] * childSpan);
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
}

// Applies one number to a group of n by n chunks with its corner at (x, z). A set bit means
// explored, which clears the layer's bit in that chunk, and an unset one puts it back. Bits run
// along z first: with n = 5, chunk (x + 2, z + 3) is bit 3 + 2 * 5 = 13.
void WorldDataHelper::SetChunkMask(int32_t x, int32_t z, int32_t mask, FogLayer layer, bool isInit) {
  const int32_t n = Data.FogCountPreLine;
  const auto bits = static_cast<uint32_t>(mask);
  const bool countsClear = (static_cast<int32_t>(layer) & static_cast<int32_t>(FogLayer::Clear)) != 0;
  if (isInit) {
    // What SetFog does at init (no events), a group at a time: a fog table
    // sets every chunk of the world this way.
    if (n <= 0) return;
    if (countsClear) m_fogCount += n * n;
    if (!Data.FogMasksCreated) return;
    // The part of the group inside the grid; sizes held in locals, as the
    // word stores could otherwise alias them.
    const uint32_t layerBits = static_cast<uint32_t>(layer) & 7u;
    const int64_t line = Data.FogLineCount;
    uint32_t* const words = Data.FogMasks.data();
    // Cuts the group to the grid so that the loop needs no test per chunk: x = -2 starts at i = 2,
    // and x = 98 in a line of 100 with n = 5 ends after i = 1. The 64-bit sums cannot overflow.
    const int64_t i0 = std::max<int64_t>(0, -static_cast<int64_t>(x));
    const int64_t i1 = std::min<int64_t>(n, line - x);
    const int64_t j0 = std::max<int64_t>(0, -static_cast<int64_t>(z));
    const int64_t j1 = std::min<int64_t>(n, line - z);
    for (int64_t i = i0; i < i1; ++i) {
      for (int64_t j = j0; j < j1; ++j) {
        const int64_t bit = j + i * n;
        // The mask has 32 bits and a shift by 32 or more is undefined, so a larger group's
        // remaining chunks count as unexplored: with n = 6, bits 32 to 35.
        const bool explored = bit < 32 && ((bits >> bit) & 1u) != 0;
        const auto k = static_cast<uint64_t>((x + i) + (z + j) * line);
        uint32_t& word = words[k / 8];
        const uint32_t b = layerBits << static_cast<uint32_t>(4 * (k % 8));
        word = explored ? (word & ~b) : (word | b);
      }
    }
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      const int64_t bit = static_cast<int64_t>(j) + static_cast<int64_t>(i) * n;
      const bool explored = bit < 32 && ((bits >> bit) & 1u) != 0;
      if (countsClear && (Data.ChunkValue(x + i, z + j) & static_cast<uint32_t>(FogLayer::Clear)) != 0) --m_fogCount;
      // Goes through SetFog to raise the event for each chunk whose fog changes; it also ignores
      // chunks outside the grid.
      SetFog(x + i, z + j, !explored, layer, false);
    }
  }
}

void WorldDataHelper::UpdateFogGroup(int32_t x, int32_t z, int32_t mask) { SetChunkMask(x, z, mask, FogLayer::Clear, false); }

void WorldDataHelper::ClearFogArea(int32_t xMin, int32_t zMin, int32_t xMax, int32_t zMax) {
  SetAreaLayer(CalcFogArea(xMin, zMin, xMax, zMax), false, FogLayer::Clear, false);
}

// Turns a rectangle of cells into a range of chunks, both ends included. The start is rounded down
// and the end up, then both are clamped to the grid: with 4 cells a chunk, cells 5 to 9 give
// chunks 1 to 3.
FogChunkRange WorldDataHelper::CalcFogArea(int32_t xMin, int32_t zMin, int32_t xMax, int32_t zMax) {
  FogChunkRange r;
  const int32_t g = Data.FogGridPreLine;
  const int32_t last = Data.FogLineCount - 1;
  // Before the grid exists there is nothing to divide by or clamp to, so the default range is
  // returned.
  if (!Data.FogMasksCreated || g <= 0 || last < 0) return r;
  const auto ceilDiv = [g](int32_t v) { return static_cast<int32_t>(std::ceil(static_cast<double>(v) / g)); };
  r.xMin = std::clamp(xMin / g, 0, last);
  r.zMin = std::clamp(zMin / g, 0, last);
  r.xMax = std::clamp(ceilDiv(xMax), 0, last);
  r.zMax = std::clamp(ceilDiv(zMax), 0, last);
  return r;
}

FogChunkRange WorldDataHelper::BuildingFogArea(int32_t buildingType, int32_t x, int32_t z) {
  const WorldBuildingInfo info = GetBuildingInfo(buildingType);
  const int32_t h = info.fogHalfSize;
  // A building of size 1 with fog size 3 at x = 10 passes 9 and 12, three cells with the building
  // in the middle.
  return CalcFogArea(x - h, z - h, x + info.fogSize - h, z + info.fogSize - h);
}

void WorldDataHelper::SetAreaLayer(const FogChunkRange& range, bool hasFog, FogLayer layer, bool isInit) {
  for (int32_t cz = range.zMin; cz <= range.zMax; ++cz) {
    for (int32_t cx = range.xMin; cx <= range.xMax; ++cx) SetFog(cx, cz, hasFog, layer, isInit);
  }
}

// --- one chunk --------------------------------------------------------------------

void WorldDataHelper::SetFog(int32_t cx, int32_t cz, bool hasFog, FogLayer layer, bool isInit) {
  // Areas and masks may reach past the edge of the world; those chunks are skipped.
  if (!Data.InGrid(cx, cz)) return;
  const int64_t k = static_cast<int64_t>(cx) + static_cast<int64_t>(cz) * Data.FogLineCount;
  uint32_t& word = Data.FogMasks[static_cast<size_t>(k / 8)];
  const auto shift = static_cast<uint32_t>(4 * (k % 8));
  // Kept from before the write, because the reveal event below depends on the change and not just
  // on the result.
  const uint32_t before = (word >> shift) & 15u;
  const uint32_t bit = (static_cast<uint32_t>(layer) & 7u) << shift;
  if (hasFog) {
    word |= bit;
  } else {
    word &= ~bit;
  }
  // At init the caller raises one onFogInit for the whole batch in place of an event per chunk.
  if (isInit) return;
  if (hasFog) {
    // The fog comes back once the last missing layer bit is set; while another layer still reveals
    // the chunk, nothing is reported.
    if (((word >> shift) & 15u) == kFogged) WorldDataDefine::onFogUpdate.Invoke(cx, cz, false, FogUpdateFlag::All, true);
  } else if (before == kFogged) {
    // Reported just for the first layer that opens the chunk: 15 to 14 raises the event, 14 to 12
    // does not.
    WorldDataDefine::onFogUpdate.Invoke(cx, cz, true, FogUpdateFlag::All, true);
  }
}

bool WorldDataHelper::HasFog(int32_t x, int32_t z) {
  // Outside the world and before the grid exists the answer is no fog. The test for negatives
  // matters because -1 / g would round to chunk 0.
  if (!Data.FogMasksCreated || x < 0 || z < 0 || x >= Data.MapWidth || z >= Data.MapWidth) return false;
  const int32_t g = Data.FogGridPreLine;
  return Data.ChunkValue(x / g, z / g) == kFogged;
}

// Looks at the cell's whole group and the ring of chunks around it, and answers true as soon as
// one of them has been opened by the Clear or the Alliance layer.
bool WorldDataHelper::IsCanExplore(int32_t x, int32_t z) {
  if (!Data.FogMasksCreated || x < 0 || z < 0 || x >= Data.MapWidth || z >= Data.MapWidth) return false;
  const int32_t g = Data.FogGridPreLine;
  const int32_t n = std::max(Data.FogCountPreLine, 1);
  const int32_t cx = x / g;
  const int32_t cz = z / g;
  // Rounds down to the group's first chunk: with n = 5, chunk 7 belongs to the group starting at
  // 5, and the loops look at 4 to 10, less where the grid ends.
  const int32_t gx = cx - cx % n;
  const int32_t gz = cz - cz % n;
  const int32_t last = Data.FogLineCount - 1;
  constexpr uint32_t kRevealing = static_cast<uint32_t>(FogLayer::Clear) | static_cast<uint32_t>(FogLayer::Alliance);
  for (int32_t j = std::max(gz - 1, 0); j <= std::min(gz + n, last); ++j) {
    for (int32_t i = std::max(gx - 1, 0); i <= std::min(gx + n, last); ++i) {
      // A set bit means still fogged, so the test succeeds when at least one of the two is
      // cleared. The Army layer has no say here.
      if ((Data.ChunkValue(i, j) & kRevealing) != kRevealing) return true;
    }
  }
  return false;
}

// --- fog-revealing buildings ------------------------------------------------------

FogChunkRange WorldDataHelper::CellFogArea(int32_t buildingType, int32_t id) {
  int32_t x = 0, z = 0;
  MapHelper::GetChunkPos(id, Data.MapWidth, x, z);
  return BuildingFogArea(buildingType, x, z);
}

int32_t WorldDataHelper::CellId(int32_t x, int32_t z) {
  // Buildings may be listed before the fog arrives: their ids need the world's width already.
  if (!Data.FogMasksCreated && Data.MapWidth <= 0) Data.MapWidth = WorldWidth();
  return MapHelper::GetChunkId(x, z, Data.MapWidth, Data.MapWidth > 0);
}

// Replaces the building lists of the types named in the data. Each UnpackInt call moves index on,
// so the reads must keep this order: type count, then for each type its number, its building count
// and that many x, z pairs.
void WorldDataHelper::SetFogBuildingData(std::span<const uint8_t> data, bool immediate) {
  int index = 0;
  const int32_t typeCount = BytePackHelper::UnpackInt(data, index, 1);
  for (int32_t t = 0; t < typeCount; ++t) {
    const int32_t type = BytePackHelper::UnpackInt(data, index, 1);
    // The new list takes the place of the old one, so a restore still waiting for this type must
    // not wipe it later.
    m_delayClearBuildingTypes.erase(type);
    std::set<int32_t>& cells = Data.Buildings[type];
    cells.clear();
    const int32_t count = BytePackHelper::UnpackInt(data, index, 2);
    for (int32_t b = 0; b < count; ++b) {
      const int32_t x = BytePackHelper::UnpackInt(data, index, 2);
      const int32_t z = BytePackHelper::UnpackInt(data, index, 2);
      const int32_t id = CellId(x, z);
      cells.insert(id);
      // immediate is passed on as isInit, so with true the chunks open without events.
      if (IsNeedFog()) SetAreaLayer(CellFogArea(type, id), false, FogLayer::Alliance, immediate);
    }
  }
  // Other types may still be waiting; the timer goes when none is left.
  if (m_delayClearBuildingTypes.empty()) CancelDelayedRestore();
}

void WorldDataHelper::AddFogBuilding(int32_t buildingType, int32_t x, int32_t z) {
  const int32_t id = CellId(x, z);
  // Stored even when no fog is needed yet; SetFogData applies the stored buildings when it sets up
  // the grid.
  Data.Buildings[buildingType].insert(id);
  if (IsNeedFog()) SetAreaLayer(CellFogArea(buildingType, id), false, FogLayer::Alliance, false);
}

bool WorldDataHelper::CoveredByOtherType(int32_t buildingType, int32_t cx, int32_t cz) {
  for (const auto& [type, cells] : Data.Buildings) {
    // The building's own type does not count as cover.
    if (type == buildingType) continue;
    for (const int32_t id : cells) {
      const FogChunkRange r = CellFogArea(type, id);
      if (cx >= r.xMin && cx <= r.xMax && cz >= r.zMin && cz <= r.zMax) return true;
    }
  }
  return false;
}

void WorldDataHelper::RemoveFogBuilding(int32_t buildingType, int32_t x, int32_t z) {
  auto it = Data.Buildings.find(buildingType);
  const int32_t id = CellId(x, z);
  // The order matters: the building is erased before IsNeedFog is asked, so it leaves the list
  // even when there is no fog to restore. An unknown building ends here too.
  if (it == Data.Buildings.end() || it->second.erase(id) == 0 || !IsNeedFog()) return;
  const FogChunkRange r = CellFogArea(buildingType, id);
  for (int32_t cz = r.zMin; cz <= r.zMax; ++cz) {
    for (int32_t cx = r.xMin; cx <= r.xMax; ++cx) {
      // A chunk inside another type's area keeps its Alliance bit cleared.
      if (!CoveredByOtherType(buildingType, cx, cz)) SetFog(cx, cz, true, FogLayer::Alliance, false);
    }
  }
}

// Lists the chunks that this type's buildings open and no other type does. The set merges
// overlapping areas, so each chunk is checked against the other types once.
std::set<int32_t> WorldDataHelper::CollectOwnChunks(int32_t buildingType) {
  std::set<int32_t> chunks;
  auto it = Data.Buildings.find(buildingType);
  if (it == Data.Buildings.end()) return chunks;
  for (const int32_t id : it->second) {
    const FogChunkRange r = CellFogArea(buildingType, id);
    for (int32_t cz = r.zMin; cz <= r.zMax; ++cz) {
      for (int32_t cx = r.xMin; cx <= r.xMax; ++cx) chunks.insert(cx + cz * Data.FogLineCount);
    }
  }
  std::erase_if(chunks, [buildingType](int32_t k) {
    // Undoes cx + cz * FogLineCount: with 100 chunks a line, 203 is chunk (3, 2).
    return CoveredByOtherType(buildingType, k % Data.FogLineCount, k / Data.FogLineCount);
  });
  return chunks;
}

void WorldDataHelper::SetTypeFog(int32_t buildingType, bool hasFog, bool isInit) {
  auto it = Data.Buildings.find(buildingType);
  if (it == Data.Buildings.end()) return;
  // Reads the areas from the stored cells, so callers that drop the buildings must do so after
  // this call.
  for (const int32_t id : it->second) SetAreaLayer(CellFogArea(buildingType, id), hasFog, FogLayer::Alliance, isInit);
}

void WorldDataHelper::ClearFogBuilding(int32_t buildingType, bool immediate) {
  // The deferred form is for a map on show: it announces the change now and leaves bits and
  // buildings alone until the timer runs OnDelayClearBuildingFog.
  if (!immediate && IsNeedFog() && worldMapControllerCount > 0) {
    const std::set<int32_t> chunks = CollectOwnChunks(buildingType);
    constexpr uint32_t kRefogs = static_cast<uint32_t>(FogLayer::Clear) | static_cast<uint32_t>(FogLayer::Army);
    for (const int32_t k : chunks) {
      const int32_t cx = k % Data.FogLineCount;
      const int32_t cz = k / Data.FogLineCount;
      // Clear and Army both still fogged means that the chunk closes once the Alliance bit is
      // back, so just these get the early Effect event.
      if ((Data.ChunkValue(cx, cz) & kRefogs) == kRefogs) {
        WorldDataDefine::onFogUpdate.Invoke(cx, cz, false, FogUpdateFlag::Effect, false);
      }
    }
    if (!chunks.empty()) {
      m_delayClearBuildingTypes.insert(buildingType);
      // Scheduled once: a later deferred clear does not push the restore back.
      TimerModule* timers = TimerModule::Instance();
      const TimerModule::TimerHandler handler = DelayClearHandler();
      if (timers && !timers->Has(handler)) timers->AddClock(handler, kDelayClearBuildingSeconds, 1);
    }
    return;
  }
  auto it = Data.Buildings.find(buildingType);
  if (it == Data.Buildings.end()) return;
  if (IsNeedFog()) {
    // Silent writes, then the list is emptied, then one event, so listeners find the fog and the
    // buildings already in their final state.
    SetTypeFog(buildingType, true, true);
    it->second.clear();
    WorldDataDefine::onFogInit.Invoke();
  } else {
    it->second.clear();
  }
}

void WorldDataHelper::ClearAllFogBuilding(bool immediate) {
  if (!immediate && worldMapControllerCount > 0) {
    // The types are copied first, because the calls below raise events whose listeners could
    // change Data.Buildings during the loop.
    std::vector<int32_t> types;
    for (const auto& entry : Data.Buildings) types.push_back(entry.first);
    for (const int32_t type : types) ClearFogBuilding(type, false);
    return;
  }
  bool restored = false;
  for (auto& [type, cells] : Data.Buildings) {
    if (cells.empty()) continue;
    if (IsNeedFog()) SetTypeFog(type, true, true);
    cells.clear();
    restored = true;
  }
  // One event covers all types, and none is raised when there were no buildings to drop.
  if (restored) WorldDataDefine::onFogInit.Invoke();
}

void WorldDataHelper::OnDelayClearBuildingFog() {
  // Reset empties this list without removing the timer, so a timer that fires afterwards ends
  // here.
  if (m_delayClearBuildingTypes.empty()) return;
  for (const int32_t type : m_delayClearBuildingTypes) {
    auto it = Data.Buildings.find(type);
    if (it == Data.Buildings.end()) continue;
    // The bits go back before the cells are cleared, since SetTypeFog works from those cells.
    SetTypeFog(type, true, true);
    it->second.clear();
  }
  m_delayClearBuildingTypes.clear();
  WorldDataDefine::onFogInit.Invoke();
}

void WorldDataHelper::CancelDelayedRestore() {
  if (TimerModule* timers = TimerModule::Instance()) timers->Remove(DelayClearHandler());
}

void WorldDataHelper::Reset() {
  Data = WorldData{};
  m_isFogInited = false;
  m_isFogAllClear = false;
  m_fogCount = 0;
  m_delayClearBuildingTypes.clear();
  worldMapControllerCount = 0;
  // Fresh event objects drop the listeners without calling them, so whoever still needs these
  // events has to subscribe again after a Reset.
  WorldDataDefine::onKingdomChange = engine::UIEvent<>{};
  WorldDataDefine::onAllianceChange = engine::UIEvent<>{};
  WorldDataDefine::onFogInit = engine::UIEvent<>{};
  WorldDataDefine::onFogUpdate = WorldDataDefine::OnUpdateFog{};
}

}  // namespace Lumora::GameFramework
