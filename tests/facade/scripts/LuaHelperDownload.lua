-- Downloads, split assets and caches through the facade. Each completion
-- records "<tag> <task id> <code> <param>".
cases = {}

local function done(tag)
  return function(id, code, msg, data, param)
    Record(string.format("%s %d %d %s", tag, id, code, tostring(param)))
  end
end

function cases.ANamedBundleIsSharedWhileItDownloads()
  ids = {}
  ids.bundle = LuaHelper.DownloadAssetBundle("ui_main", nil, done("bundle"))
  ids.again = LuaHelper.DownloadAssetBundle("ui_main", nil, done("again"))
  assert(ids.bundle > 0, "a started task")
  assert(ids.again == ids.bundle, "a second request joins the running task")
end

function cases.AnAssetPathDownloadsItsBundle()
  ids = {asset = LuaHelper.DownloadAsset("ui/main/Title.txt", nil, done("asset"))}
end

function cases.ASpriteListDownloadsNothingKnown()
  ids = {sprites = LuaHelper.DownloadSpriteList({"icon"}, nil, done("sprites"))}
end

function cases.ASplitGroup()
  ids = {split = LuaHelper.DownloadSplit(0, nil, done("split"))}
  assert(LuaHelper.DownloadSplitWithPriority(0, nil, nil, 0, ids.split) == ids.split,
         "an existing task only changes its priority")
end

function cases.TheBackgroundDownload()
  ids = {}
  ids.background = LuaHelper.DownloadBackground(nil, done("background"))
  ids.again = LuaHelper.DownloadBackground(nil, done("again"))
  assert(ids.again == ids.background)
end

function cases.UnknownNamesCompleteAtOnce()
  assert(LuaHelper.DownloadAsset("ui/none.txt", nil, done("unknown asset")) == 0)
  assert(LuaHelper.DownloadAssetNew("ui/none.txt", nil, done("unknown new")) == 0)
  assert(LuaHelper.DownloadAssetBundle("ui_packed", nil, done("present")) == 0)
end

function cases.DisabledDownloads()
  LuaHelper.DisableDownload = true
  assert(LuaHelper.DisableDownload == true)
  Record("split " .. LuaHelper.DownloadSplit(0, nil, done("split")))
  Record("list " .. LuaHelper.DownloadSplitList("\0", nil, done("list")))
  Record("bundle " .. LuaHelper.DownloadAssetBundle("ui_main", nil, done("bundle")))
  LuaHelper.DisableDownload = false
end

function cases.Queries()
  assert(LuaHelper.IsAssetDownloaded("ui_packed"))
  assert(not LuaHelper.IsAssetDownloaded("ui_main"))
  assert(LuaHelper.IsAssetDownloaded("not_listed"), "a name no table lists counts as downloaded")
  assert(not LuaHelper.IsAssetDownloaded(0), "the group of unflagged files is missing")
  assert(not LuaHelper.IsGameAssetDownloaded("ui/main/Title.txt"))
  assert(LuaHelper.IsGameAssetSplit("ui/main/Title.txt"))
  assert(not LuaHelper.IsGameAssetSplit("ui/packed/Logo.txt"))
  assert(LuaHelper.GetGameAssetSplitFlags("ui/packed/Logo.txt") == nil)
  assert(LuaHelper.GetSplitDownloadSize(0) > 0)
end

function cases.PauseAndCancel()
  local id = LuaHelper.DownloadAssetBundle("ui_main", nil, done("paused"))
  LuaHelper.SetDownloadTaskPause(id, true)
  assert(LuaHelper.IsDownloadTaskPause(id))
  LuaHelper.SetDownloadTaskPause(id, false)
  assert(not LuaHelper.IsDownloadTaskPause(id))
  LuaHelper.CancelDownloadTask(id)
  assert(not LuaHelper.IsDownloadTaskPause(id), "a forgotten task")
  LuaHelper.SetDownloadTaskPause(9999, true)
end

function cases.CacheControls()
  assert(type(LuaHelper.IsEnableCache()) == "boolean")
  Record("cache time " .. LuaHelper.GetAssetCacheTime())
  local onClear = function(ratio) Record("cleared " .. ratio) end
  LuaHelper.AddClearHandler(onClear)
  LuaHelper.ClearCacheRatio(0.5)
  LuaHelper.RemoveClearHandler(onClear)
  LuaHelper.ClearCacheRatio(0.25)
  LuaHelper.EnableTimerClear = false
  assert(LuaHelper.EnableTimerClear == false)
  LuaHelper.EnableTimerClear = true
end
