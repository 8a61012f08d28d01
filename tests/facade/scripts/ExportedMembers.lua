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
