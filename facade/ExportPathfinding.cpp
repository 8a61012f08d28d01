// The garden's path finding types: the path manager (a plain object the
// scripts make with CreateInstance), the walking agent with its delegates,
// and the two debug views. Enumerations travel as their integer values.
#include <memory>
#include <string>
#include <vector>

#include "facade/Exports.h"
#include "facade/ObjectMembers.h"
#include "garden/GardenMapController.h"
#include "garden/pathfinding/AreaMask.h"
#include "garden/pathfinding/PathAgent.h"
#include "garden/pathfinding/PathManager.h"
#include "garden/pathfinding/PathMask.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

void ExportPathfinding(BinderTable& b) {
  b.Class<PathManager>("PathManager", [](auto& c) {
    using M = PathManager;
    c.template Method<[] { return PathManager::CreateInstance(); }>("CreateInstance")
        .template Method<[](M& m, GardenMapController* ctrl, int x, int z, int w, int h, int scale) {
          m.Init(ctrl, x, z, w, h, scale);
        }>("Init")
        .template Method<[](M& m, int x, int z, int w, int h, int scale) { m.Init(x, z, w, h, scale); }>("Init")
        .template Method<[](M& m, int x, int z, int w, int h, bool isSpace) { m.SetItem(x, z, w, h, isSpace); }>(
            "SetItem")
        .template Method<[](M& m, float x, float z, bool isEmpty) { m.SetItem(x, z, isEmpty); }>("SetItem")
        .template Method<&M::SetItems>("SetItems")
        .template Method<&M::ClearItems>("ClearItems")
        .template Method<&M::SetOneItem>("SetOneItem")
        .template Method<&M::SetGap>("SetGap")
        .template Method<&M::UpdateMask>("UpdateMask")
        .template Method<&M::ShowMask>("ShowMask")
        .template Method<&M::HideMask>("HideMask")
        .template Method<&M::CanMove>("CanMove")
        .template Method<&M::IsOverBorder>("IsOverBorder")
        .template Method<&M::EnableThread>("EnableThread")
        // The manager takes any IPathAgent; the scripts hand it PathAgents.
        .template Method<[](M& m, PathAgent* agent) { m.AddAgent(agent); }>("AddAgent")
        .template Method<[](M& m, PathAgent* agent) { m.RemoveAgent(agent); }>("RemoveAgent")
        .template Method<&M::ResetPath>("ResetPath")
        .template Method<&M::IsArrivePoint>("IsArrivePoint")
        .template Method<&M::ExistTree>("ExistTree")
        .template Method<[](M& m, float x, float z, PathAgent* agent) { m.FindNearTree(x, z, agent); }>("FindNearTree")
        .template Method<[](M& m, float x, float z, PathAgent* agent, const std::vector<float>& points) {
          m.FindNearPoints(x, z, agent, points);
        }>("FindNearPoints")
        .template Method<[](M& m, float x, float z, PathAgent* agent, int sid) {
          return m.DoFindNearTree(x, z, agent, sid);
        }>("DoFindNearTree")
        .template Method<[](M& m, float x, float z, PathAgent* agent, int sid, const std::vector<float>& points) {
          return m.DoFindNearPoints(x, z, agent, sid, points);
        }>("DoFindNearPoints")
        .template Getter<&M::Row>("Row")
        .template Getter<&M::Column>("Column")
        .template Getter<[](const M& m) { return m.mRow; }>("mRow")
        .template Getter<[](const M& m) { return m.mCol; }>("mCol")
        .template Field<&M::ShowLog>("ShowLog");
  });
  b.Class<PathAgent>("PathAgent", [](auto& c) {
    using A = PathAgent;
    BindComponentMembers(c);
    c.template Getter<[](const A& a) { return a.agentID; }>("agentID")
        .template Property<[](const A& a) { return static_cast<int>(a.method); },
                           [](A& a, int m) {
                             a.method = m == 1 ? PathMethod::Simple : (m == 2 ? PathMethod::Bstar : PathMethod::Astar);
                           }>("method")
        .template Field<&A::Speed>("Speed")
        .template Field<&A::mRotate>("mRotate")
        .template Field<&A::isFix>("isFix")
        .template Field<&A::isPierce>("isPierce")
        .template Field<&A::isGap>("isGap")
        .template Field<&A::IsSearch>("IsSearch")
        .template Field<&A::IsPathing>("IsPathing")
        .template Property<&A::SearchID, &A::SetSearchID>("SearchID")
        .template Field<&A::onResultPath>("onResultPath")
        .template Field<&A::onStartPath>("onStartPath")
        .template Field<&A::onStopPath>("onStopPath")
        .template Field<&A::onFinishPath>("onFinishPath")
        .template Field<&A::onFinishFindTree>("onFinishFindTree")
        .template Field<&A::onFinishFindPoints>("onFinishFindPoints")
        .template Field<&A::StopDistance>("StopDistance")
        .template Getter<&A::RemainDistance>("RemainDistance")
        .template Getter<&A::PathDis>("PathDis")
        .template Getter<&A::PathLen>("PathLen")
        .template Getter<[](const A& a) { return a.paths; }>("paths")
        .template Method<&A::Init>("Init")
        .template Method<&A::SetPathManager>("SetPathManager")
        .template Method<&A::SetMapController>("SetMapController")
        .template Method<&A::SetPosition>("SetPosition")
        .template Method<&A::SetDest>("SetDest")
        .template Method<&A::Stop>("Stop")
        .template Method<&A::ResetPath>("ResetPath")
        .template Method<&A::FindNearTree>("FindNearTree")
        .template Method<&A::FindNearPoints>("FindNearPoints")
        .template Method<&A::IsArrivedTree>("IsArrivedTree")
        .template Method<&A::AddEmptyGrid>("AddEmptyGrid")
        .template Method<&A::ClearEmptyGrid>("ClearEmptyGrid")
        .template Method<&A::ShowPath>("ShowPath")
        .template Method<&A::UpdateLogic>("UpdateLogic");
  });
  b.Class<PathMask>("PathMask", [](auto& c) {
    using P = PathMask;
    BindComponentMembers(c);
    c.template Field<&P::TargetRenderer>("TargetRenderer")
        .template Field<&P::mRow>("mRow")
        .template Field<&P::mCol>("mCol")
        .template Field<&P::mScale>("mScale")
        .template Field<&P::color_walk>("color_walk")
        .template Field<&P::color_nowalk>("color_nowalk")
        .template Field<&P::color_space>("color_space")
        .template Field<&P::color_gap>("color_gap")
        .template Method<&P::Init>("Init")
        .template Method<&P::SetItem>("SetItem")
        .template Method<&P::FillMask>("FillMask")
        .template Method<&P::SetVisible>("SetVisible");
  });
  b.Class<AreaMask>("AreaMask", [](auto& c) {
    using A = AreaMask;
    BindComponentMembers(c);
    c.template Method<&A::InitAreas>("InitAreas")
        .template Method<[](A& a, int row, int col, int value, const std::string& text) {
          a.SetArea(row, col, value, text);
        }>("SetArea")
        .template Method<&A::ClearDatas>("ClearDatas")
        .template Method<&A::RefreshAreas>("RefreshAreas")
        .template Method<&A::SetTrees>("SetTrees")
        .template Method<&A::SetActive>("SetActive")
        .template Getter<[](const A& a) { return a.mRow; }>("mRow")
        .template Getter<[](const A& a) { return a.mCol; }>("mCol")
        .template Getter<[](const A& a) { return a.mScale; }>("mScale");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
