-- Script files, saved tables, the keyboard and the development entries
-- through the facade. ROOT is a folder the C++ side filled with ".lua" files
-- of known write times; DATA is engine.Application's data path.
cases = {}

function cases.ChangedFiles()
  Record(LuaHelper.FindAllFiles(ROOT, SERVER_TIME, #ROOT))
end

function cases.MissingFolderIsALuaError()
  local ok, err = pcall(LuaHelper.FindAllFiles, ROOT .. "/nowhere", 0, #ROOT)
  assert(not ok and tostring(err):find("no folder"), tostring(err))
end

function cases.ModifiedBelowTheDataPath()
  Record(LuaHelper.GetModifyLuaFile(0, "scripts"))
end

function cases.SaveEmpty()
  LuaHelper.SaveLuaTable("saved/empty.lua", {})
end

function cases.SaveGolden()
  LuaHelper.SaveLuaTable("saved/golden.lua", {
    {count = 3},
    {ratio = 1.5},
    {tiny = -0.25},
    {large = 1e20},
    {name = "plain text"},
    {shown = true},
    {hidden = false},
    {skipped = {1, 2}},
    {skippedToo = print},
  })
end

function cases.NonTableElementWritesNothing()
  local ok, err = pcall(LuaHelper.SaveLuaTable, "saved/bad.lua", {{a = 1}, "not a table"})
  assert(not ok and tostring(err):find("element 2"), tostring(err))
  local ok2 = pcall(LuaHelper.SaveLuaTable, "saved/bad.lua", "not a table at all")
  assert(not ok2, "a non-table argument is a Lua error")
end

function cases.HardKeysAndTextsLoadBack()
  local tricky = 'say "hi" \\ then\nnew line\r\0end'
  local saved = {
    {[7] = "seven", ["end"] = 1, ["a b"] = 2, text = tricky, [2.5] = true},
    {nan = 0 / 0, up = 1 / 0, down = -1 / 0, ["function"] = "os.exit()"},
  }
  LuaHelper.SaveLuaTable("saved/hard.lua", saved)
  local back = assert(loadstring(LuaHelper.ReadBytesFromFile(DATA .. "/saved/hard.lua"), "=hard.lua"))()
  assert(back[1][7] == "seven", "number key")
  assert(back[1]["end"] == 1, "keyword key")
  assert(back[1]["a b"] == 2, "key that is not an identifier")
  assert(back[1].text == tricky, "escaped text: " .. tostring(back[1].text))
  assert(back[1][2.5] == true, "fractional number key")
  assert(back[2].nan ~= back[2].nan, "not a number")
  assert(back[2].up == 1 / 0 and back[2].down == -1 / 0, "infinities")
  assert(back[2]["function"] == "os.exit()", "a text stays text")
end

function cases.Keyboard()
  Record(tostring(LuaHelper.GetKeyboardHeight(false)))
  Record(tostring(LuaHelper.GetKeyboardHeight(true)))
  Record(tostring(LuaHelper.GetRelativeKeyboardHeight(panel, true)))
end

function cases.Paths()
  Record(LuaHelper.GetPathStr(leaf, leaf.transform))
  Record(LuaHelper.GetPathStr(leaf, nil))
  Record(LuaHelper.GetPathStr(leaf, top.transform))
end

function cases.IKWeights()
  LuaHelper.SetIKWeight(lookAt, 1, 0.5)
  Record(tostring(lookAt.enabled))
  LuaHelper.SetIKWeight(lookAt, 1, 0)
  Record(tostring(lookAt.enabled))
  LuaHelper.SetIKWeight(lookAt, 2, 0.7)   -- not a cyclic-coordinate-descent component
  LuaHelper.SetIKWeight(ccd, 2, 0.3)
  LuaHelper.SetIKWeight(fabrik, 1, 0.9)   -- not a look-at component
  LuaHelper.SetIKWeight(fabrik, 4, 0.9)   -- no such type
end

function cases.CurveBeforeItsAssetIsAnError()
  local ok, err = pcall(LuaHelper.GetAnimationCurve, "bounce")
  assert(not ok and tostring(err):find("curve asset"), tostring(err))
end

function cases.Snapshot()
  LuaHelper.TakeMemorySnapshot(function(path, success)
    Record(path)
    Record(tostring(success))
  end)
end

function cases.LongsAndPlaceholders()
  LuaHelper.ChatTest_SetLong(9007199254740993LL)
  assert(LuaHelper.ChatTest_GetLong() == 9007199254740993LL, "exact beyond 2^53")
  LuaHelper.ChangeVFXAlwaysShow(true)
  LuaHelper.Call("m", "p")
  assert(LuaHelper.Invoke("m", "p") == "", "Invoke gives the empty text")
  LuaHelper.InitRemoteDebug()
  LuaHelper.AddRemoteDebugDontDestroyGameObject(nil)
  LuaHelper.RemoveRemoteDebugDontDestroyGameObject(nil)
  LuaHelper.ReportException("n", "m", "s")
  LuaHelper.SetSystemGestureDeferMode(2)
  LuaHelper.OpenDebugConsole()
end

function cases.Sector()
  local go = LuaHelper.Generate2DSectorObj(1, 2, 3, 1, 0, 90, 5)
  Record(go.name)
  return go
end
