// What the world fog fuzz target checks, shared with its replay test: the
// first byte picks the fog-building byte list or a fog table built from the
// rest. Only a short list may fail (std::out_of_range); afterwards every
// chunk keeps its always-set bit, listed cells lie in the map and the fog
// counter stays non-negative. A broken invariant traps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "luabind/State.h"
#include "worldmap/world/WorldDataHelper.h"

namespace world_fog_fuzz {

using namespace Lumora::GameFramework;

[[noreturn]] inline void Fail() { __builtin_trap(); }

inline void Quiet() { engine::Logger::SetStderrEnabled(false); }

// A 160-cell world in chunks of 2 cells, fog groups of 5: masks made here, not read from files.
inline void FreshWorld() {
  WorldDataHelper::Reset();
  WorldData& d = WorldDataHelper::Data;
  d.MapWidth = 160;
  d.FogGridPreLine = 2;
  d.FogCountPreLine = 5;
  d.FogLineCount = 80;
  d.FogMasks.assign(80 * 80 / 8, 0xFFFFFFFFu);
  d.FogMasksCreated = true;
  WorldDataHelper::m_isFogInited = true;
  WorldDataHelper::m_fogCount = 1;
}

struct Cursor {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool More() const { return pos < size; }
  uint8_t Next() { return pos < size ? data[pos++] : 0; }
};

// A Lua table constructor from the bytes; every node costs at least one byte.
inline std::string Node(Cursor& c, int depth) {
  if (!c.More() || depth > 12) return "{}";
  const uint8_t b = c.Next();
  switch (b % 5) {
    case 0:
      return (b & 8) ? "{ all_clear = true }" : "{ all_clear = false, grids = 3 }";
    case 1: {
      uint32_t v = 0;
      for (int i = 0; i < 4; ++i) v = (v << 8) | c.Next();
      return "{ grids = " + std::to_string(static_cast<int64_t>(v) - (b & 8 ? 0x80000000LL : 0)) + " }";
    }
    case 2:
      return "{ grids = \"x\", nodes = 4 }";
    default: {
      std::string s = "{ nodes = {";
      const int children = c.Next() % 6;
      for (int i = 0; i < children; ++i) {
        const int key = c.Next() % 7 - 1;  // -1 .. 5
        s += "[" + std::to_string(key) + "] = " + ((key & 1) && (b & 16) ? "7" : Node(c, depth + 1)) + ", ";
      }
      return s + "} }";
    }
  }
}

inline void CheckInvariants() {
  const WorldData& d = WorldDataHelper::Data;
  for (int cz = 0; cz < d.FogLineCount; ++cz) {
    for (int cx = 0; cx < d.FogLineCount; ++cx) {
      if ((d.ChunkValue(cx, cz) & 8u) == 0) Fail();
    }
  }
  for (const auto& entry : d.Buildings) {
    for (const int32_t id : entry.second) {
      if (id < 0 || id >= d.MapWidth * d.MapWidth) Fail();
    }
  }
  // Only group updates count down, and they are not driven here.
  if (WorldDataHelper::m_fogCount < 0) Fail();
}

inline int Check(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FreshWorld();
  if (data[0] & 1) {
    try {
      WorldDataHelper::SetFogBuildingData(std::span<const uint8_t>(data + 1, size - 1), (data[0] & 2) != 0);
    } catch (const std::out_of_range&) {
    } catch (...) {
      Fail();
    }
    WorldDataHelper::ClearAllFogBuilding((data[0] & 4) != 0);
  } else {
    Cursor c{data + 1, size - 1};
    cobalt::lua::State lua;
    lua.DoString("fuzz = " + Node(c, 0));
    try {
      WorldDataHelper::SetFogData(2, 5, lua.GetTable("fuzz"));
    } catch (...) {
      Fail();
    }
  }
  CheckInvariants();
  WorldDataHelper::Reset();
  return 0;
}

}  // namespace world_fog_fuzz
