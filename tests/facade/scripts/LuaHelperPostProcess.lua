-- Post-processing switches through the facade. The C++ side sets `post`
-- (a camera's PostProcessManager), `camera` (its camera component) and
-- `bare` (a component on an object without a manager).
cases = {}

function cases.SwitchByLongName()
  local e = LuaHelper.SetPostProcessState(camera, "TdBloom", false, false)
  Record(e.Title .. " " .. tostring(e.Enable))
  Record(tostring(LuaHelper.SetPostProcessState(camera, "Bloom", true, false)))
  Record(tostring(LuaHelper.SetPostProcessState(bare, "TdBloom", true, false)))
end

function cases.CheckedByThePreset()
  Record(tostring(LuaHelper.SetPostProcessState(camera, "TdFXAA3", false, true)))
  Record(tostring(LuaHelper.SetPostProcessState(camera, "TdFXAA3", false, false) ~= nil))
end

function cases.TheRunningHandle()
  Record(LuaHelper.SetPostProcessState("TdFinal", false).Title)
end

function cases.MissingEffectIsALuaError()
  local ok, err = pcall(LuaHelper.SetPostProcessState, camera, "TdSSSS", true, false)
  assert(not ok and tostring(err):find("no effect TdSSSS"), tostring(err))
end

function cases.NewForm()
  Record(tostring(LuaHelper.SetPostProcessStateNew(post, "TdBloom", true)))
  Record(tostring(LuaHelper.SetPostProcessStateNew(post, "FXAA3", true)))
  Record(LuaHelper.SetPostProcessStateNew(post, "Bloom", false).Title)
  Record(tostring(LuaHelper.SetPostProcessStateNew(nil, "Bloom", false)))
end

function cases.Hotmap(on)
  LuaHelper.SetPostProcessState(camera, "TdHotmap", on, false)
end

function cases.Other(on)
  LuaHelper.SetPostProcessState(camera, "TdBloom", on, false)
end

function cases.Scale(percent)
  LuaHelper.SetPostProcessResolutionScale(post, percent)
end

function cases.ScaleThroughAComponent(percent)
  LuaHelper.SetPostProcessResolutionScale(camera, percent)
  LuaHelper.SetPostProcessResolutionScale(bare, percent)
end

function cases.Size(w, h)
  LuaHelper.SetPostProcessResolution(post, w, h)
  LuaHelper.SetPostProcessResolution(nil, w, h)
end

function cases.Threshold()
  LuaHelper.SetPostProcessBloomThreshold(post, 0.75)
  LuaHelper.SetPostProcessBloomThreshold(nil, 0.75)
end

function cases.RunningScale()
  LuaHelper.SetPostProcessResolutionScale(50)
end

-- The effect contract's own members, on the bloom of the manager.
function cases.EffectMembers()
  local e = LuaHelper.SetPostProcessState(camera, "TdBloom", true, false)
  e.Weight = 3
  e.Display = true
  Record(e:GUIMessage() .. " " .. tostring(e.LastEnable) .. " " .. e.Weight .. " " .. tostring(e.Display))
  Record(table.concat(e.Propertys, ","))
  e:DoDisable()
  Record(tostring(e.Enable))
end
