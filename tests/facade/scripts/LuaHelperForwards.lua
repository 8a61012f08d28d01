-- Component helpers, the event system's raycast and the UI follow and
-- zoom-scale forwards through the facade.
cases = {}

local function raises(text, f, ...)
  local ok, message = pcall(f, ...)
  assert(not ok, "expected an error: " .. text)
  assert(tostring(message):find(text, 1, true), "message '" .. tostring(message) .. "' lacks '" .. text .. "'")
end

function cases.Components()
  local added = LuaHelper.GetOrAddComponent(go, engine.UI.Image)
  assert(added ~= nil, "added")
  assert(LuaHelper.GetOrAddComponent(go, engine.UI.Image) == added, "found the second time")
  assert(LuaHelper.GetOrAddComponentByComp(group, engine.UI.Image) == added, "found through a component")
  assert(LuaHelper.GetOrAddComponentByComp(group, engine.CanvasGroup) == group)
  raises("cannot be added", LuaHelper.GetOrAddComponent, go, engine.UI.Graphic)
  raises("null", LuaHelper.GetOrAddComponent, nil, engine.UI.Image)
  LuaHelper.RemoveIfComponentExit(go, engine.UI.Text)  -- none: nothing
end

function cases.RemoveDeferred()
  LuaHelper.RemoveIfComponentExit(go, engine.CanvasGroup)
end

function cases.RemoveImmediate()
  LuaHelper.RemoveIfComponentExitImme(go, engine.UI.Image)
end

function cases.RaycastWithoutEventSystem()
  raises("event system", LuaHelper.EventSystem_RaycastAll, eventData)
end

function cases.RaycastAll()
  local hits = LuaHelper.EventSystem_RaycastAll(eventData)
  assert(#hits == 2, "two graphics under the pointer, got " .. #hits)
  assert(hits[1].gameObject.name == "Front" and hits[2].gameObject.name == "Back", "top-most first")
  assert(LuaHelper.EventSystem_RaycastAll(eventData) ~= hits, "a new list every call")
end

function cases.FollowOnce()
  local id = LuaHelper.AddUIFollow(rect, target, canvas, false, 0, 1, 0)
  assert(id == rectId, "the rectangle's instance id")
  assert(LuaHelper.RemoveUIFollow(id) == false, "placed once, not kept")
end

function cases.FollowKept()
  local id = LuaHelper.AddUIFollow(rect, target, canvas, true, 0, 1, 0)
  LuaHelper.SetUIFollowOffset(id, 0, 2, 0)
end

function cases.FollowRemoved()
  assert(LuaHelper.RemoveUIFollow(rectId) == true)
  assert(LuaHelper.RemoveUIFollow(rectId) == false)
end

function cases.ScaleWithoutManager()
  raises("no UIScaleManager", LuaHelper.AddUIScale, rect, 2, 2, 2, 0.5)
  raises("no UIScaleManager", LuaHelper.RemoveUIScale, 1)
  raises("no UIScaleManager", LuaHelper.SetUIScaleSize, 1, 1, 1, 1)
end

function cases.ScaleWithManager()
  local id = LuaHelper.AddUIScale(rect, 2, 2, 2, 0.5)
  assert(id == rectId)
  assert(math.abs(rect.localScale.x - 1) < 1e-6, "the ratio alone before the first frame")
  LuaHelper.SetUIScaleSize(id, 4, 4, 4)
  assert(LuaHelper.RemoveUIScale(id) == true)
  assert(LuaHelper.RemoveUIScale(id) == false)
end

function cases.SetUIScale()
  LuaHelper.SetUIScale(scaled, 0.25)
  LuaHelper.SetUIScale(plain, 0.25)  -- no UIScale: nothing
end

function cases.TerrainViewOffset()
  local got = LuaHelper.GetTerrainCameraViewOffset()
  assert(got == expected, "view offset " .. tostring(got))
end
