// The garden's exported type: the map controller, the scripts' facade of the
// garden's trees, cells, placement and fog. Out-parameters come back as
// extra results.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Texture2D.h"
#include "facade/Exports.h"
#include "facade/ObjectMembers.h"
#include "fx/avatar/AnimatorProxy.h"
#include "garden/GardenMapController.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

// Binds the map controller for scripts in one chained expression on the class builder. Members
// whose C++ signature already fits are bound by address, while a lambda pins one particular call
// or turns references into results. The quoted strings are the names scripts look up, so they form
// a contract and must stay as spelled even if the C++ member is renamed.
void ExportGarden(BinderTable& b) {
  // The builder arrives as a generic auto parameter, which makes its type dependent. Each chained
  // call therefore needs the word template before its angle brackets, or the compiler reads them
  // as comparisons.
  b.Class<GardenMapController>("Lumora.GameFramework.GardenMapController", [](auto& c) {
    using C = GardenMapController;
    using Words = std::vector<uint32_t>;
    BindComponentMembers(c);
    // The lambda reads Instance when it is called, not while the class is being registered.
    // FillFullTree is entered twice below under one name, once without arguments and once with a
    // list of 32-bit words.
    c.template StaticGetter<[] { return C::Instance; }>("Instance")
        .template Method<[](C& o) { o.FillFullTree(); }>("FillFullTree")
        .template Method<[](C& o, const Words& treeData) { o.FillFullTree(treeData); }>("FillFullTree")
        .template Method<[](C& o, const Words& words) { o.FillTrees(words); }>("FillTrees")
        .template Method<&C::ResetGardenData>("ResetGardenData")
        .template Method<&C::SetAllClear>("SetAllClear")
        .template Method<&C::GetTreeTotal>("GetTreeTotal")
        .template Method<&C::GetTreeCount>("GetTreeCount")
        .template Method<&C::HasTree>("HasTree")
        .template Method<&C::IsTree>("IsTree")
        .template Method<[](const C& o) { return o.IsSceneHaveTree(); }>("IsSceneHaveTree")
        .template Method<&C::IsSceneHaveTreeByLock>("IsSceneHaveTreeByLock")
        .template Method<[](const C& o) { return o.GetUnSurroundTrees(); }>("GetUnSurroundTrees")
        .template Method<&C::ResetTreeSurround>("ResetTreeSurround")
        .template Method<&C::CellSurroundTree>("CellSurroundTree")
        .template Method<&C::IsLockTree>("IsLockTree")
        .template Method<&C::LockTree>("LockTree")
        .template Method<[](const C& o, int32_t x, int32_t z, int32_t& ox, int32_t& oz) {
          // Forwarding with return keeps any result of the controller's own beside the two
          // coordinates written to ox and oz.
          return o.GetClosestTree(x, z, ox, oz);
        }>("GetClosestTree")
        .template Method<&C::GetTreeLevel>("GetTreeLevel")
        .template Method<[](const C& o, int32_t x, int32_t z, float& ox, float& oz) {
          // The inputs are integers but the outputs are float references, so the script receives
          // fractional positions here.
          return o.GetTreePosition(x, z, ox, oz);
        }>("GetTreePosition")
        .template Method<[](const C& o, int32_t x, int32_t z, float& dx, float& dz) {
          return o.GetTreeRandomOffsetPosition(x, z, dx, dz);
        }>("GetTreeRandomOffsetPosition")
        .template Method<&C::SetTreeState>("SetTreeState")
        .template Method<[](C& o, int32_t x, int32_t z, bool shake, AnimatorProxy* proxy) {
          o.SetTreeShake(x, z, shake, proxy);
        }>("SetTreeShake")
        .template Method<&C::SetTreeFall>("SetTreeFall")
        .template Method<&C::RefreshNoneFogTreeLoad>("RefreshNoneFogTreeLoad")
        .template Method<&C::HasFog>("HasFog")
        .template Method<&C::ClearAreaFog>("ClearAreaFog")
        .template Method<&C::ShowOrHideAreaFag>("ShowOrHideAreaFag")
        .template Method<&C::GetMask>("GetMask")
        .template Method<&C::GetItemType>("GetItemType")
        .template Method<&C::SetItem>("SetItem")
        .template Method<&C::IsCanPut>("IsCanPut")
        .template Method<[](const C& o, int32_t x, int32_t z, int32_t w, int32_t h, int32_t& ox, int32_t& oz) {
          // Nothing is returned, so ox and oz are all the script gets back.
          o.GetFilterGird(x, z, w, h, ox, oz);
        }>("GetFilterGird")
        .template Method<[](const C& o) { return o.GetMaskTexture(); }>("GetMaskTexture")
        .template Method<&C::SetVisibleMask>("SetVisibleMask")
        .template Method<[](C& o, std::optional<std::vector<int32_t>> ignoreGird, bool isShow, int32_t maskType) {
          // When the optional holds no list, an empty vector takes its place, so the controller is
          // handed a real list either way. For example, no list with true and 2 becomes a call
          // with {}, true and 2.
          o.MoveItemSetGirdShow(ignoreGird ? *ignoreGird : std::vector<int32_t>{}, isShow, maskType);
        }>("MoveItemSetGirdShow")
        .template Getter<[](const C& o) { return o.m_changeUnSurroundTrees; }>("m_changeUnSurroundTrees");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
