-- The demo's game scripts (the newest copy arrives with the hot update): a
-- short walk through the native facade, then the script ends the client.

local DATA_ASSET = "config/demo_settings.asset"
local TEMPLATE = "demo/prefabs/banner.prefab"
local DOWNLOAD = "ambience"  -- a small bundle of the split assets
local RUN_SECONDS = 2

local function log(text)
  LuaLogger.Log("demo: " .. text)
end

local function loadData()
  if not LuaHelper.HasAsset(DATA_ASSET) then
    log("the data asset " .. DATA_ASSET .. " is not in this content")
    return
  end
  LuaHelper.LoadAsset(DATA_ASSET, "DataAsset", function(asset)
    log("data asset " .. DATA_ASSET .. (IsNull(asset) and " did not load" or " loaded"))
    LuaHelper.UnloadAsset(DATA_ASSET)
  end, true, true)
end

local function instanceTemplate()
  if not LuaHelper.HasAsset(TEMPLATE) then
    log("the template " .. TEMPLATE .. " is not in this content")
    return
  end
  LuaHelper.LoadGameObject(TEMPLATE, nil, function(go)
    if IsNull(go) then
      log("template " .. TEMPLATE .. " gave no instance")
      return
    end
    log("instance " .. go.name .. " made, released")
    LuaHelper.ReleaseGameObject(go)
  end, true)
end

local function download()
  local id = LuaHelper.DownloadAssetBundle(DOWNLOAD, function(taskId, progress)
    log(string.format("download %d at %.0f%%", taskId, progress * 100))
  end, function(taskId, code, msg)
    log(string.format("download %s finished: task %d, code %d %s", DOWNLOAD, taskId, code, msg or ""))
  end)
  log(string.format("download %s requested: task %d", DOWNLOAD, id))
end

function main()
  log("main started, resource version " .. tostring(HotFixConfig.resVersion))
  loadData()
  instanceTemplate()
  download()
  local elapsed, frames, killed = 0, 0, false
  LuaHelper.RegisterLuaUpdate(function(dt)
    elapsed = elapsed + dt
    frames = frames + 1
    if frames == 1 then log(string.format("first update: dt %.4f", dt)) end
    if not killed and elapsed >= RUN_SECONDS then
      killed = true
      log(string.format("%d frames in %.1f s: ending the application", frames, elapsed))
      LuaHelper.KillApplication()
    end
  end)
  log("update registered")
end
