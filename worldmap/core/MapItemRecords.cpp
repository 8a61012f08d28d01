/*
 * Turns item records into one-line text, the key first and then the cell, with the offset or scale
 * last where the record has one.
 */
#include "worldmap/core/MapItemRecords.h"

#include "engine/StringFormat.h"

namespace Lumora::GameFramework {

std::string ToString(const MapItemInfo& item) {
  return engine::StringFormat("{0} {1},{2} {3},{4}", item.key, item.x, item.z, item.dx, item.dz);
}

std::string ToString(const MapSimpleItemInfo& item) {
  return engine::StringFormat("{0} {1},{2}", item.key, item.x, item.z);
}

std::string ToString(const MapAttachesItemInfo& item) {
  return engine::StringFormat("{0} {1},{2} {3}", item.key, item.x, item.z, item.scale);
}

}  // namespace Lumora::GameFramework
