-- The demo's game scripts (the newest copy arrives with the hot update): a
-- short walk through the native facade, then the script ends the client.

local DATA_ASSET = "config/demo_settings.asset"
local TEMPLATE = "demo/prefabs/banner.prefab"
local BUTTON_TEMPLATE = "demo/prefabs/demo_button.prefab"
local SECOND_TAP_AFTER = 0.05  -- seconds of unscaled time between the two taps
local DOWNLOAD = "ambience"  -- a small bundle of the split assets
local RUN_SECONDS = 2
local TITLE_KEY = "demo_title"
-- The demo's own language table, answered to the text controls (event 900).
local TEXTS = {
  [TITLE_KEY] = "Welcome to <hyl=dock_7>Dock 7</hyl>, <like>!",
}
local banner  -- the banner instance, kept under the main UI root for the run
local button  -- the full-screen demo button
local firstTap  -- unscaled time of the first tap on it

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

-- UTF-16 units of a UTF-8 text: one per character, two above the basic plane.
local function utf16Length(s)
  local units = 0
  for i = 1, #s do
    local b = s:byte(i)
    if b < 0x80 or b >= 0xC0 then units = units + 1 end
    if b >= 0xF0 then units = units + 1 end
  end
  return units
end

local function count(s, pattern)
  local n = 0
  for _ in s:gmatch(pattern) do n = n + 1 end
  return n
end

local function showTitle(go)
  local node = go.transform:Find("TxtTitle")
  local title = node and node.gameObject:GetComponent(engine.UI.TextEx)
  if IsNull(title) then
    log("the banner has no title text")
    return
  end
  title:SetTextByKey(TITLE_KEY)
  local shown = title.text
  -- The tags left the shown text; each emoji stands as one U+2001.
  local links = count(title.m_outputText, "<hyl=") - count(shown, "<hyl=")
  local emoji = count(shown, "\226\128\129")
  log(string.format("title by key: %d units, %d link%s, %d emoji", utf16Length(shown), links,
                    links == 1 and "" or "s", emoji))
end

local function instanceTemplate()
  if not LuaHelper.HasAsset(TEMPLATE) then
    log("the template " .. TEMPLATE .. " is not in this content")
    return
  end
  local root = GameConfig.gameData and GameConfig.gameData.MainUIRoot
  LuaHelper.LoadGameObject(TEMPLATE, root, function(go)
    if IsNull(go) then
      log("template " .. TEMPLATE .. " gave no instance")
      return
    end
    banner = go
    log("instance " .. go.name .. " made under " .. (IsNull(root) and "the scene root" or root.gameObject.name))
    showTitle(go)
  end, true)
end

-- A full-screen button tapped twice at the screen centre: the click guard of
-- the buttons takes the first and rejects the second as too soon.
local function instanceButton()
  if not LuaHelper.HasAsset(BUTTON_TEMPLATE) then
    log("the template " .. BUTTON_TEMPLATE .. " is not in this content")
    return
  end
  local root = GameConfig.gameData and GameConfig.gameData.MainUIRoot
  LuaHelper.LoadGameObject(BUTTON_TEMPLATE, root, function(go)
    if IsNull(go) then
      log("template " .. BUTTON_TEMPLATE .. " gave no instance")
      return
    end
    button = go
    local buttonEx = go:GetComponent(engine.UI.ButtonEx)
    buttonEx.onClick:AddListener(function()
      log(string.format("demo button clicked at %.2f s", engine.Time.unscaledTime))
    end)
  end, true)
end

local function tapButton()
  if IsNull(button) then return end
  local centre = {x = engine.Screen.width / 2, y = engine.Screen.height / 2}
  local now = engine.Time.unscaledTime
  if not firstTap then
    firstTap = now
    engine.EventSystems.EventSystem.InjectClick(centre)
  elseif firstTap >= 0 and now - firstTap >= SECOND_TAP_AFTER then
    firstTap = -1
    engine.EventSystems.EventSystem.InjectClick(centre)
  end
end

local function download()
  local id = LuaHelper.DownloadAssetBundle(DOWNLOAD, function(taskId, progress)
    log(string.format("download %d at %.0f%%", taskId, progress * 100))
  end, function(taskId, code, msg)
    log(string.format("download %s finished: task %d, code %d %s", DOWNLOAD, taskId, code, msg or ""))
  end)
  log(string.format("download %s requested: task %d", DOWNLOAD, id))
end

-- The chat gates the version reply lists (the login to them comes later).
local function chatGate()
  local gates = HotFixConfig.WsRtmIPs or {}
  if #gates == 0 then
    log("no chat gate in the version reply")
  else
    log("chat gate " .. tostring(gates[1]) .. " (of " .. #gates .. ")")
  end
end

function main()
  log("main started, resource version " .. tostring(HotFixConfig.resVersion))
  chatGate()
  LuaHelper.RegisterFunc(900, function(key) return TEXTS[key] end)
  loadData()
  instanceTemplate()
  instanceButton()
  download()
  local elapsed, frames, killed = 0, 0, false
  LuaHelper.RegisterLuaUpdate(function(dt)
    elapsed = elapsed + dt
    frames = frames + 1
    if frames == 1 then log(string.format("first update: dt %.4f", dt)) end
    tapButton()
    if not killed and elapsed >= RUN_SECONDS then
      killed = true
      log(string.format("%d frames in %.1f s: ending the application", frames, elapsed))
      if not IsNull(banner) then LuaHelper.ReleaseGameObject(banner) end
      if not IsNull(button) then LuaHelper.ReleaseGameObject(button) end
      LuaHelper.KillApplication()
    end
  end)
  log("update registered")
end
