-- Scene objects and UI geometry through the facade. The C++ side sets the
-- objects as globals and reads back the globals the cases leave.
cases = {}

local function Vector3(x, y, z) return {x = x, y = y, z = z} end

function cases.ChildFinds()
  direct = LuaHelper.FindChildFromName(root, "Target")
  below = LuaHelper.FindChildFromName(root, "Leaf")
  first = LuaHelper.FindChildByName(root, "Target")
  itself = LuaHelper.FindChildByName(root, "Root")
  all = LuaHelper.FindAllChildByName(root, "Target")
  fromTarget = LuaHelper.FindAllChildByName(direct, "Target")
  none = LuaHelper.FindAllChildByName(root, "Nothing")
  assert(below == nil, "FindChildFromName looks one level only")
  assert(#none == 0, "no match gives an empty array")
  local ok, message = pcall(LuaHelper.FindChildByName, nil, "Target")
  assert(not ok and tostring(message):find("parent", 1, true), "a nil parent is a Lua error naming it")
end

function cases.Polygons()
  local square = {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 10, 0), Vector3(0, 10, 0)}
  local rows = {
    {square, Vector3(5, 5, 0), true},
    {square, Vector3(15, 5, 0), false},
    {square, Vector3(-1, 5, 0), false},
    {square, Vector3(5, 0, 0), true},    -- on the bottom edge: the horizontal edge counts nothing
    {square, Vector3(5, 10, 0), false},  -- on the top edge
    {{}, Vector3(0, 0, 0), false},       -- no corners
  }
  for i, row in ipairs(rows) do
    assert(LuaHelper.IsPointInsidePolygon(row[1], row[2]) == row[3], "polygon row " .. i)
  end
  assert(LuaHelper.IsPointInPolygon(square, {Vector3(20, 20, 0), Vector3(1, 1, 0)}), "one point inside is enough")
  assert(not LuaHelper.IsPointInPolygon(square, {Vector3(20, 20, 0)}))
  assert(not LuaHelper.IsPointInPolygon({}, {Vector3(0, 0, 0)}))
end

function cases.Overlaps()
  crossed = LuaHelper.IsRectOverlapping(wide, tall)
  cornered = LuaHelper.IsRectOverlapping(wide, small)
  cornered2 = LuaHelper.IsRectOverlapping(small, wide)
  apart = LuaHelper.IsRectOverlapping(wide, far)
end

function cases.Stretch()
  LuaHelper.UIRtInit(plain)
  LuaHelper.UIRtInit(panel)
end

function cases.Notch()
  notch = LuaHelper.GetUITopNotch(uiRoot)
  allowed = LuaHelper.GetUITopNotchEx(uiRoot, 60)
  tooTall = LuaHelper.GetUITopNotchEx(uiRoot, 40)
end

function cases.SortingOrder()
  LuaHelper.SetCanvasSortingOrder(canvas, 7)
end

function cases.Destroy()
  LuaHelper.Destroy(doomed, 0.5)
  LuaHelper.DestroyImmediate(gone)
  found = LuaHelper.FindGameObject("Root")
  hidden = LuaHelper.FindGameObject("Leaf")
end

function cases.SafeArea()
  top, bottom = LuaHelper.GetUISafeArea(uiRoot)
end

function cases.OpenUV2()
  LuaHelper.OpenUV2(canvas)
end

function cases.PositionsBeforeInitialisation()
  local m = LuaHelper.GetUIPositionMouse()
  assert(m.x == 0 and m.y == 0, "the mouse position is (0, 0) before initialisation")
  local c = LuaHelper.GetUIPositionCamera({x = 1, y = 2, z = 3}, camera)
  assert(c.x == 0 and c.y == 0, "the camera position is (0, 0) before initialisation")
end

function cases.PositionsInTheMainUI()
  centre = LuaHelper.GetUIRectPosition(WORLD)
  centre2 = LuaHelper.GetUIRectPosition(WORLD, canvas)
  mouse = LuaHelper.GetUIPositionMouse()
  sx, sy = LuaHelper.GetUIRectPositionByScreenPos(SCREEN, uiRoot)
end

function cases.ButtonDisable()
  LuaHelper.RegisterButtonDisable(function(key) Record("first " .. key) end)
  LuaHelper.RegisterButtonDisable(function(key) Record("disabled " .. key) end)
end
