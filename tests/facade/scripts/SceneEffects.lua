-- The material modifier, the render marks, the render settings, the hot-map
-- effect and the snow facade as the scripts see them. The C++ side sets
-- `modifier` (a MaterialPropertyModifier with a 0.5 s fade in group 0),
-- `mark` (a RenderMark), `settings` (a RenderSettingsController flagging the
-- fog) and `hotmap` (a TdHotmap effect); `ground` (an ice ground) for the snow.
cases = {}

function cases.ModifierCompletion()
  modifier:ApplyBgGroupIndex(0, {tag = "backdrop"}, function(owner) Record("faded " .. owner.tag) end)
end

function cases.GreyAndBack()
  mark:SetGray(true)
  mark:SetGray(false)
end

function cases.FogAndBack()
  settings:ApplyRenderSettings(true)
  Record(tostring(settings.isStartApply))
  settings:RestoreRenderSettings()
end

function cases.HotmapFields()
  hotmap.m_lerp = 0.25
  Record(string.format("%.2f", hotmap.m_brightness))
end

function cases.SnowFacade()
  Record(tostring(LuaHelper.SetInteractiveSnowScale(2)))
  Record(tostring(LuaHelper.InteractiveSnowInit("\5\15", ground, nil)))
end
