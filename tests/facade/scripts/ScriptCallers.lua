-- The components that call scripts, as ScriptCallersTest drives them. Each
-- rows[name] makes its component on fresh objects, hands it Hit as the
-- callback (more than once where it keeps a list) and answers:
--   subject   the scene object the callback belongs to
--   listener  the component that calls (may be on the subject), or a list
--             of them
--   clear     removes or clears the callbacks it was given
--   runner    the hidden object that runs it, when one does
--   fire      makes it call (the natives inject input and step frames)
--   rest      after a deferred destroy: true when what should still have
--             happened did (false and a message otherwise)
--   once      the event would call the script again after the first call:
--             once its caller is gone at once, the rest of it reaches nobody
-- The first Hit takes the case's action on it; every later Hit counts.

rows = {}

-- The natives that make objects leave them in `made`: here they answer it.
for _, name in ipairs({"NewPanel", "NewRect", "NewObject", "NewTabButtonGroup", "NewDirector", "NewAnimated", "NewPlayer", "NewSoldier", "NewMarch", "NewVariableMarch", "NewRoundedPath", "NewExhibit", "NewRig", "NewBackFinger", "NewTarget2D"}) do
  local native = _G[name]
  _G[name] = function(...)
    native(...)
    local m = made
    made = nil
    return m
  end
end

local Act = {}
-- A row whose subject is no scene object says how it goes (destroy) and
-- how to tell (gone); one whose runner is no object, how to stop it.
function Act.immediate(r)
  if r.destroy then r.destroy() else LuaHelper.DestroyImmediate(r.subject) end
end
function Act.deferred(r) LuaHelper.Destroy(r.subject) end
function Act.listener(r)
  -- A row whose callers are several components names them all.
  if type(r.listener) == "table" then
    for _, l in ipairs(r.listener) do LuaHelper.DestroyImmediate(l) end
  else
    LuaHelper.DestroyImmediate(r.listener)
  end
end
function Act.clear(r) r.clear() end
function Act.scene() LoadEmptyScene() end
function Act.runner(r)
  if r.stopRunner then r.stopRunner() else LuaHelper.DestroyImmediate(r.runner()) end
end

local current, action, acted, settled
hits = 0

function Hit()
  hits = hits + 1
  if not acted then
    acted = true
    Act[action](current)
  end
  return true
end

local function destroyed(o) return IsNull(o) end

function Begin(name, what)
  hits, acted, action = 0, false, what
  local make = rows[name]
  assert(make, "no row " .. name)
  current = make()
end

function Fire()
  current.fire()
  assert(hits > 0, "the callback was never called")
end

-- The event is over: a second firing reaches nobody.
function AfterEvent()
  settled = hits
  pcall(current.fire)
end

function Verify()
  assert(hits == settled, string.format("called again after its caller went (%d, then %d)", settled, hits))
  if action == "immediate" or action == "deferred" or action == "scene" then
    assert(current.subject ~= nil or current.gone, "the row names no subject")
    local gone = current.gone and current.gone() or (not current.gone and destroyed(current.subject))
    assert(gone, "the subject outlived the frame")
  end
  if current.once and (action == "immediate" or action == "listener" or action == "runner") then
    assert(settled == 1, string.format("the event went on calling after its caller went (%d calls)", settled))
  end
  if action == "deferred" and current.rest then
    local ok, why = current.rest()
    assert(ok, why or "the rest of the event did not happen")
  end
end

-- ---------------------------------------------------------------- ui/: pointer listeners

rows["ClickListener.AddClick"] = function()
  local go = NewPanel("clicked")
  local image = go:GetComponent(engine.UI.Image)
  ClickListener.AddClick(image, Hit, false)
  ClickListener.AddClick(image, Hit, false)
  local l = go:GetComponent(ClickListener)
  return {
    subject = go, listener = l, fire = Tap,
    clear = function() ClickListener.RemoveAll(image) end,
    rest = function() return hits == 2, "the second callback of the click" end,
  }
end

local function trigger(kind, fire)
  return function()
    local go = NewPanel("triggered")
    EventTriggerListener["Add" .. kind](go, Hit)
    EventTriggerListener["Add" .. kind](go, Hit)
    return {
      subject = go, listener = EventTriggerListener.Get(go), fire = fire,
      clear = function() EventTriggerListener["Clear" .. kind](go) end,
      rest = function() return hits == 2, "the second callback" end,
    }
  end
end
rows["EventTriggerListener.AddDown"] = trigger("Down", Tap)
rows["EventTriggerListener.AddClick"] = trigger("Click", Tap)
rows["EventTriggerListener.AddEnter"] = trigger("Enter", Hover)
rows["EventTriggerListener.AddExit"] = trigger("Exit", function() Hover() Leave() end)

-- ---------------------------------------------------------------- ui/: controls

local function tabs()
  local go = NewRect("tabs")
  local controller = go:AddComponent(UITabController)
  local list = {}
  for i = 1, 3 do list[i] = NewRect("tab" .. i):AddComponent(UITab) end
  return go, controller, list
end

rows["UITabController.Refresh"] = function()
  local go, controller, list = tabs()
  controller:Init(list, function() Hit() end, function() return Hit() end, true)
  return {
    subject = go, listener = controller,
    fire = function() controller:Refresh(3, 1) end,
    clear = function() controller:Init(list, nil, nil, true) end,
    rest = function() return hits == 3 and list[2].m_IsSelected, "every tab refreshed, the second selected" end,
  }
end

rows["UITabController.OnTabChange"] = function()
  local go, controller, list = tabs()
  controller:Init(list, nil, function() return Hit() end, true)
  return {
    subject = go, listener = controller,
    fire = function() controller:OnTabChange(list[3], 2) end,
    clear = function() controller:Init(list, nil, nil, true) end,
    rest = function() return list[3].m_IsSelected, "the tab the predicate let through is selected" end,
  }
end

rows["UITabButtonGroup.onTabSelected"] = function()
  local go = NewTabButtonGroup("group")
  local group = go:GetComponent(UITabButtonGroup)
  group.onTabSelected = Hit
  return {
    subject = go, listener = group,
    fire = function() group:SelectTab(1) end,
    clear = function() group.onTabSelected = nil end,
  }
end

rows["Typewriter.OnTypeWriteEnd"] = function()
  local go = NewRect("typed")
  go:AddComponent(engine.UI.Text)
  local writer = go:AddComponent(Typewriter)
  writer.OnTypeWriteEnd = Hit
  writer:StartTypewriting("abc", 0.01)
  return {
    subject = go, listener = writer,
    fire = function() Frames(6) end,
    clear = function() writer.OnTypeWriteEnd = nil end,
  }
end

-- ---------------------------------------------------------------- engine controls

rows["Button.onClick"] = function()
  local go = NewPanel("button")
  local button = go:AddComponent(engine.UI.Button)
  button.onClick:AddListener(Hit)
  button.onClick:AddListener(Hit)
  return {
    subject = go, listener = button, fire = Tap,
    clear = function() button.onClick:RemoveAllListeners() end,
  }
end

-- ---------------------------------------------------------------- module events

rows["ScreenResolutionMonitor.SCREEN_REAL_RESOLUTION_CHANGE"] = function()
  local go = NewObject("monitor")
  local monitor = go:AddComponent(ScreenResolutionMonitor)
  LuaHelper.RegisterFunc(9, Hit)
  Frames(1)
  local wide = true
  return {
    subject = go, listener = monitor,
    fire = function()
      wide = not wide
      if wide then Resize(800, 600) else Resize(600, 800) end
      Frames(2)
    end,
  }
end

-- ---------------------------------------------------------------- fx/: tweens

rows["ExTween.SetOnComplete"] = function()
  local go = NewObject("tweened")
  local handles = {}
  for i = 1, 2 do handles[i] = ExTween.MoveLocalX(go, i, 0.05):SetOnComplete(Hit) end
  return {
    subject = go, fire = function() Frames(6) end,
    clear = function() for _, h in ipairs(handles) do h:SetOnComplete(nil) end end,
    runner = function() return engine.GameObject.Find("~ExTween") end,
  }
end

-- ---------------------------------------------------------------- worldmap/: timers

rows["MarchDistanceSensor.Init"] = function()
  local go = NewObject("sensor")
  local target = NewObject("target")
  local sensors = {}
  for i = 1, 2 do
    sensors[i] = go:AddComponent(Lumora.GameFramework.MarchDistanceSensor)
    sensors[i]:Init(Hit)
    sensors[i]:StartMonitoring(target.transform, 1)
  end
  local far = false
  return {
    subject = go, listener = sensors,
    fire = function()
      far = not far
      target.transform.position = far and {x = 10, y = 0, z = 0} or {x = 0, y = 0, z = 0}
      Frames(10)
    end,
    clear = function() for _, s in ipairs(sensors) do s:Init(nil) end end,
    runner = function() return engine.GameObject.Find("~ExTimer") end,
    rest = function() return hits == 2, "the second sensor of the pass" end,
  }
end

-- ---------------------------------------------------------------- web callbacks

local function web(send)
  return function()
    local host = engine.GameObject.Find("TaskHost")
    send(Hit)
    return {
      subject = host,
      fire = function() for _ = 1, 2000 do if hits > 0 then return end Wait() end end,
      runner = function() return host end,
    }
  end
end
rows["LuaHelper.HttpGet"] = web(function(cb) LuaHelper.HttpGet(BASE .. "/text", cb) end)
rows["LuaHelper.HttpPostJson"] = web(function(cb) LuaHelper.HttpPostJson(BASE .. "/text", "{}", cb) end)

-- ---------------------------------------------------------------- fx/: effects that call in place

rows["BattleBulletController.onEnd"] = function()
  local go = NewObject("bullet")
  local bullet = go:AddComponent(BattleBulletController)
  bullet.IsIgnoreGlobalPause = true
  bullet.onEnd = Hit
  bullet:StartLineFly(0, 0, 0, 10, 0, 0, 0.05, 0)
  return {
    subject = go, listener = bullet, fire = function() Frames(6) end,
    clear = function() bullet.onEnd = nil end,
  }
end

rows["RoundTripCurvePosController.onEnd"] = function()
  local go = NewObject("roundtrip")
  local back = NewObject("back")
  local trip = go:AddComponent(RoundTripCurvePosController)
  trip.onEnd = Hit
  trip:StartPlay(0.05, 0.01, 0.05, {x = 0, y = 0, z = 0}, {x = 5, y = 0, z = 0}, back.transform, back.transform)
  return {
    subject = go, listener = trip, fire = function() Frames(12) end,
    clear = function() trip.onEnd = nil end,
  }
end

-- ---------------------------------------------------------------- ui/: held buttons

local function held(add)
  return function()
    local go = NewPanel("held")
    local button = go:AddComponent(ButtonLong)
    button[add](button, Hit)
    button[add](button, Hit)
    return {
      subject = go, listener = button,
      fire = function() Press() Frames(3) Release() end,
      rest = function() return hits == 2, "the second listener of the hold" end,
    }
  end
end
rows["ButtonLong.AddLongListener"] = held("AddLongListener")
rows["ButtonLong.AddLongEndListener"] = held("AddLongEndListener")

-- ---------------------------------------------------------------- ui/: rolling numbers

local function rolling(set)
  return function()
    local go = NewRect("rolling")
    local tween = go:AddComponent(UITweenNumber)
    tween.m_BeginNumber, tween.m_EndNumber, tween.m_Duration = 0, 10, 0.05
    tween[set](tween, Hit)
    return {
      subject = go, listener = tween,
      fire = function() tween:Play(0, 10, 0.05) Frames(6) end,
      clear = function() tween[set](tween, nil) end,
    }
  end
end
rows["UITweenNumber.SetOnNumberChanged"] = rolling("SetOnNumberChanged")
rows["UITweenNumber.SetOnAnimationEnd"] = rolling("SetOnAnimationEnd")

-- ---------------------------------------------------------------- ui/: the pin ball

rows["PinBallUI.RegisterEvent"] = function()
  local go = NewRect("ball")
  local ball = go:AddComponent(PinBallUI)
  ball:RegisterEvent(Hit)
  return {
    subject = go, listener = ball,
    fire = function()
      ball:PlayPath(0.1, 0, 0, 0, 0, {0, 1, 0, 0, 0, 0.05, 2, 1, 1, 0, 0.1, 3, 2, 2, 0})
      Frames(10)
    end,
    clear = function() ball:RegisterEvent(nil) end,
  }
end

-- ---------------------------------------------------------------- fx/: the UI tween components

rows["MatrixTween.PlayForward"] = function()
  local go = NewRect("matrix")
  local tween = go:AddComponent(UITween.MatrixTweenPosition)
  tween.AutoActiveForwardAnimation = false
  tween.TargetComponent = go.transform
  tween.TargetComponentType = 2
  tween.ForwardDuration = 0.05
  local played = false
  return {
    subject = go, listener = tween,
    -- Later plays have no callback: the first one's is not called again.
    fire = function()
      if not played then tween:PlayForward(Hit) else tween:PlayForward() end
      played = true
      Frames(6)
    end,
    clear = function() tween:Clean() end,
  }
end

-- ---------------------------------------------------------------- ui/: gestures

local function pinchListener(add, fire)
  return function()
    local go = NewPanel("pinched")
    local image = go:GetComponent(engine.UI.Image)
    UIPinchListener[add](image, Hit)
    return {
      subject = go, listener = go:GetComponent(UIPinchListener), fire = fire,
      -- Empties the callbacks and destroys the listener, from inside its call.
      clear = function() UIPinchListener.RemoveAll(image) end,
    }
  end
end
rows["UIPinchListener.AddPinch"] = pinchListener("AddPinch", Pinch)
rows["UIPinchListener.AddClick"] = pinchListener("AddClick", Tap)
rows["UIPinchListener.AddBeginDrag"] = pinchListener("AddBeginDrag", Drag)
rows["UIPinchListener.AddDrag"] = pinchListener("AddDrag", Drag)
rows["UIPinchListener.AddEndDrag"] = pinchListener("AddEndDrag", Drag)

local function slide(field, fire)
  return function()
    local go = NewPanel("slid")
    local s = go:AddComponent(InteractiveSlide)
    s[field] = Hit
    return {
      subject = go, listener = s, fire = fire or Drag,
      clear = function() s[field] = nil end,
    }
  end
end
rows["InteractiveSlide.onBeginDrag"] = slide("onBeginDrag")
rows["InteractiveSlide.onDrag"] = slide("onDrag")
rows["InteractiveSlide.onSlideEnd"] = slide("onSlideEnd")

-- The simulated swipe raises the drag on its own object, where the slide hears it.
local function swiped(field)
  return function()
    local go = NewPanel("swiped")
    local s = go:AddComponent(InteractiveSlide)
    local swipe = go:AddComponent(SimulateSwipeController)
    swipe.swipeDuration = 0.1
    s[field] = Hit
    return {
      subject = go, listener = {s, swipe},
      fire = function() swipe:SwipeRightToLeft() Frames(8) end,
      clear = function() s[field] = nil end,
    }
  end
end
rows["SimulateSwipeController.onBeginDrag"] = swiped("onBeginDrag")
rows["SimulateSwipeController.onDrag"] = swiped("onDrag")
rows["SimulateSwipeController.onSlideEnd"] = swiped("onSlideEnd")

local function scrolled(field)
  return function()
    local go = NewPanel("scrolled")
    local scroll = go:AddComponent(EventsScrollRect)
    scroll[field] = Hit
    return {
      subject = go, listener = scroll, fire = Drag,
      clear = function() scroll[field] = nil end,
    }
  end
end
rows["EventsScrollRect.onDragBegin"] = scrolled("onDragBegin")
rows["EventsScrollRect.onDrag"] = scrolled("onDrag")
rows["EventsScrollRect.onDragEnd"] = scrolled("onDragEnd")

-- ---------------------------------------------------------------- worldmap/: flight tweens

rows["LinearTween.Run"] = function()
  local go = NewObject("flying")
  local t = go:AddComponent(Lumora.GameFramework.LinearTween)
  t:Run(0, 0, 0, 1, 0, 0, 0.05, Hit)
  return {
    subject = go, listener = t, fire = function() Frames(6) end,
    clear = function() t:Cleanup() end,
  }
end

rows["ParabolaTween.Run"] = function()
  local go = NewObject("arcing")
  local t = go:AddComponent(Lumora.GameFramework.ParabolaTween)
  t:Run(0, 0, 1, 1, 100, 0, 1, Hit)
  return {
    subject = go, listener = t, fire = function() Frames(12) end,
    clear = function() t:Cleanup() end,
  }
end

-- ---------------------------------------------------------------- the WebSocket proxy

-- Frames until the callback count passes `from`: a few seconds for the first
-- event, a short while for any after it.
local function until_hit(from, first)
  for _ = 1, first and 1500 or 40 do
    if hits > from then return end
    Wait()
  end
end

local P = Lumora.GameFramework.WebSocketProxy
local function socket(setup)
  return function()
    StartGate()
    local r = {}
    r.proxy = P.New()
    setup(r)
    r.proxy:Open(WS)
    r.runner = function() return engine.GameObject.Find("WebSocketDispatcher") end
    r.clear = function() r.proxy:Dispose() end
    return r
  end
end

rows["WebSocketProxy.SetOpenHandler"] = socket(function(r)
  r.proxy:SetOpenHandler(P.OpenHandler(Hit))
  local first = true
  r.fire = function()
    until_hit(hits, first)
    first = false
  end
  -- The proxy let go and collected from inside its own open.
  r.clear = function() r.proxy = nil collectgarbage() collectgarbage() end
end)

rows["WebSocketProxy.SetMessageHandler"] = socket(function(r)
  r.proxy:SetMessageHandler(P.MessageHandler(Hit))
  local first = true
  r.fire = function()
    local from = hits
    r.proxy:SendMessage("one")
    r.proxy:SendMessage("two")
    until_hit(from + 1, first)
    first = false
  end
end)

rows["WebSocketProxy.SetClosedHandler"] = socket(function(r)
  r.proxy:SetClosedHandler(P.ClosedHandler(Hit))
  local opened = false
  r.proxy:SetOpenHandler(P.OpenHandler(function() opened = true end))
  local first = true
  r.fire = function()
    local from = hits
    for _ = 1, 1500 do
      if opened then break end
      Wait()
    end
    r.proxy:Close()
    until_hit(from, first)
    first = false
  end
end)

-- ---------------------------------------------------------------- chat results

rows["ChatModule.CHAT_ENTERROOM_CALLBACK"] = function()
  StartChat()
  local logged = false
  LuaHelper.RegisterFunc(800, function(pid, uid, ok) logged = ok end)
  ChatProxy.Login(CHAT, "", 1, 5, "tok")
  for _ = 1, 5000 do
    if logged then break end
    ChatFrame()
  end
  assert(logged, "no login")
  ForgetLoginLog()
  LuaHelper.RegisterFunc(806, Hit)
  local fed = false
  return {
    -- Three results at once; a later drain finds what is left of them.
    fire = function()
      if not fed then ChatFeed(3) end
      fed = true
      ChatFrame()
    end,
    -- The close drops the results still queued, from inside the drain.
    clear = function() ChatProxy.Close(false) end,
  }
end

-- ---------------------------------------------------------------- the SDK

rows["TandrelAccountDelegate.OnLoginSuccessEvent"] = function()
  InstallSdk()
  local event = TandrelAccountDelegate.OnLoginSuccessEvent
  event:AddListener(Hit)
  event:AddListener(Hit)
  return {
    fire = function() SDKHelper.SDKLogin() SdkDeliver() end,
    clear = function() event:RemoveAllListeners() end,
  }
end

rows["QbSdkUtils.ThermalStatusChangedDelegate"] = function()
  InstallSdk()
  local utils = qbgame.QbSdkUtils.Instance
  utils.ThermalStatusChangedDelegate = utils.ThermalStatusChangedDelegate + Hit
  utils.ThermalStatusChangedDelegate = utils.ThermalStatusChangedDelegate + Hit
  return {
    fire = Thermal,
    clear = function()
      utils.ThermalStatusChangedDelegate = utils.ThermalStatusChangedDelegate - Hit
      utils.ThermalStatusChangedDelegate = utils.ThermalStatusChangedDelegate - Hit
    end,
  }
end

rows["QbHelpshift.OnRequestUnreadWithWebView"] = function()
  InstallSdk()
  local help = qbgame.QbHelpshift.Instance
  help.OnRequestUnreadWithWebView = help.OnRequestUnreadWithWebView + Hit
  help.OnRequestUnreadWithWebView = help.OnRequestUnreadWithWebView + Hit
  return {
    fire = HelpdeskUnread,
    clear = function()
      help.OnRequestUnreadWithWebView = help.OnRequestUnreadWithWebView - Hit
      help.OnRequestUnreadWithWebView = help.OnRequestUnreadWithWebView - Hit
    end,
  }
end

-- ---------------------------------------------------------------- fx/: timelines

local function timeline(kind, field, fire)
  return function()
    local go = NewDirector("plot")
    local director = go:GetComponent(engine.Playables.PlayableDirector)
    local ctrl = go:AddComponent(kind)
    ctrl:SetDirector(director)
    ctrl[field] = Hit
    return {
      subject = go, listener = ctrl,
      fire = function() ctrl:Play() Frames(20) end,
      clear = function() ctrl[field] = nil end,
    }
  end
end
rows["SimpleTimelineController.onPlay"] = timeline(SimpleTimelineController, "onPlay")
rows["SimpleTimelineController.onNotify"] = timeline(SimpleTimelineController, "onNotify")
rows["SimpleTimelineController.onEnd"] = timeline(SimpleTimelineController, "onEnd")
rows["TimelineController.onEnd"] = timeline(TimelineController, "onEnd")

rows["TimelineCommonMarkerReceiver.onNotify"] = function()
  local go = NewDirector("marked")
  local director = go:GetComponent(engine.Playables.PlayableDirector)
  local receiver = go:GetComponent(CustomTimeline.TimelineCommonMarkerReceiver)
  receiver.onNotify = Hit
  return {
    subject = go, listener = receiver,
    fire = function() director:Play() Frames(20) end,
    clear = function() receiver.onNotify = nil end,
  }
end

local function directorEvent(name)
  return function()
    local go = NewDirector("directed")
    local director = go:GetComponent(engine.Playables.PlayableDirector)
    director[name] = director[name] + Hit
    director[name] = director[name] + Hit
    return {
      subject = go, listener = director,
      fire = function()
        director:Play()
        Frames(20)
        if not IsNull(director) then director:Stop() end
      end,
      clear = function() director[name] = nil end,
    }
  end
end
rows["PlayableDirector.played"] = directorEvent("played")
rows["PlayableDirector.stopped"] = directorEvent("stopped")

-- ---------------------------------------------------------------- fx/: animator events

local function animated(set, clip, frames)
  return function()
    local go = NewAnimated("animated")
    local ctrl = go:GetComponent(AnimatorEventCtrl)
    local animator = go:GetComponent(engine.Animator)
    ctrl[set](ctrl, Hit)
    ctrl:Init({"run"})
    return {
      subject = go, listener = ctrl,
      fire = function() animator:Play(clip, 0, 0) Frames(frames) end,
      clear = function() ctrl[set](ctrl, nil) end,
    }
  end
end
rows["AnimatorEventCtrl.SetTriggerEvent"] = animated("SetTriggerEvent", "hit", 30)
rows["AnimatorEventCtrl.SetPlayStart"] = animated("SetPlayStart", "run", 3)

rows["CustomAnimatorController.onClipPlayEnd"] = function()
  local go = NewPlayer("player")
  local player = go:GetComponent(CustomAnimatorController)
  player.IsIgnoreGlobalPause = true
  player.onClipPlayEnd = Hit
  return {
    subject = go, listener = player,
    fire = function() player:Play(0, 0, false) Frames(12) end,
    clear = function() player.onClipPlayEnd = nil end,
  }
end

rows["GPUAnimatorController.onClipPlayEnd"] = function()
  local go = NewSoldier("soldier")
  local c = go:GetComponent(GPUAnimatorController)
  c.IsIgnoreGlobalPause = true
  c.Speed = 10
  c.onClipPlayEnd = Hit
  return {
    subject = go, listener = c,
    fire = function() c:Play("fire", 0, false) Frames(10) end,
    clear = function() c.onClipPlayEnd = nil end,
  }
end

-- ---------------------------------------------------------------- fx/: render objects

rows["RenderObject.Fade"] = function()
  local go = NewObject("faded")
  local r = go:AddComponent(RenderObject)
  local armed = false
  r:Fade(true, RenderObject.FadeCompleteHandler(function() if armed then Hit() end end))
  armed = true
  local visible = true
  return {
    subject = go, listener = r,
    fire = function()
      visible = not visible
      r:DoFade(visible)
    end,
    -- A new fade without a report, from inside the report.
    clear = function() r:Fade(visible, nil) end,
  }
end

-- ---------------------------------------------------------------- worldmap/: march movers

rows["MarchBezierUniformSpeedMover.Init"] = function()
  local mover = NewMarch("march")
  mover:Init("scene/march.asset", true, System.Action(Hit))
  mover:StartMoving("road", 0.5, 0.05, 10, 0, 0)
  return {
    subject = mover.gameObject, listener = mover, fire = function() Frames(10) end,
    clear = function() mover:StopMoving() end,
  }
end

rows["MarchRoundedPathMover.Init"] = function()
  local path = NewRoundedPath("path")
  path:SetPath({5, 6}, true, {r = 1, g = 1, b = 1, a = 1}, 2, false)
  local go = NewObject("rounded")
  local mover = go:AddComponent(Lumora.GameFramework.MarchRoundedPathMover)
  mover:Init(System.Action_int(Hit))
  mover:SetRoundedPath(path)
  mover:StartPathMove(5, 0, 50)
  mover:AppendPathSection(6, 0, 50)
  return {
    subject = go, listener = mover, fire = function() Frames(12) end,
    clear = function() mover:StopPathMove() end,
  }
end

-- ---------------------------------------------------------------- fx/: sprites

local function sprite(set)
  return function()
    StartSprites()
    LuaHelper.InitSpriteSetting(spriteConfig, quad, false)
    local anim = LuaHelper.CreateSprite(figure)
    local others = {LuaHelper.CreateSprite(figure), LuaHelper.CreateSprite(figure)}
    anim[set](anim, Hit)
    local deleted = false
    return {
      subject = anim,
      fire = function()
        if not deleted then anim:Play("walk", true) end
        SpriteFrames(6)
        for _, o in ipairs(others) do o:Play("walk", true) end
      end,
      destroy = function() LuaHelper.DeleteSprite(anim) deleted = true end,
      gone = function() return deleted end,
      clear = function() anim[set](anim, nil) end,
      stopRunner = function() LuaHelper.CleanRenderAnimModule() deleted = true end,
    }
  end
end
rows["AnimSprite.SetPlayStart"] = sprite("SetPlayStart")
rows["AnimSprite.SetPlayEnd"] = sprite("SetPlayEnd")
rows["AnimSprite.SetPlayUpdate"] = sprite("SetPlayUpdate")

-- ---------------------------------------------------------------- ui/: 3D interaction

local function interactive(field, fire)
  return function()
    local camera = NewExhibit()
    local go = NewPanel("exhibit")
    local simple = go:AddComponent(SimpleInteractive3D)
    simple:Set3DCamera(camera)
    simple.isEnableDrag = true
    simple.isEnableDragging = true
    simple[field] = Hit
    return {
      subject = go, listener = simple, fire = fire,
      clear = function() simple[field] = nil end,
    }
  end
end
rows["SimpleInteractive3D.OnClickTarget"] = interactive("OnClickTarget", Tap)
rows["SimpleInteractive3D.OnDragBegin"] = interactive("OnDragBegin", Drag)
rows["SimpleInteractive3D.OnDragging"] = interactive("OnDragging", Drag)
rows["SimpleInteractive3D.OnDragEnd"] = interactive("OnDragEnd", Drag)

-- ---------------------------------------------------------------- ui/: the exhibit view

-- A click on the exhibit reports the target, then the click.
local function beauty(field, fire)
  return function()
    local camera = NewExhibit()
    local go = NewPanel("beauty")
    local b = go:AddComponent(BeautyInteractive)
    b:SetCamera(camera, nil, nil)
    b[field] = Hit
    if field == "OnClickTarget" then b.OnClick = Hit end
    return {
      subject = go, listener = b, fire = fire,
      clear = function() b.OnClickTarget, b.OnClick, b.OnDragBegin = nil, nil, nil end,
      rest = field == "OnClickTarget" and function() return hits == 2, "the click after the target" end or nil,
      once = field == "OnClickTarget",
    }
  end
end
rows["BeautyInteractive.OnDragBegin"] = beauty("OnDragBegin", Drag)
rows["BeautyInteractive.OnClickTarget"] = beauty("OnClickTarget", Tap)
rows["BeautyInteractive.OnClick"] = beauty("OnClick", Tap)

-- ---------------------------------------------------------------- fx/: rig events

local function rigged(set, clip, frames)
  return function()
    local go = NewRig("rigged")
    local ctrl = go:GetComponent(Lumora.GameFramework.AvatarRigEventCtrl)
    ctrl[set](ctrl, Hit)
    ctrl:Init({"run"})
    return {
      subject = go, listener = ctrl,
      fire = function() PlayRig(clip) Frames(frames) end,
      clear = function() ctrl[set](ctrl, nil) end,
    }
  end
end
rows["AvatarRigEventCtrl.SetTriggerEvent"] = rigged("SetTriggerEvent", "hit", 30)
rows["AvatarRigEventCtrl.SetPlayStart"] = rigged("SetPlayStart", "run", 3)

-- ---------------------------------------------------------------- worldmap/: the variable-speed march

rows["MarchBezierVariableSpeedMover.Init"] = function()
  local mover = NewVariableMarch("varmarch")
  mover:Init("scene/march.asset", true, System.Action(Hit))
  mover:StartMoving("road", 20, 0, 0, 0, 0)
  return {
    subject = mover.gameObject, listener = mover, fire = function() Frames(20) end,
    clear = function() mover:StopMoving() end,
  }
end

-- A march that started long ago ends inside its start, caught up at once.
rows["MarchBezierVariableSpeedMover.StartMoving"] = function()
  local mover = NewVariableMarch("latemarch")
  mover:Init("scene/march.asset", true, System.Action(Hit))
  return {
    subject = mover.gameObject, listener = mover,
    fire = function() mover:StartMoving("road", 1, 10, 0, 0, 0) end,
    clear = function() mover:Init("scene/march.asset", true, nil) end,
  }
end

-- ---------------------------------------------------------------- ui/: the swipe back

rows["BackFingerGestureListener.OnBackFingerGesture"] = function()
  local go = NewBackFinger("edge")
  local l = go:GetComponent(BackFingerGestureListener)
  l:AddOnBackFingerGesture(Hit)
  l:AddOnBackFingerGesture(Hit)
  return {
    subject = go, listener = l, fire = function() Touch("drag") end,
    clear = function() l:ClearOnBackFingerGesture() end,
    rest = function() return hits == 2, "the second callback of the gesture" end,
    once = true,
  }
end

-- ---------------------------------------------------------------- ui/: screen gestures

-- The gesture driver (kept across scenes) raises the static events.
local function gesture(event, fire, pickable)
  return function()
    LuaHelper.TouchGestureSwitch(true)
    if pickable then LuaHelper.AddTouchGestureCamera(NewExhibit()) end
    TouchListener["Add" .. event](Hit)
    TouchListener["Add" .. event](Hit)
    return {
      fire = fire,
      clear = function()
        TouchListener["Remove" .. event](Hit)
        TouchListener["Remove" .. event](Hit)
      end,
      runner = function() return engine.GameObject.Find("TouchGestures") end,
      once = true,
    }
  end
end
local function touch(how) return function() Touch(how) end end
rows["TouchListener.AddTouchDown"] = gesture("TouchDown", touch("tap"))
rows["TouchListener.AddTouchUp"] = gesture("TouchUp", touch("tap"))
rows["TouchListener.AddSimpleTapEnd"] = gesture("SimpleTapEnd", touch("tap"))
rows["TouchListener.AddTouchCancel"] = gesture("TouchCancel", touch("cancel"))
rows["TouchListener.AddLongTapStart"] = gesture("LongTapStart", touch("hold"))
rows["TouchListener.AddLongTap"] = gesture("LongTap", touch("hold"))
rows["TouchListener.AddLongTapEnd"] = gesture("LongTapEnd", touch("hold"))
rows["TouchListener.AddSwipeStart"] = gesture("SwipeStart", touch("drag"))
rows["TouchListener.AddSwipe"] = gesture("Swipe", touch("drag"))
rows["TouchListener.AddSwipeEnd"] = gesture("SwipeEnd", touch("drag"))
rows["TouchListener.AddDragStart"] = gesture("DragStart", touch("drag"), true)
rows["TouchListener.AddDrag"] = gesture("Drag", touch("drag"), true)
rows["TouchListener.AddDragEnd"] = gesture("DragEnd", touch("drag"), true)
rows["TouchListener.AddPinch"] = gesture("Pinch", Pinch)
rows["TouchListener.AddPinchEnd"] = gesture("PinchEnd", Pinch)

-- ---------------------------------------------------------------- ui/: world clicks

-- A click and a press-up come only after a press-down on the same object:
-- every row registers one, and the click's row a press-up after it.
local function worldClick(kind, add)
  return function()
    local L, target, l
    if kind == "2D" then
      L = ClickListener2D
      l = NewObject("clicks2D"):AddComponent(L)
      target = NewTarget2D("target2D")
    else
      L = ClickListener3D
      l = NewExhibit().gameObject:AddComponent(L)
      target = engine.GameObject.Find("Vase")
    end
    local function none() end
    L.AddPressDown(target, add == "AddPressDown" and Hit or none)
    if add ~= "AddPressDown" then L[add](target, Hit) end
    if add == "AddClick" then L.AddPressUp(target, Hit) end
    return {
      subject = target, listener = l, fire = function() Touch("tap") end,
      clear = function()
        L.RemovePressDown(target, Hit)
        L.RemoveClick(target, Hit)
        L.RemovePressUp(target, Hit)
      end,
      rest = add == "AddClick" and function() return hits == 2, "the press-up after the click" end or nil,
      once = add == "AddClick",
    }
  end
end
for _, kind in ipairs({"2D", "3D"}) do
  for _, add in ipairs({"AddPressDown", "AddClick", "AddPressUp"}) do
    rows["ClickListener" .. kind .. "." .. add] = worldClick(kind, add)
  end
end

-- ---------------------------------------------------------------- the script's frame update

rows["LuaHelper.RegisterLuaUpdate"] = function()
  StartModules()
  LuaHelper.RegisterLuaUpdate(Hit)
  return {
    fire = function() Frames(2) end,
    clear = function() LuaHelper.RegisterLuaUpdate(nil) end,
    runner = function() return engine.GameObject.Find("ModuleHost") end,
  }
end
