/*
 * Turns a template code into a prefab name: the units digit picks a shared parser, made on first
 * use, which stores the code and joins the type's stem to the variant digits.
 */
#include "worldmap/core/MapMaskCodeParser.h"

#include "engine/Log.h"
#include "engine/StringFormat.h"
#include "worldmap/core/MapDefine.h"

namespace Lumora::GameFramework {

std::string MapMaskCodeParser::PrefabName() const {
  std::string_view stem = MapDefine::ItemName(m_itemType);
  if (stem.empty()) stem = "unknown";
  return engine::StringFormat("{0}{1}", stem, PrefabVariant());
}

MapMaskCodeParser* MapMaskCodeParserHelper::GetMaskCodeParserByItemType(MapItemType itemType) {
  const auto type = static_cast<int32_t>(itemType);
  if (type < 1 || type > 10) {
    engine::Logger::Write(engine::LogType::Error, engine::StringFormat("ItemType Error: {0}", ToString(itemType)));
    return nullptr;
  }
  // Types start at 1 and slots at 0, so Mine (10) uses slot 9.
  auto& slot = ms_parsers[static_cast<size_t>(type - 1)];
  if (!slot) slot = std::make_unique<MapMaskCodeParser>(itemType);
  return slot.get();
}

MapMaskCodeParser* MapMaskCodeParserHelper::GetMaskCodeParser(int32_t prefabCode) {
  MapMaskCodeParser* parser = GetMaskCodeParserByItemType(GetItemType(prefabCode));
  if (parser) parser->PrefabCode = prefabCode;
  return parser;
}

// Code 1234564 has type 4 and variant 123456 - 12 × 10000 = 3456, appended to the Mountain stem.
// Code 30 has type 0, so it logs an error and yields an empty name.
std::string MapMaskCodeParserHelper::GetPrefabName(int32_t prefabCode) {
  const MapMaskCodeParser* parser = GetMaskCodeParser(prefabCode);
  return parser ? parser->PrefabName() : std::string();
}

void MapMaskCodeParserHelper::Reset() {
  for (auto& parser : ms_parsers) parser.reset();
}

}  // namespace Lumora::GameFramework
