-- What the exported API refuses: writes that would change a class table for
-- every later script, and values that no native value stands for.
cases = {}

-- The error of f(...), which must fail; its text must hold every piece given.
local function fails(what, f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, what .. " did not fail")
  return function(...)
    for _, piece in ipairs({ ... }) do
      assert(tostring(err):find(piece, 1, true), what .. ": " .. tostring(err))
    end
  end
end

function cases.ReadOnlyStaticPropertiesRefuseWrites()
  local path = LuaHelper.LuaSnapshotPath
  fails("writing LuaSnapshotPath", function() LuaHelper.LuaSnapshotPath = "x" end)(
    "LuaHelper.LuaSnapshotPath is read-only")
  assert(LuaHelper.LuaSnapshotPath == path, "the property still answers")
end

function cases.StaticFieldsAndPropertiesTakeWritesThroughTheirSetters()
  LuaHelper.chat_test = 5
  assert(LuaHelper.chat_test == 5)
  assert(rawget(LuaHelper, "chat_test") == nil, "the value is the native one, not a shadow")
  Record(tostring(LuaHelper.chat_test))
end

function cases.ExportedMethodsAreNotReplaced()
  fails("replacing IsFileExist", function() LuaHelper.IsFileExist = 5 end)(
    "LuaHelper.IsFileExist is a method and cannot be replaced")
  fails("removing GetChild", function() engine.Transform.GetChild = nil end)(
    "engine.Transform.GetChild is a method and cannot be replaced")
  assert(type(LuaHelper.IsFileExist) == "function")
  assert(LuaHelper.IsFileExist("no such file") == false)
end

function cases.EnumerationValuesAreNotReplaced()
  fails("replacing Space.World", function() engine.Space.World = engine.Space.Self end)(
    "engine.Space.World is an enumeration value and cannot be replaced")
  assert(engine.Space.World ~= engine.Space.Self and tostring(engine.Space.World) == "World")
  assert(engine.Space.IntToEnum(0) == engine.Space.World)
end

function cases.NestedTypesAndDelegatesAreNotReplaced()
  local proxy = Lumora.GameFramework.WebSocketProxy
  local handler = proxy.OpenHandler
  fails("replacing a nested delegate", function() proxy.OpenHandler = nil end)(
    "Lumora.GameFramework.WebSocketProxy.OpenHandler is exported and cannot be replaced")
  assert(proxy.OpenHandler == handler)
end

function cases.ScriptsStillAddTheirOwnNames()
  LuaHelper.scriptCache = { 1 }
  LuaHelper.scriptCache = { 2 }
  function LuaHelper.ScriptHelper(n) return n * 2 end
  engine.Space.Sideways = 7
  assert(LuaHelper.scriptCache[1] == 2 and LuaHelper.ScriptHelper(4) == 8 and engine.Space.Sideways == 7)
  LuaHelper.scriptCache, LuaHelper.ScriptHelper, engine.Space.Sideways = nil, nil, nil
  assert(LuaHelper.scriptCache == nil)
end

function cases.VectorTablesNeedEveryFieldAsANumber()
  local t = engine.GameObject.New("vectors").transform
  t.position = { x = 1, y = 2, z = 3 }
  fails("a missing z", function() t.position = { x = 4, y = 5 } end)(
    "bad value for engine.Transform.position", "Vector3 needs a number in field 'z', got nil")
  fails("a text y", function() t.localScale = { x = 1, y = "2", z = 1 } end)(
    "engine.Transform.localScale", "field 'y', got string")
  fails("a missing w", function() t.rotation = { x = 0, y = 0, z = 0 } end)(
    "engine.Transform.rotation", "Quaternion needs a number in field 'w'")
  fails("an argument without y", function() t:TransformPoint({ x = 1, z = 1 }) end)(
    "bad argument #2", "field 'y'")
  local p = t.position
  assert(p.x == 1 and p.y == 2 and p.z == 3, "a refused value leaves the position")
end

function cases.IntegersAreWholeFiniteAndInRange()
  local go = engine.GameObject.New("integers")
  local child = engine.GameObject.New("child")
  child.transform:SetParent(go.transform)
  go.layer = 5LL
  assert(go.layer == 5, "a boxed integer that fits is taken")
  assert(go.transform:GetChild(0LL) == child.transform)
  fails("a NaN layer", function() go.layer = 0 / 0 end)("bad value for engine.GameObject.layer", "got nan")
  fails("an infinite index", function() go.transform:GetChild(1 / 0) end)("bad argument #2", "got inf")
  fails("a wide layer", function() go.layer = 4294967296LL end)(
    "bad value for engine.GameObject.layer", "4294967296LL out of range")
  fails("a text layer", function() go.layer = "five" end)("bad value for engine.GameObject.layer")
  fails("a NaN enumeration", function() return engine.Space.IntToEnum(0 / 0) end)("got nan")
  assert(go.layer == 5, "refused values leave the layer")
  -- The platform's own leniencies stay: unnamed enumeration values, nil as false.
  assert(tostring(engine.Space.IntToEnum(9)) == "9")
  go:SetActive(nil)
  assert(go.activeSelf == false)
end
