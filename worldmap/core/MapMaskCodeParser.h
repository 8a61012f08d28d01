// Template codes: the units digit is the item type, the next four digits the
// template variant, higher digits are ignored. The parsers are shared, one
// per item type, and hold a code only until the next lookup.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "worldmap/core/MapTypes.h"

namespace Lumora::GameFramework {

class MapMaskCodeParser {
 public:
  explicit MapMaskCodeParser(MapItemType itemType) : m_itemType(itemType) {}

  MapItemType ItemType() const { return m_itemType; }
  // code / 10 − code / 100000 × 10000.
  int32_t PrefabVariant() const { return PrefabCode / 10 - (PrefabCode / 100000) * 10000; }
  // The type's stem ("unknown" without one) followed by the variant.
  std::string PrefabName() const;
  static MapItemType GetItemType(int32_t prefabCode) { return static_cast<MapItemType>(prefabCode % 10); }

  int32_t PrefabCode = 0;

 private:
  MapItemType m_itemType;
};

class MapMaskCodeParserHelper {
 public:
  // The shared parser of types 1 to 10; any other type logs
  // "ItemType Error: {0}" to the engine log and gives none.
  static MapMaskCodeParser* GetMaskCodeParserByItemType(MapItemType itemType);
  // The parser of the code's type holding the code, or none.
  static MapMaskCodeParser* GetMaskCodeParser(int32_t prefabCode);
  static MapItemType GetItemType(int32_t prefabCode) { return MapMaskCodeParser::GetItemType(prefabCode); }
  // Empty for a code without an item type.
  static std::string GetPrefabName(int32_t prefabCode);

  // Drops the parsers, as a new process starts.
  static void Reset();

 private:
  static inline std::array<std::unique_ptr<MapMaskCodeParser>, 10> ms_parsers;
};

}  // namespace Lumora::GameFramework
