-- Visibility, simple mode, instances and batch marks as the scripts see them.
-- The C++ side sets `visible` (a VisibleObject), `controller` (a
-- VisibleController), `target` (a scene object) and `mark` (a BatchMark).
cases = {}

function cases.HideReasons()
  visible:SetVisible(4, false)
  Record(tostring(visible:IsVisible()) .. " " .. tostring(visible:IsFlagVisible(1)))
  visible.Visible = false
  visible:SetVisible(4, true)
  Record(tostring(visible.Visible) .. " " .. tostring(visible:IsVisible()))
  visible:ResetVisible()
  Record(tostring(visible:IsVisible()))
end

function cases.Controllers()
  controller:AddTarget(target)
  controller:SetVisible(false)
  Record(tostring(controller.isVisible))
  controller.localBounds = {center = {x = 0, y = 0, z = 0}, extents = {x = 1, y = 2, z = 3}}
  local box = controller:GetWorldBounds()
  Record(string.format("%g %g", box.center.x, box.extents.z))
  controller:RemoveTarget(target)
  local mgr = Lumora.GameFramework.VisibleControllerMgr.Instance
  mgr:Add(controller)
  Record(tostring(mgr:GetVisibleControllerCount()))
end

function cases.SimpleMode()
  LuaHelper.SetMarchSimpleMode(true)
  Record(tostring(Lumora.GameFramework.MarchSimpleMode.Enable))
  LuaHelper.SetMarchSimpleMode(false)
  Record(tostring(Lumora.GameFramework.MarchSimpleMode.Enable))
end

function cases.Instances()
  local o = Lumora.GameFramework.InstancingObject.New()
  o.position = {x = 1, y = 2, z = 3}
  o:UpdateData()
  Record(string.format("%g %g", o.position.y, o.scale.x))
end

function cases.Marks()
  mark.m_isCheckGPUInstancing = true
  Record(tostring(mark.m_isCheckGPUInstancing))
  mark:SetGroupId(3)
  mark:ClearGroupId()
  mark:ReplaceMaterial(nil, false)
  mark:ReductionMaterial(false)
end
