-- The facade's quality and graphics-API forwards, driven from Lua.
cases = {}

function cases.Levels()
  assert(QualitySettingLevel.IntToEnum(0) == QualitySettingLevel.VERY_LOW)
  assert(QualitySettingLevel.IntToEnum(2) == QualitySettingLevel.MEDIUM)
  assert(QualitySettingLevel.IntToEnum(4) == QualitySettingLevel.VERY_HIGH)
  assert(tostring(QualitySettingLevel.IntToEnum(5)) == "CUSTOM")
  LuaHelper.CurrentQualitySettingLevel = QualitySettingLevel.HIGH
  assert(LuaHelper.CurrentQualitySettingLevel == QualitySettingLevel.HIGH)
  Record("quality " .. LuaHelper.QualityLevel)
  LuaHelper.TargetFrameRate = 45
  Record("fps " .. LuaHelper.TargetFrameRate)
  LuaHelper.CustomShaderLod = 123
  Record("lod " .. LuaHelper.CustomShaderLod)
  Record("device " .. LuaHelper.QualityDeviceLevel .. " " .. tostring(LuaHelper.DefaultQualitySettingLevel))
end

function cases.Vulkan()
  assert(LuaHelper.SupportVulkan == false)
  assert(LuaHelper.IsVulkanSwitchOn == true)
  LuaHelper.SwitchVulkan(false)
  assert(LuaHelper.IsVulkanSwitchOn == false)
  LuaHelper.CreateMarkFile()
  LuaHelper.ForceDeleteMarkFile()
end
