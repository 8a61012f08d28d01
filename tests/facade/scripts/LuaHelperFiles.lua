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

-- The C library ends a path at its first NUL byte: "a\0b" would be the file
-- "a". Every file entry refuses such a path and leaves the truncated name alone.
local function refused(what, f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, what .. " took a path holding a NUL byte")
  assert(tostring(err):find("NUL", 1, true), what .. ": " .. tostring(err))
end

function cases.PathsHoldingANulAreRefused()
  local a, keep = ROOT .. "/a", ROOT .. "/keep"
  LuaHelper.SaveTextToFile("kept", keep .. "/f.txt")
  refused("SaveTextToFile", LuaHelper.SaveTextToFile, "x", a .. "\0b.txt")
  refused("SaveBytesToFile", LuaHelper.SaveBytesToFile, "x", a .. "\0b.bin")
  refused("CreateDirectoryFromFile", LuaHelper.CreateDirectoryFromFile, a .. "\0/b/c.txt")
  assert(not LuaHelper.ExistPath(a), "nothing was made under the truncated name")
  refused("DeleteFile", LuaHelper.DeleteFile, keep .. "/f.txt\0.bak")
  refused("DeleteFolder", LuaHelper.DeleteFolder, keep .. "\0/old")
  assert(LuaHelper.IsFileExist(keep .. "/f.txt"), "nothing was deleted under the truncated name")
  refused("IsFileExist", LuaHelper.IsFileExist, keep .. "/f.txt\0.png")
  refused("ExistPath", LuaHelper.ExistPath, keep .. "\0x")
  refused("ReadBytesFromFile", LuaHelper.ReadBytesFromFile, keep .. "/f.txt\0.png")
  refused("GetPathFiles", LuaHelper.GetPathFiles, keep .. "\0x", "*")
  refused("GetAllFiles", LuaHelper.GetAllFiles, keep .. "\0x", "")
  refused("GetPersistentDataPath", LuaHelper.GetPersistentDataPath, "/a\0b")
  refused("GetOneStreamWriter (folder)", LuaHelper.GetOneStreamWriter, keep .. "\0x", "log.txt")
  refused("GetOneStreamWriter (file name)", LuaHelper.GetOneStreamWriter, keep, "log.txt\0.bak")
  assert(not LuaHelper.IsFileExist(keep .. "/log.txt"), "no writer was opened on the truncated name")
  refused("OpenFolderPanel", LuaHelper.OpenFolderPanel, "a\0b")
  refused("OpenFilePanel", LuaHelper.OpenFilePanel, "a\0b")
  -- Text and bytes may hold NUL bytes; only paths may not.
  LuaHelper.SaveTextToFile("a\0b", ROOT .. "/nul.txt")
  assert(LuaHelper.ReadBytesFromFile(ROOT .. "/nul.txt") == "a\0b")
end

-- The other families' paths and file names: the check comes before any module is asked.
function cases.EveryOtherPathEntryRefusesANul()
  local p = "ui/main\0/x.prefab"
  refused("LoadStream", LuaHelper.LoadStream, p, nil, false, false, true, false)
  refused("LoadResource", LuaHelper.LoadResource, p, nil, false)
  refused("LoadBundle", LuaHelper.LoadBundle, p, nil, false, false)
  refused("UnloadBundle", LuaHelper.UnloadBundle, p, false)
  refused("LoadAsset", LuaHelper.LoadAsset, p, "TextAsset", nil, false, false)
  refused("LoadAssetImmediate", LuaHelper.LoadAssetImmediate, p, "TextAsset")
  refused("UnloadAsset", LuaHelper.UnloadAsset, p)
  refused("HasAsset", LuaHelper.HasAsset, p)
  refused("LoadFromCacheOrDownload", LuaHelper.LoadFromCacheOrDownload, "http://127.0.0.1", p, 0, nil, false, false)
  refused("LoadResourceFile", LuaHelper.LoadResourceFile, ROOT .. "/f\0.png", 0, nil, false)
  refused("LoadGameObject", LuaHelper.LoadGameObject, p, nil, nil, false)
  refused("LoadGameObjectImmediate", LuaHelper.LoadGameObjectImmediate, p, nil)
  refused("UploadLuaSnapshot", LuaHelper.UploadLuaSnapshot, 0, ROOT .. "/s\0.txt", "", "")
  refused("DownloadAssetBundle", LuaHelper.DownloadAssetBundle, p, nil, nil)
  refused("DownloadAssetBundleList", LuaHelper.DownloadAssetBundleList, { "ui_main", p }, nil, nil)
  refused("DownloadAsset", LuaHelper.DownloadAsset, p, nil, nil)
  refused("DownloadAssetNew", LuaHelper.DownloadAssetNew, p, nil, nil)
  refused("DownloadAssetList", LuaHelper.DownloadAssetList, { p }, nil, nil)
  refused("DownloadSpriteAndAssetList", LuaHelper.DownloadSpriteAndAssetList, { "icon" }, { p }, nil, nil)
  refused("IsGameAssetSplit", LuaHelper.IsGameAssetSplit, p)
  refused("GetGameAssetSplitFlags", LuaHelper.GetGameAssetSplitFlags, p)
  refused("IsAssetDownloaded", LuaHelper.IsAssetDownloaded, p)
  refused("IsGameAssetDownloaded", LuaHelper.IsGameAssetDownloaded, p)
  refused("GetSubstituteAsset", LuaHelper.GetSubstituteAsset, p)
  refused("AssetBundle.LoadFromFile", engine.AssetBundle.LoadFromFile, ROOT .. "/b\0.bundle")
end
