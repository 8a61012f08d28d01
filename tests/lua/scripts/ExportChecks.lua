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
