// The world map's territory and fog markers that the scripts drive: the
// dragged building, the stronghold square and the army's fog clearing.
#include <cstdint>

#include "facade/Exports.h"
#include "facade/ObjectMembers.h"
#include "luabind/ClassBuilder.h"
#include "worldmap/fog/WorldFogArmy.h"
#include "worldmap/territory/TerritoryBuilding.h"
#include "worldmap/territory/TerritoryStronghold.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

// Each Class call hands a builder to its lambda, which first adds the members from
// BindComponentMembers and then the type's own.
void ExportTerritory(BinderTable& b) {
  b.Class<TerritoryBuilding>("Lumora.GameFramework.TerritoryBuilding", [](auto& c) {
    using T = TerritoryBuilding;
    BindComponentMembers(c);
    c.template Field<&T::IsValid>("IsValid")
        .template Field<&T::InDrag>("InDrag")
        .template Field<&T::IsPositionValid>("IsPositionValid")
        .template Method<[](T& o, int32_t buildingType, bool showPlaceable) {
          // The script's number is narrowed to eight bits, so only 0 to 255 arrive unchanged: 256
          // would reach Init as 0 and 257 as 1.
          o.Init(static_cast<uint8_t>(buildingType), showPlaceable);
        }>("Init");
  });
  b.Class<TerritoryStronghold>("Lumora.GameFramework.TerritoryStronghold", [](auto& c) {
    using T = TerritoryStronghold;
    BindComponentMembers(c);
    // DefaultState crosses as a plain number in both directions. The cast keeps whatever value it
    // is given, so scripts must send one that TerritoryState defines.
    c.template Method<&T::Init>("Init")
        .template Property<[](const T& o) { return static_cast<int32_t>(o.DefaultState); },
                           [](T& o, int32_t state) { o.DefaultState = static_cast<TerritoryState>(state); }>(
            "DefaultState");
  });
  b.Class<WorldFogArmy>("Lumora.GameFramework.WorldFogArmy", [](auto& c) {
    using T = WorldFogArmy;
    BindComponentMembers(c);
    // Width is bound as a getter and setter pair, so a script's assignment runs SetWidth instead
    // of writing a field directly.
    c.template Property<[](const T& o) { return o.Width(); }, [](T& o, float w) { o.SetWidth(w); }>("Width");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
