-- The SDK's game side from Lua: the delegates' static events, the facade,
-- the device utilities and the local notifications' event.
cases = {}

local loginListener

function cases.Listen()
  loginListener = function(session)
    Record("login " .. session:GetTdid())
  end
  TandrelAccountDelegate.OnLoginSuccessEvent:AddListener(loginListener)
  local id = TandrelAccountDelegate.OnLoginSuccessEvent:AddListener(function(session)
    Record("second")
  end)
  TandrelAccountDelegate.OnLoginSuccessEvent:RemoveListener(id)
  assert(TandrelAccountDelegate.OnLoginSuccessEvent:GetListenerCount() == 1)
  SDKHelper.SDKLogin()
end

function cases.Unlisten()
  TandrelAccountDelegate.OnLoginSuccessEvent:RemoveListener(loginListener)
  assert(TandrelAccountDelegate.OnLoginSuccessEvent:GetListenerCount() == 0)
end

function cases.Facade()
  assert(SDKHelper.GetSDKLanguageEnum("arab") == qbgame.QbLanguage.Arabic)
  assert(SDKHelper.GetSDKLanguageEnum("ZH_CN") == qbgame.QbLanguage.English)
  assert(SDKHelper.CheckSelfIOSPermission() == 2)
  assert(SDKHelper.SupportsCustomAvatarUpload() == true)
  assert(SDKHelper.SetGradualRolloutTag(true) == false)
  local answer
  SDKHelper.OpenWjxSurvey("c", "q", function(text) answer = text end)
  assert(answer == "WJX_SDK_UNAVAILABLE", tostring(answer))
  assert(qbgame.QbThermalState.Severe ~= qbgame.QbThermalState.Unknown)
  local utils = qbgame.QbSdkUtils.Instance
  assert(utils:GetStringResource("") == "")
  utils.ThermalStatusChangedDelegate = utils.ThermalStatusChangedDelegate + function(state)
    Record("thermal " .. tostring(state == qbgame.QbThermalState.Severe))
  end
  SDKTraceDataHelper.TraceData_Launch("from lua")
  local event = SDKEvent.SDKStringEvent.New()
  event:AddListener(function(text) Record("event " .. text) end)
  event:Invoke("x")
end

function cases.Notification()
  LuaHelper.RegisterFunc(10, function(data) Record("notification '" .. data .. "'") end)
end
