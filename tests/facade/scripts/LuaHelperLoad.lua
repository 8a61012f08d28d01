-- Loading and instancing through the facade. Callbacks record what they got.
cases = {}

local function got(tag)
  return function(result, param)
    Record(string.format("%s %s %s", tag, result == nil and "nil" or "object", tostring(param)))
  end
end

function cases.AssetsLoadTheSameWhateverInData()
  LuaHelper.LoadAsset("ui/main/data.asset", "DataAsset", got("in data"), true, true)
  LuaHelper.LoadAsset("ui/main/data.asset", "engine.DataAsset", got("not in data"), true, false)
  LuaHelper.LoadAsset("ui/main/title.txt", "TextAsset", got("sync"), false, false)
end

function cases.BundlesLoadTheSameWhateverDepend()
  LuaHelper.LoadBundle("ui_main", got("depend"), false, true)
  LuaHelper.LoadBundle("ui_main", got("no depend"), false, false)
  LuaHelper.UnloadBundle("ui_main", false)
  LuaHelper.UnloadBundle("ui_main", false)
end

function cases.ImmediateLoadsAndQueries()
  assert(LuaHelper.LoadAssetImmediate("ui/main/data.asset", "DataAsset") ~= nil)
  assert(LuaHelper.LoadAssetImmediate("ui/main/panel.prefab", engine.GameObject) ~= nil,
         "a scene-object type loads the template")
  assert(LuaHelper.LoadAssetImmediate("ui/main/none.asset", "DataAsset") == nil)
  assert(not pcall(LuaHelper.LoadAssetImmediate, "ui/main/data.asset", "NoSuchType"))
  LuaHelper.UnloadAsset("ui/main/data.asset")
  assert(LuaHelper.HasAsset("ui/main/data.asset"))
  assert(not LuaHelper.HasAsset("ui/main/none.asset"))
  for _, name in ipairs({"icon", "", "item_icon_9999999"}) do
    assert(LuaHelper.HasSprite(name) == LuaHelper.IsSpriteInAtlas(name))
  end
  assert(LuaHelper.GetSubstituteAsset("ui/main/panel.prefab") == "ui/main/panel.prefab",
         "no substitute while downloads are not checked")
  LuaHelper.BeginForegroundLoad()
  LuaHelper.StartForegroundLoad()
end

function cases.InstanceAndRelease()
  ids = {}
  ids.first = LuaHelper.LoadGameObject("ui/main/panel.prefab", nil, function(go, param)
    Record("instance " .. go.name .. " " .. tostring(param))
    first = go
  end, true)
  ids.cancelled = LuaHelper.LoadGameObject("ui/main/panel.prefab", nil, got("cancelled"), true)
  LuaHelper.CancelGameObject(ids.cancelled)
end

function cases.ReleaseTheInstance()
  LuaHelper.ReleaseGameObject(first)
  local again = LuaHelper.LoadGameObjectImmediate("ui/main/panel.prefab", nil)
  assert(again == first, "the released instance is handed out again")
  LuaHelper.ReleaseGameObject(nil)
end
