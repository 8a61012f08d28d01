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

-- A bullet taken from the pool flies to its end, where it is released and
-- the next one is asked for: three flights, one instance.
function cases.FireThreeBullets()
  landed, bullets = 0, {}
  local function fire()
    LuaHelper.LoadGameObject("ui/main/bullet.prefab", nil, function(go)
      bullets[#bullets + 1] = go
      local bullet = go:GetComponent(BattleBulletController)
      bullet.onEnd = function()
        landed = landed + 1
        LuaHelper.ReleaseGameObject(go)
        if landed < 3 then fire() end
      end
      bullet:StartLineFly(0, 0, 0, 10, 0, 0, 0.1, 0)
    end, true)
  end
  fire()
end

function cases.TheBulletsWereOne()
  assert(#bullets == 3 and bullets[1] == bullets[2] and bullets[2] == bullets[3], "one pooled bullet")
end

-- A rolling number from the pool, played on each use; it rolls by the frame.
function cases.TakeTheNumber()
  number = LuaHelper.LoadGameObjectImmediate("ui/main/number.prefab", nil)
  numbers = numbers or {}
  numbers[#numbers + 1] = number
  number:GetComponent(UITweenNumber):Play(0, 100, 1)
end

function cases.TheNumberRolledAndGoesBack()
  local roll = number:GetComponent(UITweenNumber)
  assert(roll.ElapsedTime > 0, "use " .. #numbers .. " did not roll")
  LuaHelper.ReleaseGameObject(number)
end

function cases.TheNumbersWereOne()
  assert(numbers[1] == numbers[2] and numbers[2] == numbers[3], "one pooled number")
end
