-- Hot keys, the gesture package's switches and the on-screen keyboard
-- through the facade. CAMERA is a camera the C++ side made.
cases = {}

function cases.HotKeysWithoutAManager()
  LuaHelper.AddHotKey("save", {306, 115}, function() Record("fired") end, true)
  LuaHelper.RemoveHotKey("save")
  Record(LuaHelper.GetHotKeyTable())
end

function cases.AddHotKeys()
  -- A script's Ctrl+S, and a hold chord of a number the engine has no name for.
  LuaHelper.AddHotKey("save", {306, 115}, function() Record("save") end, true)
  LuaHelper.AddHotKey("hold", {306, 9999}, function() Record("hold") end, false)
  Record(LuaHelper.GetHotKeyTable())
end

function cases.RemoveHotKeys()
  LuaHelper.RemoveHotKey("hold")
  LuaHelper.RemoveHotKey("missing")
  Record(LuaHelper.GetHotKeyTable())
  LuaHelper.RemoveHotKey("save")
end

function cases.HotKeyTable()
  Record(LuaHelper.GetHotKeyTable())
end

function cases.SwitchOn()
  LuaHelper.TouchGestureSwitch(true)
end

function cases.SwitchOff()
  LuaHelper.TouchGestureSwitch(false)
end

function cases.SwitchesWithoutADriver()
  LuaHelper.EnableTouchGesturePinch(false)
  LuaHelper.AddTouchGestureCamera(CAMERA)
  LuaHelper.RemoveTouchGestureCamera(CAMERA)
  LuaHelper.SetEnable2DCollider(true)
  LuaHelper.Set3DPickableLayer(256)
  LuaHelper.Set2DPickableLayer(5)
end

function cases.Switches()
  LuaHelper.EnableTouchGesturePinch(false)
  LuaHelper.AddTouchGestureCamera(CAMERA)
  LuaHelper.AddTouchGestureCamera(CAMERA)
  LuaHelper.SetEnable2DCollider(true)
  LuaHelper.Set3DPickableLayer(256)
  LuaHelper.Set2DPickableLayer(5)
end

function cases.RemoveCamera()
  LuaHelper.RemoveTouchGestureCamera(CAMERA)
  LuaHelper.RemoveTouchGestureCamera(CAMERA)
end

function cases.KeyboardVisible()
  Record(tostring(LuaHelper.TouchScreenKeyBoard_visible))
end

function cases.KeyboardVisibleIsReadOnly()
  local ok = pcall(function() LuaHelper.TouchScreenKeyBoard_visible = true end)
  assert(not ok, "TouchScreenKeyBoard_visible is read-only")
end
