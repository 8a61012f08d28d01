-- Listed types that used to reach the scripts as bare names, read from Lua:
-- each case reads members of one group and checks their real values.
cases = {}

-- The error of f(), which must fail, must hold piece.
local function fails(what, f, piece)
  local ok, err = pcall(f)
  assert(not ok, what .. " did not fail")
  assert(tostring(err):find(piece, 1, true), what .. ": " .. tostring(err))
end

-- A panel's named parts: `hierarchy` carries the widgets "BtnClose" (on
-- `closeObject`) and "Title", and the effect "Glow" under `closeObject`.
function cases.PanelPartsThroughUIHierarchy()
  local widgets = hierarchy.widgets
  assert(widgets.Count == 2, "widgets " .. widgets.Count)
  local first = widgets[0]
  assert(first.name == "BtnClose" and first.item == closeObject and first.exportAsList == 1)
  assert(widgets[1].name == "Title" and widgets[1].exportAsList == 0)
  assert(hierarchy.exportAsList == 3)
  local glow = hierarchy.effects[0]
  assert(hierarchy.effects.Count == 1 and glow.name == "Glow" and glow.item == titleObject and glow.parent == closeObject)
  assert(hierarchy.externals.Count == 0)

  -- Entries as scripts make them: empty, or from all three values.
  local blank = UIHierarchy.ItemInfo.New()
  assert(blank.name == "" and IsNull(blank.item) and blank.exportAsList == 0)
  local extra = UIHierarchy.ItemInfo.New("Extra", titleObject, 2)
  assert(extra.name == "Extra" and extra.item == titleObject and extra.exportAsList == 2)
  local anchor = UIHierarchy.EffectItemInfo.New("Spark", closeObject, titleObject)
  assert(anchor.name == "Spark" and anchor.item == closeObject and anchor.parent == titleObject)

  -- The list is the component's own: adding through it reaches the panel.
  hierarchy.externals:Add(extra)
  assert(hierarchy.externals.Count == 1 and hierarchy.externals:Contains(extra))
  assert(widgets:IndexOf(first) == 0 and widgets:IndexOf(extra) == -1)

  -- SetWidgets replaces the list from a script-made one or a table; an empty one
  -- changes nothing.
  local list = System.Collections.Generic.List_UIHierarchy_ItemInfo.New()
  list:Add(extra)
  list:Insert(0, blank)
  hierarchy:SetWidgets(System.Collections.Generic.List_UIHierarchy_ItemInfo.New())
  assert(hierarchy.widgets.Count == 2)
  hierarchy:SetWidgets(list)
  assert(hierarchy.widgets.Count == 2 and hierarchy.widgets[1].name == "Extra")
  local effects = System.Collections.Generic.List_UIHierarchy_EffectItemInfo.New()
  effects:Add(anchor)
  hierarchy:SetEffects(effects)
  assert(hierarchy.effects[0].name == "Spark")
  hierarchy:SetEffects({ UIHierarchy.EffectItemInfo.New("Spark", titleObject, closeObject), anchor })
  assert(hierarchy.effects.Count == 2 and hierarchy.effects[1].parent == titleObject)
  fails("reading past the end", function() return widgets[2] end, "out of range")
  keptWidgets = widgets
end

-- The asset side's components and records: `setter` is a sprite setter
-- whose target is `image`, `marker` a pooled instance's marker, and the
-- login logos hold "login_logo_arab" for "arab" and one row for Russian.
function cases.AssetComponentsAndRecords()
  assert(setter.Target == image)
  setter:SetSpriteName("icon_gold")
  assert(marker.Key == "ui/panel/Tip" and marker.DontReleaseInDestroy == true)
  marker.DontReleaseInDestroy = false

  local logos = Lumora.GameFramework.LoginLogoData.Instance
  assert(logos:GetLogo("arab") == "login_logo_arab" and logos:GetLogo("xx") == logos.Default_Logo)
  assert(logos.Default_Logo == "login_bg_002")
  assert(#logos.Config == 1 and logos.Config[1].lan == "arab" and logos.Config[1].logo == "login_logo_arab")
  assert(#logos.Config_ru == 1 and logos.Config_ru[1].logo == "login_logo_ru")

  -- A submit event as scripts make one: listeners added, invoked, removed.
  local submit = engine.UI.InputFieldEx.SubmitEvent.New()
  local got = {}
  local id = submit:AddListener(function(text) got[#got + 1] = text end)
  submit:Invoke("first")
  submit:RemoveListener(id)
  submit:Invoke("second")
  submit:AddListener(function(text) got[#got + 1] = "again " .. text end)
  assert(submit:GetListenerCount() == 1)
  submit:RemoveAllListeners()
  submit:Invoke("third")
  assert(#got == 1 and got[1] == "first", table.concat(got, ","))
end

-- The engine's enumerations and TweenType: their constants and values.
function cases.EngineEnumerationValues()
  local want = {
    { engine.NetworkReachability, { NotReachable = 0, ReachableViaCarrierDataNetwork = 1,
                                    ReachableViaLocalAreaNetwork = 2 } },
    { engine.SystemLanguage, { Afrikaans = 0, Arabic = 1, Chinese = 6, English = 10, French = 14, German = 15,
                               Japanese = 22, Korean = 23, Russian = 30, Spanish = 34, Thai = 36, Vietnamese = 39,
                               ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42 } },
    { engine.LightType, { Spot = 0, Directional = 1, Point = 2, Area = 3 } },
    { engine.PrimitiveType, { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 } },
    { engine.SleepTimeout, { NeverSleep = -1, SystemSetting = -2 } },
    { engine.AnimationBlendMode, { Blend = 0, Additive = 1 } },
    { engine.QueueMode, { CompleteOthers = 0, PlayNow = 2 } },
    { engine.PlayMode, { StopSameLayer = 0, StopAll = 4 } },
    { engine.WrapMode, { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 } },
    { engine.ShadowQuality, { Disable = 0, HardOnly = 1, All = 2 } },
    { require("engine.SkinWeights"), { None = 0, OneBone = 1, TwoBones = 2, FourBones = 4, Unlimited = 255 } },
    { TweenType, { NotUsed = 0, Linear = 1, Spring = 32, Shake = 33, Punch = 34, AnimationCurve = 38 } },
  }
  for i, row in ipairs(want) do
    for name, value in pairs(row[2]) do
      local constant = row[1][name]
      assert(constant ~= nil, "row " .. i .. ": no " .. name)
      assert(constant:ToInt() == value, "row " .. i .. ": " .. name .. " is " .. constant:ToInt())
    end
  end
  -- Engine values compare with the constants.
  assert(engine.Screen.sleepTimeout == engine.SleepTimeout.SystemSetting:ToInt())
  engine.Screen.sleepTimeout = engine.SleepTimeout.NeverSleep
  assert(engine.Screen.sleepTimeout == -1)
  engine.Screen.sleepTimeout = engine.SleepTimeout.SystemSetting
end

-- The engine's events over the SDK's types, each with its arguments as the
-- SDK raises them: listeners added, invoked, removed by id and by function.
function cases.EngineEventsOverSdkTypes()
  local E = engine.Events
  local err = qbgame.QbError.FromMessage('{"errorCode":8}')
  local session = qbgame.QbSession.FromMessage('{"tdid":"t","session_key":"k"}')
  local rows = {
    { E.UIEvent_qbgame_QbSession, { session }, 1 },
    { E.UIEvent_bool_qbgame_QbSession, { true, session }, 2 },
    { E.UIEvent_qbgame_QbError, { err }, 1 },
    { E.UIEvent_System_Collections_Generic_List_qbgame_QbProduct, {}, 1 },
    { E.UIEvent_System_Collections_Generic_Dictionary_string_object, {}, 1 },
    { E.UIEvent_qbgame_QbError_string_string, { err, "a", "b" }, 3 },
    { E.UIEvent_string_int_int_qbgame_QbError, { "s", 1, 2, err }, 4 },
    { E.UIEvent_string_qbgame_QbError, { "s", err }, 2 },
    { E.UIEvent_int_string_qbgame_QbError, { 7, "s", err }, 3 },
  }
  for i, row in ipairs(rows) do
    local ev = row[1].New()
    local calls, seen = 0, nil
    local function f(...) calls = calls + 1; seen = { ... } end
    local id = ev:AddListener(f)
    ev:Invoke(unpack(row[2], 1, row[3]))
    assert(calls == 1, "row " .. i .. ": " .. calls .. " calls")
    for k, v in ipairs(row[2]) do
      if type(v) ~= "userdata" then assert(seen[k] == v, "row " .. i .. " argument " .. k) end
    end
    ev:RemoveListener(id)
    ev:AddListener(f)
    ev:RemoveListener(f)
    ev:AddListener(f)
    assert(ev:GetListenerCount() == 1, "row " .. i)
    ev:RemoveAllListeners()
    ev:Invoke(unpack(row[2], 1, row[3]))
    assert(calls == 1 and ev:GetListenerCount() == 0, "row " .. i)
  end
  -- Through the base's members, an event answers with its own.
  local ev = E.UIEvent_qbgame_QbError.New()
  local got
  E.UIEventBase.AddListener(ev, function(e) got = e end)
  E.UIEventBase.Invoke(ev, err)
  assert(got ~= nil and got.ErrorCode == 8)
  E.UIEventBase.RemoveAllListeners(ev)
  assert(ev:GetListenerCount() == 0)
  fails("the base on a string", function() E.UIEventBase.Invoke("x") end, "needs an event")
  fails("arguments no overload takes", function() ev:Invoke(1, 2, 3) end, "")
end

-- Engine types with values behind them: `lamp` is a point light, a shader
-- "Cobalt/Probe" exists, and `box`, `ball` and `meshed` are colliders.
function cases.EngineSettingsAndShapes()
  assert(lamp.type == engine.LightType.Point and lamp.intensity == 2 and lamp.range == 10)
  lamp.color = { r = 1, g = 0, b = 0, a = 1 }
  lamp.type = engine.LightType.Spot
  local shader = engine.Shader.Find("Cobalt/Probe")
  assert(shader ~= nil and shader.name == "Cobalt/Probe")
  assert(engine.Shader.Find("Cobalt/Missing") == nil)
  engine.Shader.SetGlobalFloat("_Probe", 0.5)
  assert(engine.Shader.GetGlobalFloat("_Probe") == 0.5)

  local R = engine.RenderSettings
  assert(R.fog == false and R.fogEndDistance == 300 and math.abs(R.fogDensity - 0.01) < 1e-6)
  R.fog = true
  R.fogColor = { r = 0, g = 0, b = 1, a = 1 }
  R.sun = lamp
  assert(R.sun == lamp and R.fogColor.b == 1)

  local Q = engine.QualitySettings
  Q.SetQualityLevel(2)
  assert(Q.GetQualityLevel() == 2)
  Q.globalMaximumLOD = 300
  assert(Q.globalMaximumLOD == 300)

  assert(box.size.x == 1 and box.center.y == 0)
  box.size = { x = 2, y = 3, z = 4 }
  assert(ball.radius == 0.5)
  ball.radius = 1.5
  assert(meshed.sharedMesh == nil)
end

-- Ranges, HTML colours, an async load and the tween package: `load` is a
-- resource load not yet pumped, `mover` an object at the origin.
function cases.EngineUtilitiesAndTweens()
  local r = engine.RangeInt.New(3, 4)
  assert(r.start == 3 and r.length == 4 and r["end"] == 7)
  r.length = 1
  assert(r["end"] == 4)
  local blank = engine.RangeInt.New()
  assert(blank.start == 0 and blank["end"] == 0)

  local U = engine.ColorUtility
  local parsed = {
    { "#FF8000", 255, 128, 0, 255 },
    { "#0F08", 0, 255, 0, 136 },
    { "#12AB34CD", 0x12, 0xAB, 0x34, 0xCD },
    { "red", 255, 0, 0, 255 },
  }
  for _, c in ipairs(parsed) do
    local ok, col = U.TryParseHtmlString(c[1])
    assert(ok, c[1])
    for i, channel in ipairs({ "r", "g", "b", "a" }) do
      assert(math.abs(col[channel] * 255 - c[i + 1]) < 1e-3, c[1] .. " " .. channel)
    end
  end
  for _, bad in ipairs({ "", "#12", "#GGGGGG", "#1234567", "nocolour" }) do
    assert(U.TryParseHtmlString(bad) == false, bad)
  end
  local _, teal = U.TryParseHtmlString("#12AB34CD")
  assert(U.ToHtmlStringRGBA(teal) == "12AB34CD" and U.ToHtmlStringRGB(teal) == "12AB34")
  assert(U.ToHtmlStringRGB({ r = 2, g = -1, b = 0.5, a = 1 }) == "FF0080")

  assert(load.isDone == false and load.progress == 0)
  load:Complete()
  assert(load.isDone == true and load.progress == 1)

  local T = TweenPackage
  local move = T.Move(mover, { x = 10, y = 0, z = 0 }, 0.5)
  assert(move.id > 0 and T.IsTweening(move.id) and T.IsTweening(mover))
  long = T.Value(mover, 0, 1, 100)
  T.Pause(long.id)
  T.Value(mover, { r = 0, g = 0, b = 0, a = 1 }, { r = 1, g = 1, b = 1, a = 1 }, 0.2)
  T.DelayedCall(0.1, function() Record("delayed") end)
  local dropped = T.DelayedCall(mover, 0.1, function() Record("dropped") end)
  T.Cancel(dropped.id)
  assert(not T.IsTweening(dropped.id))
  assert(T.RunningCount == 4, "running " .. T.RunningCount)

  assert(LuaProfilerSample.IsEnable == false)
  LuaProfilerSample.BeginSample("tweens")
  LuaProfilerSample.EndSample()
end

-- A second past the tweens above: the paused one is left.
function cases.TweensAfterASecond()
  local T = TweenPackage
  assert(T.RunningCount == 1 and T.IsTweening(long.id), "running " .. T.RunningCount)
  assert(T.KillAll() == 1 and T.RunningCount == 0)
end

-- The engine's base types, read through what derives from them: `tex` is an
-- 8 x 4 texture, `rt` a 16 x 2 render texture, `image` an image, `trail` a
-- maskable graphic outside any mask, `scroll` a
-- scroll view, `raycaster` a graphic raycaster without a canvas, `trigger` an
-- event trigger with one click entry, `pointer` a pointer event and `axis`
-- event data seen only as its abstract base.
function cases.EngineBaseTypes()
  for _, t in ipairs({ { tex, 8, 4 }, { rt, 16, 2 } }) do
    assert(t[1].width == t[2] and t[1].height == t[3], t[1].name)
  end

  assert(trail.maskable == true and trail.maskMaterial == nil)
  local base = trail.defaultMaterial
  assert(base ~= nil and trail:GetModifiedMaterial(base) == base)
  trail.maskable = false

  for _, b in ipairs({ image, trail, scroll, raycaster, trigger }) do
    assert(b:IsActive() == true, b.name)
  end
  scroll.enabled = false
  assert(scroll:IsActive() == false)
  assert(raycaster.eventCamera == nil)

  local changed = scroll.onValueChanged
  changed:AddListener(function(v) Record("moved " .. v.x .. " " .. v.y) end)
  changed:Invoke({ x = 0.5, y = 1 })
  local fresh = engine.UI.ScrollRect.ScrollRectEvent.New()
  assert(fresh:GetListenerCount() == 0 and changed:GetListenerCount() == 1)

  assert(axis.used == false)
  axis:Use()
  assert(axis.used == true)
  axis:Reset()
  assert(axis.used == false)

  trigger:OnPointerDown(pointer)
  assert(pointer.used == false)
  trigger:OnPointerClick(pointer)
  assert(pointer.used == true)
end

-- Package components: `path` is a Bezier path with the default curve, and
-- `source` an audio source; the sheet "se" is loaded and its cue "click"
-- lasts five seconds.
function cases.PackageComponents()
  assert(path.PointCount == 4 and path.SegmentCount == 1 and path.Loop == false)
  assert(path.Length > 4 and path.Length < 5 and path.CurvePointCount > 2, "length " .. path.Length)
  assert(path.color.r == 1 and path.color.g == 0)
  for _, p in ipairs({ { 0, 0, 0 }, { 3, 4, 0 } }) do
    assert(path:GetPointPosition(p[1]).x == p[2], "point " .. p[1])
  end
  local ends = { { 0, 0 }, { 1, 4 } }
  for _, e in ipairs(ends) do
    assert(math.abs(path:GetPositionAtRatio(e[1]).x - e[2]) < 1e-4, "ratio " .. e[1])
  end
  fails("a point past the end", function() return path:GetPointPosition(4) end, "out of range")

  assert(source.use3D == true and source:SourceId() > 0)
  source.use3D = false
  local steps = {
    { function() return source:Play("se", "click") end, 2 },
    { function() source:Stop() end, 0 },
    { function() return source:Play("missing", "click") end, 4 },
  }
  for i, s in ipairs(steps) do
    local id = s[1]()
    assert(source.status == s[2], "step " .. i .. " status " .. source.status)
    if i == 1 then assert(id > 0) elseif i == 3 then assert(id == 0) end
  end
end
