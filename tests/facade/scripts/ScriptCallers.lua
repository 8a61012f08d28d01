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
-- The first Hit takes the case's action on it; every later Hit counts.

rows = {}

-- The natives that make objects leave them in `made`: here they answer it.
for _, name in ipairs({"NewPanel", "NewRect", "NewObject", "NewTabButtonGroup"}) do
  local native = _G[name]
  _G[name] = function(...)
    native(...)
    local m = made
    made = nil
    return m
  end
end

local Act = {}
function Act.immediate(r) LuaHelper.DestroyImmediate(r.subject) end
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
function Act.runner(r) LuaHelper.DestroyImmediate(r.runner()) end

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
  if action == "immediate" or action == "deferred" then
    assert(destroyed(current.subject), "the subject outlived the frame")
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
  local group = NewTabButtonGroup("group")
  local go = group.gameObject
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
