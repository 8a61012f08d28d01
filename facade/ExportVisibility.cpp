// Exported types of visibility, instancing and mesh batching: hide reasons,
// visibility controllers, the march simple mode, instance objects and the
// batch marks.
#include <map>
#include <string>

#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"
#include "render/quality/InstancingObject.h"
#include "render/quality/MarchSimpleMode.h"
#include "render/quality/VisibleController.h"
#include "render/quality/VisibleControllerMgr.h"
#include "render/quality/VisibleObject.h"
#include "render/scene/BatchMark.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

void SetFlagVisible(VisibleObject& self, int flag, bool visible) { self.SetVisible(static_cast<uint8_t>(flag), visible); }
bool IsFlagVisible(VisibleObject& self, int flag) { return self.IsVisible(static_cast<uint8_t>(flag)); }
bool IsAllVisible(VisibleObject& self) { return self.IsVisible(); }
bool GetVisible(VisibleObject& self) { return self.Visible(); }
void PutVisible(VisibleObject& self, bool visible) { self.SetVisible(visible); }
void SetControllerVisible(VisibleController& self, bool visible) { self.SetVisible(visible); }
// Boxes cross as tables {center = {x, y, z}, extents = {x, y, z}}.
std::map<std::string, engine::Vector3> BoxTable(const engine::Bounds& box) {
  return {{"center", box.center}, {"extents", box.extents}};
}
std::map<std::string, engine::Vector3> GetWorldBounds(VisibleController& self) { return BoxTable(self.GetWorldBounds()); }
std::map<std::string, engine::Vector3> GetLocalBounds(VisibleController& self) { return BoxTable(self.localBounds); }
void PutLocalBounds(VisibleController& self, std::map<std::string, engine::Vector3> box) {
  if (auto it = box.find("center"); it != box.end()) self.localBounds.center = it->second;
  if (auto it = box.find("extents"); it != box.end()) self.localBounds.extents = it->second;
}
bool GetCheckInstancing(BatchMark& self) { return self.m_isCheckGPUInstancing; }
void PutCheckInstancing(BatchMark& self, bool value) { self.m_isCheckGPUInstancing = value; }

}  // namespace

void ExportVisibility(BinderTable& b) {
  b.Class<VisibleObject>("Lumora.GameFramework.VisibleObject", [](auto& c) {
    using V = VisibleObject;
    c.template Method<&V::ResetVisible>("ResetVisible")
        .template SelfMethod<&SetFlagVisible>("SetVisible")
        .template SelfMethod<&IsAllVisible>("IsVisible")
        .template SelfMethod<&IsFlagVisible>("IsFlagVisible")
        .template Property<&GetVisible, &PutVisible>("Visible");
  });
  b.Class<VisibleController>("Lumora.GameFramework.VisibleController", [](auto& c) {
    using V = VisibleController;
    c.template Field<&V::Targets>("Targets")
        .template Method<&V::AddTarget>("AddTarget")
        .template Method<&V::RemoveTarget>("RemoveTarget")
        .template Method<&V::ClearTargets>("ClearTargets")
        .template SelfMethod<&SetControllerVisible>("SetVisible")
        .template Getter<&V::isVisible>("isVisible")
        .template Property<&GetLocalBounds, &PutLocalBounds>("localBounds")
        .template SelfMethod<&GetWorldBounds>("GetWorldBounds");
  });
  b.Class<VisibleControllerMgr>("Lumora.GameFramework.VisibleControllerMgr", [](auto& c) {
    using M = VisibleControllerMgr;
    c.template StaticGetter<&M::Instance>("Instance")
        .template Method<&M::Add>("Add")
        .template Method<&M::Remove>("Remove")
        .template Method<&M::GetVisibleControllerCount>("GetVisibleControllerCount");
  });
  b.Class<MarchSimpleMode>("Lumora.GameFramework.MarchSimpleMode", [](auto& c) {
    using M = MarchSimpleMode;
    c.template StaticProperty<&M::Enable, &M::SetEnable>("Enable")
        .template Method<&M::TryReCollect>("TryReCollect")
        .template Field<&M::items>("items");
  });
  b.Class<InstancingObject>("Lumora.GameFramework.InstancingObject", [](auto& c) {
    using I = InstancingObject;
    c.template Constructor<>()
        .template Field<&I::position>("position")
        .template Field<&I::rotation>("rotation")
        .template Field<&I::scale>("scale")
        .template Method<&I::UpdateData>("UpdateData");
  });
  b.Class<BatchMark>("BatchMark", [](auto& c) {
    using M = BatchMark;
    c.template Method<&M::SetGroupId>("SetGroupId")
        .template Method<&M::ClearGroupId>("ClearGroupId")
        .template Method<&M::ReplaceMaterial>("ReplaceMaterial")
        .template Method<&M::ReductionMaterial>("ReductionMaterial")
        .template Property<&GetCheckInstancing, &PutCheckInstancing>("m_isCheckGPUInstancing");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
