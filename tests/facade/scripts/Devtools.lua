-- The developer tools as the scripts see them: Lua value records, the
-- state-machine debugger's facade entries and the behaviour-tree hooks.
-- WATCHED and OTHER are scene objects of the C++ side.
cases = {}

function cases.ValueRecord()
  local info = LuaValueInfo.New()
  assert(info.name == "" and info.valueType == "" and info.valueStr == "" and info.isValue == false)
  info.name = "gold"
  info.valueType = "number"
  info.valueStr = "1200"
  info.isValue = true
  Record(info.name .. "|" .. info.valueType .. "|" .. info.valueStr .. "|" .. tostring(info.isValue))
end

function cases.StateMachineLog()
  assert(LuaHelper.EnableFsmDebug() == false)
  LuaHelper.AddDebugTarget(WATCHED)
  LuaHelper.AddDebugTarget(WATCHED)
  LuaHelper.AddDebugLog("enter Idle", WATCHED)
  LuaHelper.AddDebugLog("dropped", OTHER)
  LuaHelper.AddDebugLog("enter Walk", WATCHED)
end

function cases.StopWatching()
  LuaHelper.RemoveDebugTarget(WATCHED)
end

function cases.TreeHooks()
  BTreeDebugForLua.SetBTreeNodeOnTick("ai/guard.json", {1, 2, 3}, "running")
  BTreeHelper.UpdateBtreeList()
  BTreeHelper.UpdateBtreeData()
end

function cases.ProfilerEntry()
  local ProfilerSample = Lumora.GameFramework.ProfilerSample
  assert(ProfilerSample.IsEnable == false)
  Record(tostring(ProfilerSample.GetID("battle")) .. "|" .. tostring(ProfilerSample.GetID("battle")))
  ProfilerSample.BeginSample("battle", 1)
  ProfilerSample.EndSample()
  ProfilerSample.PushSample("ui")
  ProfilerSample.PopSample()
  ProfilerSample.AddMarker("load", {})
  ProfilerSample.Tag("x")
  ProfilerSample.LogValue("fps", 30.5)
end
