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
