-- Files and folders through the facade. ROOT is a fresh folder of the test.
cases = {}

local function bytes(s)
  local out = {}
  for i = 1, #s do out[i] = string.format("%02X", s:byte(i)) end
  return table.concat(out, " ")
end

function cases.PersistentPathIsGluedOnWithoutASlash()
  Record(LuaHelper.GetPersistentDataPath("abc"))
  Record(LuaHelper.GetPersistentDataPath("/abc"))
end

function cases.PathFilesAreNilForNothingAndThePathItselfForAFile()
  assert(LuaHelper.GetPathFiles(ROOT .. "/missing", "*") == nil, "a missing path gives nil")
  local file = ROOT .. "/one.txt"
  LuaHelper.SaveTextToFile("x", file)
  local single = LuaHelper.GetPathFiles(file, "*.png")
  assert(#single == 1 and single[1] == file, "a file gives itself alone, whatever the pattern")
  LuaHelper.SaveTextToFile("y", ROOT .. "/two.log")
  LuaHelper.SaveTextToFile("z", ROOT .. "/sub/three.txt")
  local listed = LuaHelper.GetPathFiles(ROOT, "*.txt")
  assert(#listed == 1 and listed[1] == file, "only the matching files directly in the folder")
  local empty = LuaHelper.GetPathFiles(ROOT .. "/sub/", "*.png")
  assert(type(empty) == "table" and #empty == 0, "an existing folder without matches gives an empty list")
end

function cases.ExistenceChecks()
  LuaHelper.SaveTextToFile("x", ROOT .. "/d/f.txt")
  assert(LuaHelper.IsFileExist(ROOT .. "/d/f.txt"))
  assert(not LuaHelper.IsFileExist(ROOT .. "/d"), "a folder is no file")
  assert(LuaHelper.ExistPath(ROOT .. "/d") and LuaHelper.ExistPath(ROOT .. "/d/f.txt"))
  assert(not LuaHelper.ExistPath(ROOT .. "/none"))
end

function cases.AllFilesFollowTheSuffixIgnoringCase()
  LuaHelper.SaveTextToFile("1", ROOT .. "/all/a.TXT")
  LuaHelper.SaveTextToFile("2", ROOT .. "/all/b.bin")
  LuaHelper.SaveTextToFile("3", ROOT .. "/all/deep/c.txt")
  assert(#LuaHelper.GetAllFiles(ROOT .. "/all", "") == 3, "an empty suffix lists every file")
  local txt = LuaHelper.GetAllFiles(ROOT .. "/all", ".txt")
  assert(#txt == 2, "the suffix test ignores case")
  local ok = pcall(LuaHelper.GetAllFiles, ROOT .. "/none", "")
  assert(not ok, "a missing folder is an error for the script")
end

function cases.BytesAndTextRoundTrip()
  LuaHelper.SaveBytesToFile("\0\1\2\255", ROOT .. "/b/raw.bin")
  assert(LuaHelper.ReadBytesFromFile(ROOT .. "/b/raw.bin") == "\0\1\2\255")
  LuaHelper.SaveTextToFile("héllo", ROOT .. "/b/t.txt")
  Record(bytes(LuaHelper.ReadBytesFromFile(ROOT .. "/b/t.txt")))
  assert(LuaHelper.ReadBytesFromFile(ROOT .. "/b/none") == nil)
  LuaHelper.CreateDirectoryFromFile(ROOT .. "\\made\\x.txt")
  assert(LuaHelper.ExistPath(ROOT .. "/made"))
end

function cases.DeletingWhatIsMissingIsNoError()
  LuaHelper.DeleteFile(ROOT .. "/nothing.txt")
  LuaHelper.DeleteFolder(ROOT .. "/nothing")
  LuaHelper.SaveTextToFile("x", ROOT .. "/gone/f.txt")
  LuaHelper.DeleteFolder(ROOT .. "/gone")
  assert(not LuaHelper.ExistPath(ROOT .. "/gone"))
end

function cases.CloseOfNilDoesNothing()
  LuaHelper.CloseStreamWriter(nil)
end

function cases.TheWriterMarksANewFileOnce()
  local w = LuaHelper.GetOneStreamWriter(ROOT .. "/logs", "out.txt")
  LuaHelper.WriteStreamWriter(w, "a")
  LuaHelper.CloseStreamWriter(w)
  w = LuaHelper.GetOneStreamWriter(ROOT .. "/logs", "out.txt")
  LuaHelper.WriteLineStreamWriter(w, "b")
  LuaHelper.CloseStreamWriter(w)
  Record(bytes(LuaHelper.ReadBytesFromFile(ROOT .. "/logs/out.txt")))
end

function cases.TwoWritersAppendInFlushOrder()
  local first = LuaHelper.GetOneStreamWriter(ROOT .. "/two", "f.txt")
  local second = LuaHelper.GetOneStreamWriter(ROOT .. "/two", "f.txt")
  LuaHelper.WriteStreamWriter(first, "1")
  LuaHelper.WriteStreamWriter(second, "2")
  assert(LuaHelper.ReadBytesFromFile(ROOT .. "/two/f.txt") == "", "text stays buffered until closed")
  LuaHelper.CloseStreamWriter(second)
  LuaHelper.CloseStreamWriter(first)
  Record(bytes(LuaHelper.ReadBytesFromFile(ROOT .. "/two/f.txt")))
  local ok = pcall(LuaHelper.WriteStreamWriter, first, "late")
  assert(not ok, "a closed writer takes no more text")
end

function cases.PanelsAnswerEmpty()
  assert(LuaHelper.OpenFolderPanel(ROOT) == "" and LuaHelper.OpenFilePanel(ROOT) == "")
end
