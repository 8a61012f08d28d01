// The garden's water pieces and tiling rules, the city scene's facade, the
// expert-city wall tools and the mini-games' data and debug views. Tile
// rules are not exported: the scripts get them as opaque values from
// ForeachTile and GetTile and hand them back to SetTile.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/SpriteRenderer.h"
#include "facade/Exports.h"
#include "facade/ObjectMembers.h"
#include "garden/GardenBuildingWater.h"
#include "garden/TileConfig.h"
#include "garden/scenes/CityMapController.h"
#include "garden/scenes/ExpertCityWallAnimMark.h"
#include "garden/scenes/ExpertCityWallAnimTransformSetter.h"
#include "garden/scenes/KnifeHitLevelConfig.h"
#include "garden/scenes/SnowCleanDebugger.h"
#include "garden/scenes/SnowCleanSector.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

// Registers one delegate and nine classes, each independent of the others apart from the types
// they share. Most classes first take the shared component members; TileConfig and
// KnifeHitLevelConfig take the shared object members instead, and KnifeHitRotationTrack takes
// neither.
void ExportGardenScenes(BinderTable& b) {
  // The rule travels as a shared_ptr, so whoever keeps a copy after the callback returns also
  // keeps the rule alive for a later SetTile.
  b.Delegate<void(int32_t, int32_t, std::shared_ptr<TileRule>)>("System.Action_int_int_TileRule");
  b.Class<TileConfig>("TileConfig", [](auto& c) {
    using C = TileConfig;
    BindObjectMembers(c);
    // mRow and mCol are bound as getters, so scripts can read the dimensions but not assign them,
    // whereas the four fields above them accept writes. SetGrids takes its nested list by value
    // and moves it on, which avoids a second copy of the rows; a two by two grid is two inner
    // lists of two booleans each.
    c.template Field<&C::DefaultTile>("DefaultTile")
        .template Field<&C::DefaultMask>("DefaultMask")
        .template Field<&C::Rules>("Rules")
        .template Field<&C::EnableMask>("EnableMask")
        .template Getter<&C::mRow>("mRow")
        .template Getter<&C::mCol>("mCol")
        .template Method<[](C& o, std::vector<std::vector<bool>> grids) { o.SetGrids(std::move(grids)); }>("SetGrids")
        .template Method<&C::CaclTileValue>("CaclTileValue")
        .template Method<&C::GetTile>("GetTile")
        .template Method<&C::GetTileLayout>("GetTileLayout")
        .template Method<&C::AddLog>("AddLog")
        .template Method<[](C& o, C::TileVisitor func) { o.ForeachTile(func); }>("ForeachTile")
        .template Method<[](C& o, int32_t value, engine::SpriteRenderer* renderer) { o.SetTile(value, renderer); }>(
            "SetTile")
        .template Method<[](C& o, int32_t value, engine::SpriteRenderer* renderer, GardenBuildingWater* water) {
          // SetTile has three entries under one name. The extra water argument sets this one apart
          // from the entry before it, and the last one differs by taking a rule where these two
          // take a number.
          o.SetTile(value, renderer, water);
        }>("SetTile")
        .template Method<[](C& o, std::shared_ptr<TileRule> rule, engine::SpriteRenderer* renderer) {
          // The shared_ptr parameter holds the rule for the length of the call while SetTile works
          // on the raw pointer. An empty shared_ptr reaches SetTile as null.
          o.SetTile(rule.get(), renderer);
        }>("SetTile")
        .template Method<[](const C& o, engine::Sprite* sprite) { return o.ContainSprite(sprite); }>("ContainSprite")
        .template Method<&C::AddRule>("AddRule")
        .template Method<&C::GetIcon>("GetIcon");
  });
  // This is the type that the three-argument SetTile of TileConfig expects, so a script can take a
  // water piece from here and hand it over there.
  b.Class<GardenBuildingWater>("Lumora.GameFramework.GardenBuildingWater", [](auto& c) {
    using W = GardenBuildingWater;
    BindComponentMembers(c);
    // MaskName is bound as a data member, so assigning it from a script stores the text without
    // going through SetMaskName.
    c.template Field<&W::render>("render")
        .template Field<&W::config>("config")
        .template Field<&W::DefaultMaskName>("DefaultMaskName")
        .template Field<&W::MaskName>("MaskName")
        .template Method<&W::Init>("Init")
        .template Method<&W::SetMaskName>("SetMaskName")
        .template Method<&W::SetColor>("SetColor");
  });
  b.Class<CityMapController>("Lumora.GameFramework.CityMapController", [](auto& c) {
    using M = CityMapController;
    BindComponentMembers(c);
    // FogPath is plain data on the controller, so assigning it does not itself call InitFog or any
    // other fog method.
    c.template Field<&M::FogPath>("FogPath")
        .template Method<&M::InitFog>("InitFog")
        .template Method<&M::SetFogDissolve>("SetFogDissolve")
        .template Method<&M::SetFogBlink>("SetFogBlink");
  });
  b.Class<ExpertCityWallAnimMark>("ExpertCityWallAnimMark", [](auto& c) {
    using K = ExpertCityWallAnimMark;
    BindComponentMembers(c);
    // The mark type crosses as a number because its enum is not registered here. The Type property
    // casts both ways, so writing 1 stores the enum value 1 and reading gives 1 back. The cast
    // does not compare the number with the enumerators, so callers must pass one that exists.
    // GetMarkType applies the same cast to the method's result.
    c.template Field<&K::FallIndex>("FallIndex")
        .template Field<&K::IsSpecialFallDelay>("IsSpecialFallDelay")
        .template Field<&K::SpecialFallDelay>("SpecialFallDelay")
        .template Field<&K::WallSmokeEffectUnit>("WallSmokeEffectUnit")
        .template Property<[](const K& k) { return static_cast<int32_t>(k.Type); },
                           [](K& k, int32_t t) { k.Type = static_cast<ExpertCityWallAnimMarkType>(t); }>("Type")
        .template Field<&K::VerticalEffectUnit>("VerticalEffectUnit")
        .template Field<&K::OccupyGridCount>("OccupyGridCount")
        .template Method<[](const K& k) { return static_cast<int32_t>(k.GetMarkType()); }>("GetMarkType");
  });
  b.Class<ExpertCityWallAnimTransformSetter>("ExpertCityWallAnimTransformSetter", [](auto& c) {
    using S = ExpertCityWallAnimTransformSetter;
    BindComponentMembers(c);
    // The interval and the two effect templates are data stored on the setter, so they keep their
    // values between calls until something writes them again.
    c.template Field<&S::intervalTime>("intervalTime")
        .template Field<&S::SmokeTemplate>("SmokeTemplate")
        .template Field<&S::VerticalEffectTemplate>("VerticalEffectTemplate")
        .template Method<&S::SetAnimInitPosScale>("SetAnimInitPosScale")
        .template Method<&S::SetOriginalPosScale>("SetOriginalPosScale")
        .template Method<&S::Play>("Play");
  });
  b.Class<KnifeHitRotationTrack>("KnifeHitRotationTrack", [](auto& c) {
    using T = KnifeHitRotationTrack;
    // A bare record: these three fields are its whole script surface, with no methods and no
    // shared members.
    c.template Field<&T::time>("time").template Field<&T::z>("z").template Field<&T::curve>("curve");
  });
  b.Class<KnifeHitLevelConfig>("KnifeHitLevelConfig", [](auto& c) {
    using L = KnifeHitLevelConfig;
    BindObjectMembers(c);
    c.template Field<&L::RotationList>("RotationList")
        .template Field<&L::KnifeAngles>("KnifeAngles")
        .template Field<&L::BallType>("BallType");
  });
  b.Class<SnowCleanDebugger>("Lumora.GameFramework.SnowCleanDebugger", [](auto& c) {
    using D = SnowCleanDebugger;
    BindComponentMembers(c);
    // Apart from the shared component members, scripts reach this type through calls alone, since
    // none of its data is bound.
    c.template Method<&D::InitSnowLayer>("InitSnowLayer")
        .template Method<&D::SetSnowState>("SetSnowState")
        .template Method<&D::UpdatePhysicsNormals>("UpdatePhysicsNormals")
        .template Method<&D::UpdatePlayerRoundCollider>("UpdatePlayerRoundCollider")
        .template Method<&D::UpdateNavigatePath>("UpdateNavigatePath");
  });
  b.Class<SnowCleanSector>("Lumora.GameFramework.SnowCleanSector", [](auto& c) {
    using S = SnowCleanSector;
    BindComponentMembers(c);
    // Assigning renderers replaces the stored value directly and does not call SetAngle.
    c.template Field<&S::renderers>("renderers").template Method<&S::SetAngle>("SetAngle");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
