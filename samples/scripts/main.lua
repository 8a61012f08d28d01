-- The demo's game scripts (the newest copy arrives with the hot update): a
-- short walk through the native facade, then the script ends the client.

local DATA_ASSET = "config/demo_settings.asset"
local TEMPLATE = "demo/prefabs/banner.prefab"
local EFFECT = "demo/effects/sparks.prefab"
local EFFECT_SECONDS = 1
local STRIP_TEMPLATE = "demo/prefabs/strip_avatar.prefab"
local CROWD_CONFIG, CROWD_FIGURE = "demo/sprites/crowd_config.asset", "demo/sprites/walker.asset"
local STRIP_SECONDS = 1
local BUTTON_TEMPLATE = "demo/prefabs/demo_button.prefab"
local SCREEN_TEMPLATE = "demo/prefabs/screen_watch.prefab"
local TIMER_TEMPLATE = "demo/prefabs/timer.prefab"
local PLOT_TEMPLATE = "demo/prefabs/plot_timeline.prefab"
local EXHIBIT_TEMPLATE = "demo/prefabs/exhibit.prefab"
local SHARE_TEMPLATE = "demo/prefabs/share_camera.prefab"
local FORM_TEMPLATE = "demo/prefabs/form.prefab"
local RENDER_TEMPLATE = "demo/prefabs/render_setup.prefab"
local FAKE_LIGHT_SHADER = "demo/shaders/build_fake_light.asset"
local GRADING_SHADERS = {"demo/shaders/tonemapping.asset", "demo/shaders/color_grading.asset",
                         "demo/shaders/ui_blur.asset"}
local COUNTDOWN_SECONDS = 2  -- the countdown shown on the timer, one step a second
local SECOND_TAP_AFTER = 0.05  -- seconds of unscaled time between the two taps
local DOWNLOAD = "ambience"  -- a small bundle of the split assets
local RUN_SECONDS = 2
local TITLE_KEY = "demo_title"
local SLIDE_SECONDS = 0.5  -- the banner's slide on the scripts' tween runner
-- The demo's own language table, answered to the text controls (event 900).
local TEXTS = {
  [TITLE_KEY] = "Welcome to <hyl=dock_7>Dock 7</hyl>, <like>!",
}
local banner  -- the banner instance, kept under the main UI root for the run
local effect, effectAge  -- the effect instance and how long it has run
local stripAvatar, stripAge  -- the animated strip template and how long it has run
local button  -- the full-screen demo button
local firstTap  -- unscaled time of the first tap on it
local HOLD_AT, HOLD_SECONDS = 0.3, 0.7  -- the listener's press: when, and how long held
local listened  -- what the button's click listener saw, in order
local holdStep = 0  -- 1 pressed, 2 released, 3 tapped, 4 reported
local screenWatch, screenFrames  -- the screen monitor's instance, and frames since it came
local exhibit, exhibitRoot  -- the exhibit template and its horizontal camera root, while its swipe runs
local renderSetup  -- the cameras with the post-processing stack, kept for the run
local fakeLightShader  -- the fake lights' build shader, held for the run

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

-- The facade on the banner: its title found by name, the two rectangles'
-- overlap, a chat text's emoji filtered and a Base64 round trip.
local function facadeChecks(go)
  local title = LuaHelper.FindChildByName(go, "TxtTitle")
  if IsNull(title) then
    log("the banner has no TxtTitle")
    return
  end
  local overlapping = LuaHelper.IsRectOverlapping(go.transform, title.transform)
  local filtered = LuaHelper.FilterEmoji("hi\u{1F600} there")
  local text = "\u{6A2A}\u{5E45} banner"
  local roundTrip = LuaHelper.GetStringFromBase64(LuaHelper.GetBase64String(text)) == text
  log(string.format('found %s, overlapping %s, filtered "%s", base64 %s', title.name, tostring(overlapping),
                    filtered, roundTrip and "ok" or "failed"))
end

-- The extension helpers on the banner: its title set and measured in one
-- call, its image hidden by the cull flag while the object stays active.
local function extensionChecks(go)
  local node = go.transform:Find("TxtTitle")
  local title = node and node.gameObject:GetComponent(engine.UI.TextEx)
  local image = go:GetComponent(engine.UI.ImageEx)
  if IsNull(title) or IsNull(image) then
    log("the banner has no title or image for the extension helpers")
    return
  end
  local height = title:SetTextAndGetPreferredHeight("Cobalt Harbor demo")
  image:SetActive(false)
  log(string.format("title height %.1f, banner image %s, object %s", height,
                    image.m_Cull and "culled" or "shown", go.activeSelf and "still active" or "inactive"))
end

-- The banner slides up on the scripts' tween runner; where it ended is
-- logged when the tween completes, and the banner goes.
local function slideBanner(go)
  local from = go.transform.localPosition
  local to = {x = from.x, y = from.y + 40, z = from.z}
  ExTween.MoveLocal(go, to, SLIDE_SECONDS):SetOnComplete(function()
    local p = go.transform.localPosition
    log(string.format("banner slid to (%.1f, %.1f, %.1f)", p.x, p.y, p.z))
    LuaHelper.ReleaseGameObject(go)
    if banner == go then banner = nil end
  end)
end

-- The banner a little down from where the template put it, and where its
-- title lands in main-UI coordinates (through the UI camera).
local function placeBanner(go, root)
  local title = go.transform:Find("TxtTitle")
  if IsNull(title) or IsNull(root) then return end
  go.transform:SetAnchoredPositionY(go.transform:GetAnchoredPositionY() - 40)
  local path = table.concat(title:GetPath(root.parent), "/")
  local pos = title:GetUIPosition()
  log(string.format("banner title %s at (%.0f, %.0f)", path, pos.x, pos.y))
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
    facadeChecks(go)
    extensionChecks(go)
    placeBanner(go, root)
    slideBanner(go)
  end, true)
end

-- The effect template: a burst and a rate, capped per effect quality level.
local function instanceEffect()
  if not LuaHelper.HasAsset(EFFECT) then
    log("the effect " .. EFFECT .. " is not in this content")
    return
  end
  LuaHelper.LoadGameObject(EFFECT, nil, function(go)
    if IsNull(go) then
      log("effect " .. EFFECT .. " gave no instance")
      return
    end
    effect, effectAge = go, 0
  end, true)
end

-- One second after it was made: its live particles against its cap, then it goes.
local function watchEffect(dt)
  if IsNull(effect) then return end
  effectAge = effectAge + dt
  if effectAge < EFFECT_SECONDS then return end
  local ps = effect:GetComponent("ParticleSystem")
  if IsNull(ps) then
    log("the effect has no particle system")
  else
    log(string.format("effect %s after %.1f s: %d particles live, maxParticles %d at the current effect quality",
                      effect.name, effectAge, ps.particleCount, ps.main.maxParticles))
  end
  LuaHelper.ReleaseGameObject(effect)
  effect = nil
end

-- An animator whose looping clip loads and unloads an effect strip's slot
-- on its events; released after a second (the strip logs its slot).
local function instanceStripAvatar()
  if not LuaHelper.HasAsset(STRIP_TEMPLATE) then
    log("the template " .. STRIP_TEMPLATE .. " is not in this content")
    return
  end
  LuaHelper.LoadGameObject(STRIP_TEMPLATE, nil, function(go)
    if IsNull(go) then
      log("template " .. STRIP_TEMPLATE .. " gave no instance")
      return
    end
    stripAvatar, stripAge = go, 0
    log("strip avatar " .. go.name .. " playing")
  end, true)
end

local function watchStripAvatar(dt)
  if IsNull(stripAvatar) then return end
  stripAge = stripAge + dt
  if stripAge < STRIP_SECONDS then return end
  log(string.format("strip avatar released after %.1f s", stripAge))
  LuaHelper.ReleaseGameObject(stripAvatar)
  stripAvatar = nil
end

-- The sprite crowd: the configuration and one figure, a walker whose first
-- end event is logged; the sprite is deleted once it has been heard.
local crowdSprite, crowdEnded

local function crowdSprites()
  if not LuaHelper.HasAsset(CROWD_CONFIG) or not LuaHelper.HasAsset(CROWD_FIGURE) then
    log("the sprite crowd is not in this content")
    return
  end
  LuaHelper.LoadAsset(CROWD_CONFIG, "DataAsset", function(config)
    LuaHelper.InitSpriteSetting(config, nil, false)
    LuaHelper.LoadAsset(CROWD_FIGURE, "DataAsset", function(figure)
      crowdSprite = LuaHelper.CreateSprite(figure)
      if crowdSprite == nil then
        log("the sprite crowd made no sprite")
        return
      end
      crowdSprite:SetPlayEnd(function(name, progress)
        if crowdEnded then return end
        crowdEnded = true
        log(string.format("sprite %s ended %s at progress %g", crowdSprite.Key, name, progress))
      end)
      crowdSprite:Play("walk", true)
    end, true, true)
  end, true, true)
end

local function watchCrowd()
  if crowdSprite == nil or not crowdEnded then return end
  LuaHelper.DeleteSprite(crowdSprite)
  crowdSprite = nil
  log("sprite deleted")
end

-- The timer template: a full countdown on its first text, counted down each
-- second of the run, and a tweened number from 0 to 100 over one second.
local timer  -- the timer instance, kept for the run
local countdown, countdownFirst, countdownLeft
local numberEnded  -- the number the tween ended on

local function showCountdown()
  countdown:SetTextWithHourMinuteSecond(countdownLeft, false)
  -- The pooled text is padded with U+0000 to a power-of-two length.
  return (countdown.Text.text:gsub("%z", ""))
end

local function reportTimer()
  if countdownLeft ~= 0 or not numberEnded then return end
  log(string.format("countdown %s \226\134\146 %s, tweened number ended on %d", countdownFirst, showCountdown(),
                    numberEnded))
  numberEnded = nil
end

-- The scheme template: its manager switches the title to the night look,
-- and the night scheme loads the banner under its slot, in order.
local SCHEMES_TEMPLATE = "demo/prefabs/schemes.prefab"
local schemes, schemesReported  -- the scheme template's instance; whether its line was logged
local function instanceSchemes()
  if not LuaHelper.HasAsset(SCHEMES_TEMPLATE) then
    log("the template " .. SCHEMES_TEMPLATE .. " is not in this content")
    return
  end
  local root = GameConfig.gameData and GameConfig.gameData.MainUIRoot
  LuaHelper.LoadGameObject(SCHEMES_TEMPLATE, root, function(go)
    if IsNull(go) then
      log("template " .. SCHEMES_TEMPLATE .. " gave no instance")
      return
    end
    go:GetComponent(SchemeControllerManager):SwitchScheme(1)
    schemes = go
  end, true)
end

local function watchSchemes()
  if IsNull(schemes) or schemesReported then return end
  if schemes.transform:Find("BannerSlot").childCount == 0 then return end
  schemesReported = true
  local title = schemes.transform:Find("TxtScheme").gameObject:GetComponent(engine.UI.TextEx).text
  log(string.format("scheme 1 applied: title '%s', banner loaded by the scheme", title))
end

local function instanceTimer()
  if not LuaHelper.HasAsset(TIMER_TEMPLATE) then
    log("the template " .. TIMER_TEMPLATE .. " is not in this content")
    return
  end
  LuaHelper.LoadGameObject(TIMER_TEMPLATE, nil, function(go)
    if IsNull(go) then
      log("template " .. TIMER_TEMPLATE .. " gave no instance")
      return
    end
    timer = go
    local clock = go.transform:Find("TxtCountdown").gameObject:GetComponent(engine.UI.TextEx)
    countdown = TextCountdownFull.CreateTextCountdown(clock)
    countdownLeft = COUNTDOWN_SECONDS
    countdownFirst = showCountdown()
    local number = go.transform:Find("TxtNumber").gameObject:GetComponent(UITweenNumber)
    number:SetOnAnimationEnd(function()
      numberEnded = number.CurrentNumber
      reportTimer()
    end)
    number:Play(0, 100, 1)
  end, true)
end

-- The form template: an emoji-aware input field and a whole-number slider.
local form  -- the form instance, kept for the run

local function instanceForm()
  if not LuaHelper.HasAsset(FORM_TEMPLATE) then
    log("the template " .. FORM_TEMPLATE .. " is not in this content")
    return
  end
  LuaHelper.LoadGameObject(FORM_TEMPLATE, nil, function(go)
    if IsNull(go) then
      log("template " .. FORM_TEMPLATE .. " gave no instance")
      return
    end
    form = go
    local field = go.transform:Find("InputName").gameObject:GetComponent(engine.UI.InputFieldEx)
    local slider = go.transform:Find("SliderCount").gameObject:GetComponent(engine.UI.SliderInt)
    field.text = "hi \u{1F600}"
    slider.normalizedValue = 0.35
    -- The field keeps the emoji as U+E000; the scripts and the label get it back.
    local stored = field.text:find("\238\128\128", 1, true) and "stored with a private-use character"
                   or "stored as it came"
    log(string.format("input field shows '%s' (%s); slider reads %d", field:GetEmjText(), stored,
                      slider.value))
  end, true)
end

-- On the run's own clock, so that the last second is shown before the run ends.
local function watchTimer(elapsed)
  if not countdown or countdownLeft == 0 then return end
  local left = math.max(COUNTDOWN_SECONDS - math.floor(elapsed), 0)
  if left == countdownLeft then return end
  countdownLeft = left
  showCountdown()
  reportTimer()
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
    listened = {}
    local function note(text) listened[#listened + 1] = text end
    ClickListener.AddPointerDown(buttonEx, function() note("down") end)
    ClickListener.AddPointerUp(buttonEx, function() note("up") end)
    ClickListener.AddClick(buttonEx, function() note("click") end, false)
    ClickListener.AddLongPressDown(buttonEx, function(_, seconds)
      note(string.format("long press at %.1f s", seconds))
    end, 0.6)
  end, true)
end

-- The click listener on the button: a press held past its long-press time
-- never clicks; a short tap after it does.
local function holdButton()
  if IsNull(button) or not listened or holdStep >= 4 then return end
  local centre = {x = engine.Screen.width / 2, y = engine.Screen.height / 2}
  local now = engine.Time.unscaledTime
  local E = engine.EventSystems.EventSystem
  if holdStep == 0 and now >= HOLD_AT then
    holdStep, firstTap = 1, firstTap or -1
    listened = {}  -- the earlier taps on the button are not the listener's demo
    E.InjectPointerDown(centre)
  elseif holdStep == 1 and now >= HOLD_AT + HOLD_SECONDS then
    holdStep = 2
    E.InjectPointerUp(centre)
  elseif holdStep == 2 and now >= HOLD_AT + HOLD_SECONDS + 0.2 then
    holdStep = 3
    listened[#listened + 1] = "|"
    E.InjectClick(centre)
  elseif holdStep == 3 then
    holdStep = 4
    local held, tapped = {}, false
    local inTap = false
    for _, what in ipairs(listened) do
      if what == "|" then
        inTap = true
      elseif inTap then
        tapped = tapped or what == "click"
      else
        held[#held + 1] = what
      end
    end
    local clicked = false
    for _, what in ipairs(held) do clicked = clicked or what == "click" end
    local seen = {}
    for _, what in ipairs(held) do
      if what ~= "click" then seen[#seen + 1] = what end
    end
    log(string.format("listener %s, %s; %s", table.concat(seen, ", "), clicked and "clicked" or "no click",
                      tapped and "tap clicked" or "tap not clicked"))
    ClickListener.RemoveAll(button.transform)
  end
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

-- The demo's one cue, played at a position and stopped by its id.
local function sound()
  local id = LuaHelper.PlaySoundInPositionEx(1, 0, 2, "demo_chime")
  log("sound demo_chime playing as " .. tostring(id))
  LuaHelper.StopSoundById(id)
end

-- MessagePack and packets written out by hand, for the one message the demo
-- sends: the chat client has no operation that sends one, so a raw connection
-- to the gate plays the sender. Keys and texts under 32 bytes, numbers below
-- 65,536 only.
local function packText(s) return string.char(0xa0 + #s) .. s end
local function packNumber(n)
  if n < 128 then return string.char(n) end
  return string.char(0xcd, math.floor(n / 256), n % 256)
end
local function packMap(entries)
  local out = {string.char(0x80 + #entries)}
  for _, entry in ipairs(entries) do
    out[#out + 1] = packText(entry[1])
    out[#out + 1] = type(entry[2]) == "string" and packText(entry[2]) or packNumber(entry[2])
  end
  return table.concat(out)
end
local function little32(n)
  return string.char(n % 256, math.floor(n / 256) % 256, math.floor(n / 65536) % 256, math.floor(n / 16777216) % 256)
end
local function twoWayQuest(method, seq, body)
  return "TDNN" .. string.char(1, 0x80, 1, #method) .. little32(#body) .. little32(seq) .. method .. body
end

-- After the login: one message to user 77 through the gate's "sendmsg", then
-- the history of that conversation through the chat facade (event 804).
local CHAT_PEER = 77
local senderProxy  -- held until it has closed, so the collector leaves it alone
local function chatHistory(gate)
  local P = Lumora.GameFramework.WebSocketProxy
  local proxy = P.New()
  proxy:SetOpenHandler(P.OpenHandler(function()
    proxy:SendBinary(twoWayQuest("auth", 1, packMap({{"pid", 1}, {"uid", 5}, {"token", "demo-token"}})))
    proxy:SendBinary(twoWayQuest("sendmsg", 2, packMap({{"to", CHAT_PEER}, {"mid", 2}, {"mtype", 30},
      {"msg", "ahoy from the demo"}, {"attrs", ""}})))
  end))
  proxy:SetBinaryHandler(P.BinaryHandler(function(data)
    local byte = function(i) return type(data) == "string" and data:byte(i) or data[i] end
    -- The answer to "sendmsg" (an answer packet, sequence number 2): the message is kept.
    if byte(7) == 2 and byte(13) == 2 then
      proxy:Close()
      ChatProxy.GetHistory(1, CHAT_PEER, 10, 0, 0, 0, true)
    end
  end))
  proxy:SetClosedHandler(P.ClosedHandler(function() proxy:Dispose() end))
  proxy:SetErrorHandler(P.ErrorHandler(function(reason) log("chat sender: " .. reason) end))
  proxy:Open("ws://" .. gate .. "/")
  senderProxy = proxy
end

-- The chat gate the version reply lists: a login through the chat facade,
-- its result (event 800), the message the gate pushes after it (803) and the
-- history of a conversation (804).
local function chatGate()
  local gates = HotFixConfig.WsRtmIPs or {}
  if #gates == 0 then
    log("no chat gate in the version reply")
    return
  end
  local gate = tostring(gates[1])
  LuaHelper.RegisterFunc(800, function(pid, uid, ok, code)
    log(string.format("chat login at %s as %s: %s (code %d)", gate, tostring(uid), ok and "ok" or "failed", code))
    if ok then chatHistory(gate) end
  end)
  LuaHelper.RegisterFunc(804, function(count, lastId, desc, beginMsec, endMsec, messages, code)
    if code == 0 then
      log(string.format("chat history with %d: %d messages", CHAT_PEER, count))
    else
      log(string.format("chat history with %d failed (code %d)", CHAT_PEER, code))
    end
  end)
  LuaHelper.RegisterFunc(803, function(code, kind, msg)
    if code == 0 and msg then
      log(string.format("chat push from %s: %s", tostring(msg.fromUid), tostring(msg.stringMessage)))
    end
  end)
  ChatProxy.Login(gate, gate, 1, 5, "demo-token")
end

-- The web service names a WebSocket echo: a text and a binary message go
-- there and back through the scripts' proxy, then it closes.
local echoProxy  -- held for the run, so the collector leaves it alone
local function webSocketEcho()
  local base = tostring(HotFixConfig.WebUrl or ""):gsub("/+$", "")
  if base == "" then
    log("no web service for the WebSocket echo")
    return
  end
  LuaHelper.HttpGet(base .. "/demo/ws_echo", function(address)
    if address == "" then
      log("the web service named no WebSocket echo")
      return
    end
    local P = Lumora.GameFramework.WebSocketProxy
    local proxy = P.New()
    local text, bytes = nil, 0
    proxy:SetOpenHandler(P.OpenHandler(function()
      proxy:SendMessage("ahoy from the harbor")
      proxy:SendBinary("\1\2\3\4\5")
    end))
    proxy:SetMessageHandler(P.MessageHandler(function(message) text = message end))
    proxy:SetBinaryHandler(P.BinaryHandler(function(data)
      bytes = #data
      proxy:Close()
    end))
    proxy:SetClosedHandler(P.ClosedHandler(function(code)
      log(string.format("websocket echoed %s and %d bytes, closed %d", text and "text" or "no text", bytes, code))
      proxy:Dispose()
    end))
    proxy:SetErrorHandler(P.ErrorHandler(function(reason) log("websocket error: " .. reason) end))
    proxy:Open(address)
    echoProxy = proxy
  end)
end

-- The screen monitor: once it has started, the screen turns to a tall
-- portrait, and event 9 reports how the main canvas adapted.
local function watchScreen()
  if not LuaHelper.HasAsset(SCREEN_TEMPLATE) then
    log("the template " .. SCREEN_TEMPLATE .. " is not in this content")
    return
  end
  LuaHelper.RegisterFunc(9, function()
    local data = GameConfig.gameData
    local match = data.MainUIScaler.matchWidthOrHeight < 0.5 and "width" or "height"
    -- The origin size: the render resolution may be scaled below it.
    log(string.format("screen %d x %d (event 9): %s matching, UI root size-delta y %.1f",
      GameConfig.originWidth, GameConfig.originHeight, match, data.MainUIRoot.sizeDelta.y))
  end)
  LuaHelper.LoadGameObject(SCREEN_TEMPLATE, nil, function(go)
    if IsNull(go) then
      log("template " .. SCREEN_TEMPLATE .. " gave no instance")
      return
    end
    screenWatch, screenFrames = go, 0
  end, true)
end

local function turnScreen()
  if IsNull(screenWatch) or not screenFrames then return end
  screenFrames = screenFrames + 1
  if screenFrames == 2 then engine.Screen.SetResolution(1080, 2640, true) end
end

-- A simulated swipe over the exhibit turns its camera root; reported when it ends.
local function instanceExhibit()
  if not LuaHelper.HasAsset(EXHIBIT_TEMPLATE) then
    log("the template " .. EXHIBIT_TEMPLATE .. " is not in this content")
    return
  end
  local root = GameConfig.gameData and GameConfig.gameData.MainUIRoot
  -- The scripts keep the screen's pixel size in the configuration; drags are measured against it.
  GameConfig.width, GameConfig.height = engine.Screen.width, engine.Screen.height
  LuaHelper.LoadGameObject(EXHIBIT_TEMPLATE, root, function(go)
    if IsNull(go) then
      log("template " .. EXHIBIT_TEMPLATE .. " gave no instance")
      return
    end
    exhibit = go
    exhibitRoot = go.transform:Find("CameraRootH")
    local beauty = go:GetComponent(BeautyInteractive)
    beauty:SetCamera(nil, exhibitRoot, go.transform:Find("CameraRootV"))
    go:GetComponent(SimulateSwipeController):SwipeRightToLeft()
  end, true)
end

-- The share canvas also plays a two-second clip on the engine's video player
-- (red, green from 0.5 s, blue from 1.5 s); its frame at 1 s is read back,
-- then the share image is captured with the video in it.
local VIDEO_CLIP = "demo/video/harbor.mp4"
local VIDEO_PROBE_SECONDS = 1.0
local shareVideo  -- the player, its image, the capture, seconds since it was prepared

local function byte(v) return math.floor(v * 255 + 0.5) end

local function watchShareVideo(dt)
  if not shareVideo or not shareVideo.age then return end
  shareVideo.age = shareVideo.age + dt
  if shareVideo.age < VIDEO_PROBE_SECONDS then return end
  local texture = shareVideo.image.texture
  if IsNull(texture) then
    log("the video shows no texture")
  else
    local c = texture:GetPixel(math.floor(texture.width / 2), math.floor(texture.height / 2))
    log(string.format("video frame at 1.0 s shows (%d, %d, %d)", byte(c.r), byte(c.g), byte(c.b)))
  end
  local capture = shareVideo.capture
  shareVideo = nil
  capture()
end

-- A camera over a small canvas (a curved line, a gradient card, the video) captured as a share image.
local function shareImage()
  if not LuaHelper.HasAsset(SHARE_TEMPLATE) then
    log("the template " .. SHARE_TEMPLATE .. " is not in this content")
    return
  end
  LuaHelper.LoadGameObject(SHARE_TEMPLATE, nil, function(go)
    if IsNull(go) then
      log("template " .. SHARE_TEMPLATE .. " gave no instance")
      return
    end
    local path = LuaHelper.GetPersistentDataPath("/share_demo.png")  -- the facade joins without a separator
    local function capture()
      LuaHelper.CreateShareImage(320, 240, path, function(result)
        log(string.format("share image 320 x 240 written to %s (%d)", path, math.floor(result)))
      end, false)
    end
    local video = go.transform:Find("ShareCanvas/Video")
    local player = video and video.gameObject:GetComponent(Lumora.GameFramework.CustomVideoPlayer)
    if IsNull(player) or not LuaHelper.HasAsset(VIDEO_CLIP) then
      log("the video " .. VIDEO_CLIP .. " is not in this content")
      capture()
      return
    end
    shareVideo = {image = video.gameObject:GetComponent(engine.UI.RawImage), capture = capture}
    player:SetPrepareCompleted(function(ok)
      if ok and shareVideo then shareVideo.age = 0 end
    end)
    player:PlayWithName(VIDEO_CLIP, false)
  end, true)
end

local function watchExhibit()
  if IsNull(exhibit) or not exhibitRoot then return end
  if exhibit:GetComponent(SimulateSwipeController):GetIsSwiping() then return end
  local turn = exhibitRoot.localEulerAngles.y
  if turn > 180 then turn = turn - 360 end
  local platform = GooglePlayGamesPlatformManager.Instance
  log(string.format("swipe turned the exhibit by %.1f°; PC or ChromeOS: %s", turn,
    tostring(platform ~= nil and platform.IsAnyValidPlatform)))
  exhibitRoot = nil
  LuaHelper.ReleaseGameObject(exhibit)
end

-- The world map over the demo map: the scripts answer its kingdom questions,
-- send it a small fog table, and after its first frame read one cell.
local WORLD_TEMPLATE = "demo/world/world_map.prefab"
local worldMap, worldFrames  -- the world map instance, and frames since it came

local function instanceWorldMap()
  if not LuaHelper.HasAsset(WORLD_TEMPLATE) then
    log("the template " .. WORLD_TEMPLATE .. " is not in this content")
    return
  end
  LuaHelper.LoadGameObject(WORLD_TEMPLATE, nil, function(go)
    if IsNull(go) then
      log("template " .. WORLD_TEMPLATE .. " gave no instance")
      return
    end
    local G = Lumora.GameFramework
    local ctrl = go:GetComponent(G.WorldMapController)
    ctrl:RegisterGetKingdomInfo(function(x, z) return "Kingdom " .. x .. "," .. z, "" end)
    ctrl:RegisterLodChange(G.LodChangeHandler(function(lod) log("world map level now " .. lod) end))
    -- Fog chunks of 8 cells in groups of 2 × 2: the group at (0, 0) has chunks (0, 0) and (1, 0) explored.
    G.WorldDataHelper.SetFogData(8, 2, {nodes = {[3] = {grids = 5}}})
    worldMap, worldFrames = go, 0
  end, true)
end

-- The territory of one alliance (id 5, one building of type 2 at kingdom cell
-- (30, 30), Active) as a byte block in the default field widths.
local function sendTerritory(ctrl)
  ctrl:SetTerritoryDataFieldSize(2, 3, 1, 1, 2, 3, 2, 2, 1)
  ctrl:SetTerritoryData(1, 32, 32, string.char(0, 1, 0, 0, 5, 1, 2, 0, 1, 0, 0, 7, 0, 30, 0, 30, 1))
end

local function logTerritory(ctrl)
  local inside, insideState = ctrl:GetTerritoryAlliance(1, 28, 31)
  local outside, outsideState = ctrl:GetTerritoryAlliance(1, 40, 40)
  log(string.format("territory: cell (28, 31) alliance %d state %d, cell (40, 40) alliance %d state %d",
    inside, insideState, outside, outsideState))
end

-- The world map's dynamic layer: made on the second frame, asked a frame
-- later whether the camera's cell and a far one are shown.
local function watchDynamicLayer()
  if worldFrames ~= 2 and worldFrames ~= 3 then return end
  local root = worldMap.transform:Find("MapRoot")
  local layer = root:Find("Managers"):Find("DynamicLayer").gameObject
      :GetComponent(Lumora.GameFramework.MapDynamicLayerBehaviour)
  if worldFrames == 2 then
    layer:Init()
    return
  end
  local camera = root:Find("CameraRoot").localPosition
  log(string.format("dynamic layer: camera cell visible %s, far cell visible %s",
    tostring(layer:InPositionVisible(camera)), tostring(layer:InPositionVisible({x = 5000, y = 0, z = 5000}))))
end

local function watchWorldMap()
  if IsNull(worldMap) then return end
  worldFrames = worldFrames + 1
  if worldFrames < 2 then return end
  watchDynamicLayer()
  local ctrl = worldMap:GetComponent(Lumora.GameFramework.WorldMapController)
  if worldFrames == 2 then
    local W = Lumora.GameFramework.WorldDataHelper
    log(string.format("world map: level %d, cell (30, 30) mask %d terrain %d, fog at (3, 3) %s, at (40, 40) %s",
      ctrl.CurrentLod, ctrl:GetGridMask(30, 30), ctrl:GetTerrainType(30, 30), tostring(W.HasFog(3, 3)),
      tostring(W.HasFog(40, 40))))
    sendTerritory(ctrl)
  end
  -- The block is parsed at once; the mask fills over the next frames.
  if worldFrames < 5 then return end
  logTerritory(ctrl)
  LuaHelper.ReleaseGameObject(worldMap)
  worldMap = nil
end

-- A table saved as a script into the application data (one value holds a
-- quote), then listed as changed since the start of time.
-- A small memory-snapshot file, written and uploaded to the snapshot service
-- (the dev server, from --service-base); the server's log lists the form.
local function uploadSnapshot()
  local path = LuaHelper.GetPersistentDataPath("/snapshot/demo_snapshot.txt")
  LuaHelper.SaveTextToFile("demo snapshot: " .. collectgarbage("count") .. " KiB\n", path)
  LuaHelper.UploadLuaSnapshot(1, path, "demo", "")
  log("snapshot " .. path .. " sent to the snapshot service")
end

local function saveTable()
  LuaHelper.SaveLuaTable("demo/saved_table.lua", {{name = 'the "harbor" gate', level = 3, open = true}})
  local changed = LuaHelper.GetModifyLuaFile(0, "demo")
  for name in string.gmatch(changed, "[^,]+") do
    if name == "saved_table" then
      log("saved_table written and listed as changed")
      return
    end
  end
  log("saved_table is not listed as changed: " .. changed)
end

-- A sproto message by hand, for the schema the demo sends itself: fields
-- {tag, value} in ascending tags, a value a small integer or a string of bytes.
local function sprotoStruct(fields)
  local records, data, last = {}, {}, -1
  for _, f in ipairs(fields) do
    local tag, value = f[1], f[2]
    if tag > last + 1 then records[#records + 1] = (tag - last - 1) * 2 - 1 end
    last = tag
    if type(value) == "number" then
      records[#records + 1] = (value + 1) * 2
    else
      records[#records + 1] = 0
      data[#data + 1] = little32(#value) .. value
    end
  end
  local out = {string.char(#records % 256, math.floor(#records / 256))}
  for _, n in ipairs(records) do out[#out + 1] = string.char(n % 256, math.floor(n / 256)) end
  return table.concat(out) .. table.concat(data)
end

local function sprotoList(elements)
  local out = {}
  for i, e in ipairs(elements) do out[i] = little32(#e) .. e end
  return table.concat(out)
end

-- One message through "sproto.core": encoded, zero-packed, unpacked, decoded.
-- The schema: .Greeting { text 0 : string  count 1 : integer  ids 2 : *integer }
local function sprotoRoundTrip()
  local core = require "sproto.core"
  local function field(name, buildin, tag, array)
    return sprotoStruct({{0, name}, {1, buildin}, {3, tag}, array and {4, 1} or nil})
  end
  local greeting = sprotoStruct({{0, "Greeting"},
                                 {1, sprotoList({field("text", 2, 0), field("count", 0, 1), field("ids", 0, 2, true)})}})
  local ok, result = pcall(function()
    local sp = core.newproto(sprotoStruct({{0, sprotoList({greeting})}}))
    local st = core.querytype(sp, "Greeting")
    local message = {text = "hello from the harbor", count = 3, ids = {7, 2 ^ 40}}
    local packed = core.pack(core.encode(st, message))
    local back = core.decode(st, core.unpack(packed))
    core.deleteproto(sp)
    local same = back.text == message.text and back.count == 3 and back.ids[1] == 7 and back.ids[2] == 2 ^ 40
    return same and #packed or nil
  end)
  if ok and result then
    log(string.format("sproto round trip ok (%d bytes)", result))
  else
    log("sproto round trip failed: " .. tostring(result))
  end
end

-- The sprite-direction object of the render set-up: two directions of two
-- states over its children "Front" and "Back"; direction 1 shows "Back".
local function logSpriteDirection(setup)
  local holder = LuaHelper.FindChildByName(setup, "Direction Sprite")
  local direct = holder and holder:GetComponent(SpriteDirect)
  if IsNull(direct) then
    log("sprite direction: the render set-up has no SpriteDirect")
    return
  end
  direct:SetDirect(1)
  direct:SetState(1)
  local shown = {}
  for _, name in ipairs({"Front", "Back"}) do
    if holder.transform:Find(name).gameObject.activeSelf then shown[#shown + 1] = name end
  end
  log(string.format("sprite direction: %d directions, direction 1 state 1 shows %s", direct:GetCount(),
    #shown > 0 and table.concat(shown, ", ") or "nothing"))
end

-- The fake lights: a manager without a camera and two lights, made at once
-- after their build shader is held; the update nudges one light every frame
-- so that every frame rebuilds the light index texture.
local FAKE_LIGHTS_TEMPLATE = "demo/prefabs/fake_lights.prefab"
local fakeLights, nudgedLight  -- the fake-light set, the light moved every frame
local function instanceFakeLights()
  if not LuaHelper.HasAsset(FAKE_LIGHTS_TEMPLATE) then return end
  fakeLightShader = LuaHelper.LoadAssetImmediate(FAKE_LIGHT_SHADER, "Shader")
  if IsNull(fakeLightShader) then log("the shader " .. FAKE_LIGHT_SHADER .. " did not load") end
  fakeLights = LuaHelper.LoadGameObjectImmediate(FAKE_LIGHTS_TEMPLATE, nil)
  if IsNull(fakeLights) then
    log("template " .. FAKE_LIGHTS_TEMPLATE .. " gave no instance")
    return
  end
  nudgedLight = fakeLights.transform:GetChild(1)
  log(string.format("fake lights %s with %d lights", fakeLights.name, fakeLights.transform.childCount))
end

local function nudgeFakeLight(frames)
  if IsNull(nudgedLight) then return end
  nudgedLight.localPosition = {x = 30 + (frames % 2) * 0.01, y = 0, z = 10}
end

-- The render set-up's decorations: five rocks of one material batched into
-- one combined mesh, and a visibility controller over the last of them,
-- registered for the rotating frustum tests.
local function registerDecorations(go)
  local decor = LuaHelper.FindChildByName(go, "Decorations")
  if IsNull(decor) then return end
  local G = Lumora.GameFramework
  local ctrl = decor:GetComponent(G.VisibleController)
  G.VisibleControllerMgr.Instance:Add(ctrl)
  log(string.format("decorations: %d batch marks, one visibility controller registered",
    decor.transform.childCount))
end

-- The render set-up's backdrop: one group of its material modifier fades
-- the tint from red to blue over 0.5 s and switches a keyword; the
-- completion comes once, in the frame the fade ended.
local function fadeBackdrop(go)
  local backdrop = LuaHelper.FindChildByName(go, "Modifier Backdrop")
  local modifier = backdrop and backdrop:GetComponent(MaterialPropertyModifier)
  if IsNull(modifier) then return end
  local started = engine.Time.time
  modifier:ApplyBgGroupIndex(0, {name = backdrop.name}, function(owner)
    log(string.format("material modifier: %s faded in %.2f s, ended at frame time %.2f s", owner.name,
      engine.Time.time - started, engine.Time.time))
  end)
end

-- The render set-up: a main camera with the post-processing stack and its
-- quality switch, a UI camera hosting the stack's final image.
local function instanceRenderSetup()
  if not LuaHelper.HasAsset(RENDER_TEMPLATE) then
    log("the template " .. RENDER_TEMPLATE .. " is not in this content")
    return
  end
  LuaHelper.LoadGameObject(RENDER_TEMPLATE, nil, function(go)
    if IsNull(go) then
      log("template " .. RENDER_TEMPLATE .. " gave no instance")
      return
    end
    renderSetup = go
    local on = {}
    for _, path in ipairs(GRADING_SHADERS) do
      if IsNull(LuaHelper.LoadAssetImmediate(path, "Shader")) then log("the shader " .. path .. " did not load") end
    end
    for _, name in ipairs({"TdFXAA3", "TdBloom", "TdFinal", "TdToneMapping", "TdColorGrading"}) do
      local e = LuaHelper.SetPostProcessState(name, true)
      if e ~= nil then on[#on + 1] = e.Title end
    end
    log(string.format("render set-up %s at quality level %s: %s", go.name,
      tostring(LuaHelper.CurrentQualitySettingLevel), #on > 0 and table.concat(on, ", ") or "no effects"))
    logSpriteDirection(go)
    -- Night falls at once: the set-up's day/night switch lights its building.
    local G = Lumora.GameFramework
    G.DayNightLight.SetDayNightPercent(0.9, true)
    log(string.format("day/night percent %.2f: lights %s", G.DayNightLight.Percent,
      G.BuildingWithLighting.DefaultLayer ~= 0 and "follow the night" or "have no layer"))
    registerDecorations(go)
    fadeBackdrop(go)
  end, true)
end

-- The carousel template: a looped gallery of three items over five data,
-- moved one item right once its first snap has landed, and a pinball that
-- replays a one-second path whose middle point hits id 7. Then the row
-- template made while the language is "arab", so that it mirrors itself.
local GALLERY_TEMPLATE = "demo/prefabs/gallery.prefab"
local ROW_TEMPLATE = "demo/prefabs/rtl_row.prefab"
local gallery  -- the gallery instance, kept for the run
local carousel, carouselMoved, focusedData  -- the carousel, whether it was moved, the focused data
local pinballHits = {}

local function reportGallery()
  if carouselMoved ~= "done" or #pinballHits < 2 then return end
  carouselMoved = "reported"
  log(string.format("carousel moved to data %d; pinball hit %s", focusedData,
                    table.concat(pinballHits, ", then ")))
end

local function mirrorRow()
  if not LuaHelper.HasAsset(ROW_TEMPLATE) then
    log("the template " .. ROW_TEMPLATE .. " is not in this content")
    return
  end
  GameConfig.Language = "arab"
  local row = LuaHelper.LoadGameObjectImmediate(ROW_TEMPLATE, nil)
  GameConfig.Language = "en"
  if IsNull(row) then
    log("template " .. ROW_TEMPLATE .. " gave no instance")
    return
  end
  local rt = row.transform
  local names = {}
  for i = 0, rt.childCount - 1 do names[#names + 1] = rt:GetChild(i).gameObject.name end
  log(string.format("mirrored row for arab: anchors %g..%g, children %s", rt.anchorMin.x, rt.anchorMax.x,
                    table.concat(names, " ")))
  LuaHelper.ReleaseGameObject(row)
end

local function instanceGallery()
  if not LuaHelper.HasAsset(GALLERY_TEMPLATE) then
    log("the template " .. GALLERY_TEMPLATE .. " is not in this content")
    return
  end
  LuaHelper.LoadGameObject(GALLERY_TEMPLATE, nil, function(go)
    if IsNull(go) then
      log("template " .. GALLERY_TEMPLATE .. " gave no instance")
      return
    end
    gallery = go
    carousel = go:GetComponent(UICrossGalleryScroll)
    local items = {}
    for i = 0, 2 do
      local item = go.transform:Find("Item" .. i).gameObject:GetComponent(UICrossGalleryScrollItem)
      item.OnFocus = function() focusedData = item.DataIndex end
      items[#items + 1] = item
    end
    carousel:Init(function(item, key, data) end)
    carousel:Refresh(items, 0, 5)
    carouselMoved = "waiting"
    local ball = go.transform:Find("Ball").gameObject:GetComponent(PinBallUI)
    ball:RegisterEvent(function(id)
      pinballHits[#pinballHits + 1] = tostring(id)
      reportGallery()
    end)
    ball:PlayPath(1.0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0.5, 7, 1, 1, 90, 1, 0, 2, 2, 180})
    mirrorRow()
  end, true)
end

-- Moves the carousel once its refresh snap has landed, then reports when the move has.
local function watchGallery()
  if not carousel or IsNull(gallery) or carousel:IsMoving() then return end
  if carouselMoved == "waiting" then
    carouselMoved = "moving"
    carousel:MoveRightToCenter()
  elseif carouselMoved == "moving" then
    carouselMoved = "done"
    reportGallery()
  end
end

-- A login through the SDK facade, which the headless SDK answers; the
-- listener logs the outcome only, nothing of the session.
local function sdkLogin()
  TandrelAccountDelegate.OnLoginSuccessEvent:AddListener(function(session)
    log("SDK login success")
  end)
  SDKHelper.SDKLogin()
end

-- A flight tween on a new scene object: (0, 0, 0) to (4, 0, 0) in 0.5 s.
local function flyLinearTween()
  local flyer = engine.GameObject.New("demo_flyer")
  local tween = flyer:AddComponent(Lumora.GameFramework.LinearTween)
  local started = engine.Time.time
  tween:Run(0, 0, 0, 4, 0, 0, 0.5, System.Action(function()
    local p = flyer.transform.localPosition
    log(string.format("linear flight landed at (%.2f, %.2f, %.2f) after %.2f s", p.x, p.y, p.z,
      engine.Time.time - started))
    engine.GameObject.Destroy(flyer)
  end))
end

-- A battle bullet from the demo bundle flies (0, 0, 0) → (10, 0, 0) in
-- 0.5 s; its end callback logs where it landed and releases the instance.
local BULLET_TEMPLATE = "demo/effects/bullet.prefab"

local function flyBattleBullet()
  if not LuaHelper.HasAsset(BULLET_TEMPLATE) then
    log("the template " .. BULLET_TEMPLATE .. " is not in this content")
    return
  end
  LuaHelper.LoadGameObject(BULLET_TEMPLATE, nil, function(go)
    if IsNull(go) then
      log("template " .. BULLET_TEMPLATE .. " gave no instance")
      return
    end
    local bullet = go:GetComponent(BattleBulletController)
    bullet.onEnd = function()
      local p = go.transform.position
      log(string.format("battle bullet landed at (%.2f, %.2f, %.2f)", p.x, p.y, p.z))
      LuaHelper.ReleaseGameObject(go)
    end
    bullet:StartLineFly(0, 0, 0, 10, 0, 0, 0.5, 0)
  end, true)
end

-- The demo garden (20 × 20 cells), streamed: after its first frame the
-- layout's trees are filled and one line reports them.
local GARDEN_TEMPLATE = "demo/prefabs/garden.prefab"
local garden, gardenFrames  -- the garden instance, and frames since it came

local function instanceGarden()
  if not LuaHelper.HasAsset(GARDEN_TEMPLATE) then
    log("the template " .. GARDEN_TEMPLATE .. " is not in this content")
    return
  end
  LuaHelper.LoadGameObject(GARDEN_TEMPLATE, nil, function(go)
    if IsNull(go) then
      log("template " .. GARDEN_TEMPLATE .. " gave no instance")
      return
    end
    garden, gardenFrames = go, 0
  end, true)
end

-- Then one tree is felled, and half a second later (past the tick that
-- removes felled trees) a second line reports the fall.
local gardenFell  -- {x, z, trees before, seconds since the fall}

local function watchGarden(dt)
  if IsNull(garden) then return end
  gardenFrames = gardenFrames + 1
  if gardenFrames < 2 then return end
  local ctrl = garden:GetComponent(Lumora.GameFramework.GardenMapController)
  if not gardenFell then
    ctrl:FillFullTree()
    ctrl:RefreshNoneFogTreeLoad()
    local texture = ctrl:GetMaskTexture()
    local width = IsNull(texture) and 0 or texture.width
    log(string.format("garden: map width %d, %d layout trees, %d trees, %d reachable, IsCanPut(12, 12, 2, 2, 1) %s",
      width, ctrl:GetTreeTotal(), ctrl:GetTreeCount(), #ctrl:GetUnSurroundTrees(), tostring(ctrl:IsCanPut(12, 12, 2, 2, 1))))
    gardenFell = {4, 4, ctrl:GetTreeCount(), 0}
    ctrl:SetTreeFall(4, 4)
    return
  end
  if gardenFell[4] < 0 then return end  -- reported: the walker has the garden now
  gardenFell[4] = gardenFell[4] + dt
  if gardenFell[4] < 0.5 then return end
  local x, z = gardenFell[1], gardenFell[2]
  log(string.format("garden: felled (%d, %d): trees %d -> %d, HasFog %s, %d reachable",
    x, z, gardenFell[3], ctrl:GetTreeCount(), tostring(ctrl:HasFog(x, z)), #ctrl:GetUnSurroundTrees()))
  gardenFell[4] = -1
  walkGarden(ctrl)
end

-- A path manager over the demo garden (two path cells a garden cell, searches
-- on the workers) and the garden's walker sent across it; the registered
-- update drives the walk, and the garden goes once the walker has arrived.
local gardenWalker, gardenWalkTime
function walkGarden(ctrl)
  local walker = LuaHelper.FindChildByName(garden, "Walker")
  local agent = not IsNull(walker) and walker:GetComponent(PathAgent) or nil
  if IsNull(agent) then
    LuaHelper.ReleaseGameObject(garden)
    garden = nil
    return
  end
  local paths = PathManager.CreateInstance()
  paths.ShowLog = false
  paths:Init(ctrl, 0, 0, 20, 20, 2)
  agent:Init()
  agent:SetPathManager(paths)
  agent.Speed = 24
  -- The walk starts right after the result: its points and length are known then.
  local fixedPath
  agent.onResultPath = System.Action_bool_bool(function(found, fixed)
    fixedPath = fixed
    if not found then log("garden path: found false, fixed false, 0 points") end
  end)
  agent.onStartPath = System.Action(function()
    log(string.format("garden path: found true, fixed %s, %d points, length %.2f", tostring(fixedPath),
      #agent.paths, agent.PathLen))
  end)
  agent.onFinishPath = System.Action(function()
    log(string.format("garden walker arrived after %.2f s", gardenWalkTime))
    gardenWalker = nil
    LuaHelper.ReleaseGameObject(garden)
    garden = nil
  end)
  gardenWalker, gardenWalkTime = agent, 0
  agent:SetDest(18.5, 17.5, 0)
end

local function stepGardenWalker(dt)
  if IsNull(gardenWalker) then return end
  gardenWalkTime = gardenWalkTime + dt
  gardenWalker:UpdateLogic(dt)
end

-- A vertex-animated soldier: its controller logs the end of the non-looping
-- "v_fire" clip and the instance is released after that line.
local GPU_SOLDIER_TEMPLATE = "demo/gpuanim/soldier.prefab"

local function instanceGpuSoldier()
  if not LuaHelper.HasAsset(GPU_SOLDIER_TEMPLATE) then
    log("the template " .. GPU_SOLDIER_TEMPLATE .. " is not in this content")
    return
  end
  LuaHelper.LoadGameObject(GPU_SOLDIER_TEMPLATE, nil, function(go)
    if IsNull(go) then
      log("template " .. GPU_SOLDIER_TEMPLATE .. " gave no instance")
      return
    end
    local ctrl = go:GetComponent(GPUAnimatorController)
    ctrl.onClipPlayEnd = function(clip)
      log("gpu animator clip ended: " .. clip)
      LuaHelper.ReleaseGameObject(go)
    end
    ctrl:Play("v_fire", 0, false)
  end, true)
end

-- A one-second timeline with one notify clip at 0.5 s, played through its
-- controller; the instance goes when the timeline ends.
local function playPlotTimeline()
  if not LuaHelper.HasAsset(PLOT_TEMPLATE) then
    log("the template " .. PLOT_TEMPLATE .. " is not in this content")
    return
  end
  LuaHelper.LoadGameObject(PLOT_TEMPLATE, nil, function(go)
    if IsNull(go) then
      log("template " .. PLOT_TEMPLATE .. " gave no instance")
      return
    end
    local ctrl = go:GetComponent(SimpleTimelineController)
    ctrl.onNotify = function(type, param1, param2, param3, param4)
      log(string.format("timeline notify: type %d, param1 %d", type, param1))
    end
    ctrl.onEnd = function()
      log(string.format("timeline ended after %.1f s", ctrl:GetDuration()))
      LuaHelper.ReleaseGameObject(go)
    end
    ctrl:Play()
  end, true)
end

-- The water tiling rules: a 3 x 3 pond, all water, each cell's rule found
-- from its eight neighbours; one line lists the cells and their values.
local WATER_TILES = "demo/tiles/water_tiles.asset"

local function waterTiles()
  if not LuaHelper.HasAsset(WATER_TILES) then
    log("the water tiles " .. WATER_TILES .. " are not in this content")
    return
  end
  LuaHelper.LoadAsset(WATER_TILES, TileConfig, function(tiles)
    if IsNull(tiles) then
      log("the water tiles did not load")
      return
    end
    tiles:SetGrids({{true, true, true}, {true, true, true}, {true, true, true}})
    local cells, values = 0, {}
    tiles:ForeachTile(function(row, col, rule)
      cells = cells + 1
      values[#values + 1] = tostring(tiles:CaclTileValue(row, col))
    end)
    log(string.format("water tiles: %d cells, values %s", cells, table.concat(values, " ")))
    LuaHelper.UnloadAsset(WATER_TILES)
  end, true, true)
end

-- A table through the scripts' MessagePack module and back.
local function cmsgpackRoundTrip()
  local cmsgpack = require "cmsgpack"
  local sent = {channel = "world", seq = 42, tags = {"dock", "harbor"}, ratio = 0.75}
  local packed = cmsgpack.pack(sent)
  local back = cmsgpack.unpack(packed)
  local same = back.channel == sent.channel and back.seq == sent.seq and back.ratio == sent.ratio
    and #back.tags == 2 and back.tags[1] == "dock" and back.tags[2] == "harbor"
  log(string.format("cmsgpack round trip %s (%d bytes)", same and "ok" or "failed", #packed))
end

-- A small message described in .proto text, through protoc and pb and back.
local function pbRoundTrip()
  local ok, problem = pcall(function()
    assert(require("protoc"):load([[
      syntax = "proto3";
      package demo;
      message Berth { string ship = 1; uint32 dock = 2; repeated int32 crates = 3; }
    ]], "demo.proto"))
  end)
  if not ok then
    log("pb: the demo message did not load: " .. tostring(problem))
    return
  end
  local sent = {ship = "Cobalt Wren", dock = 7, crates = {3, 1, 4}}
  local bytes = pb.encode("demo.Berth", sent)
  local back = pb.decode("demo.Berth", bytes)
  local same = back.ship == sent.ship and back.dock == sent.dock and #back.crates == 3
    and back.crates[1] == 3 and back.crates[3] == 4
  log(string.format("pb round trip %s (%d bytes)", same and "ok" or "failed", #bytes))
end

function main()
  log("main started, resource version " .. tostring(HotFixConfig.resVersion))
  cmsgpackRoundTrip()
  pbRoundTrip()
  chatGate()
  webSocketEcho()
  LuaHelper.RegisterFunc(900, function(key) return TEXTS[key] end)
  loadData()
  instanceTemplate()
  instanceEffect()
  instanceStripAvatar()
  crowdSprites()
  instanceButton()
  instanceTimer()
  instanceForm()
  download()
  sound()
  saveTable()
  sprotoRoundTrip()
  sdkLogin()
  watchScreen()
  instanceExhibit()
  instanceWorldMap()
  instanceSchemes()
  instanceFakeLights()
  instanceRenderSetup()
  instanceGallery()
  shareImage()
  flyLinearTween()
  flyBattleBullet()
  uploadSnapshot()
  instanceGarden()
  instanceGpuSoldier()
  playPlotTimeline()
  waterTiles()
  local elapsed, frames, killed = 0, 0, false
  LuaHelper.RegisterLuaUpdate(function(dt)
    elapsed = elapsed + dt
    frames = frames + 1
    watchEffect(dt)
    watchStripAvatar(dt)
    watchCrowd()
    watchTimer(elapsed)
    if frames == 1 then log(string.format("first update: dt %.4f", dt)) end
    tapButton()
    holdButton()
    turnScreen()
    watchExhibit()
    watchWorldMap()
    watchSchemes()
    watchGallery()
    watchGarden(dt)
    stepGardenWalker(dt)
    nudgeFakeLight(frames)
    watchShareVideo(dt)
    -- The video's frame at 1 s is waited for (a few seconds at most).
    if not killed and elapsed >= RUN_SECONDS and (not shareVideo or elapsed >= RUN_SECONDS + 3) then
      killed = true
      log(string.format("%d frames in %.1f s: ending the application", frames, elapsed))
      if not IsNull(banner) then LuaHelper.ReleaseGameObject(banner) end
      if not IsNull(button) then LuaHelper.ReleaseGameObject(button) end
      if not IsNull(screenWatch) then LuaHelper.ReleaseGameObject(screenWatch) end
      if not IsNull(timer) then LuaHelper.ReleaseGameObject(timer) end
      if not IsNull(form) then LuaHelper.ReleaseGameObject(form) end
      if not IsNull(schemes) then LuaHelper.ReleaseGameObject(schemes) end
      if not IsNull(renderSetup) then LuaHelper.ReleaseGameObject(renderSetup) end
      if not IsNull(fakeLights) then LuaHelper.ReleaseGameObject(fakeLights) end
      if not IsNull(gallery) then LuaHelper.ReleaseGameObject(gallery) end
      LuaHelper.KillApplication()
    end
  end)
  log("update registered")
end
