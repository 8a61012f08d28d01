-- Device and text utilities through the facade.
cases = {}

local function hex(s)
  local out = {}
  for i = 1, #s do out[i] = string.format("%02X", s:byte(i)) end
  return table.concat(out, " ")
end

function cases.NullTests()
  assert(LuaHelper.IsNull(nil), "nil is null")
  assert(not LuaHelper.IsNull(doomed), "a destroyed object is not null here")
  assert(LuaHelper.IsNullObject(doomed), "but it is a null object")
  assert(LuaHelper.IsNullObject(nil))
  assert(not LuaHelper.IsNullObject(alive))
  assert(IsNull(doomed), "the binding layer's global IsNull differs")
end

function cases.EmojiFilter()
  local rows = {
    {"\u{1F600}\u{1F601}\u{10437}", ""},                  -- supplementary characters only
    {"abc XYZ 0123", "abc XYZ 0123"},                      -- letters and digits stay
    {"\u{20AC}\u{2605}\u{00E9}\u{4E2D}", "\u{20AC}\u{2605}\u{00E9}\u{4E2D}"},  -- assigned symbols outside the range
    {"a\u{2702}b\u{2714}c\u{27B0}d\u{27B1}", "abcd\u{27B1}"},  -- the dingbat range, bounds included
    {"x\u{E000}y\u{F8FF}z", "xyz"},                         -- private use
    {"p\u{0378}q", "pq"},                                   -- unassigned
    {"hi\u{1F600} there", "hi there"},
    {"bad\255byte", "bad\u{FFFD}byte"},                     -- one U+FFFD per invalid byte
  }
  for i, r in ipairs(rows) do
    local got = LuaHelper.FilterEmoji(r[1])
    assert(got == r[2], "filter row " .. i .. ": " .. hex(got))
  end
end

function cases.Base64()
  local text = "h\u{00E9}llo \u{4E2D}"
  local coded = LuaHelper.GetBase64String(text)
  assert(coded == "aMOpbGxvIOS4rQ==", coded)
  assert(LuaHelper.GetStringFromBase64(coded) == text)
  assert(LuaHelper.GetBase64String("") == "")
  assert(LuaHelper.GetStringFromBase64("/w==") == "\u{FFFD}", "undecodable bytes read as U+FFFD")
  for _, bad in ipairs({"abc", "a*==", "=abc"}) do
    local ok, message = pcall(LuaHelper.GetStringFromBase64, bad)
    assert(not ok and tostring(message):find("not Base64", 1, true), "bad Base64 '" .. bad .. "' raises")
  end
end

function cases.ErrorPanel()
  on = LuaHelper.SetErrorPanel(true)
  assert(on == true)
  assert(LuaHelper.SetErrorPanel(false) == false)
  assert(LuaHelper.SetErrorPanel(true) == true)
end

function cases.Layers()
  LuaHelper.SetLayer(sceneRoot, 5)
  LuaHelper.SetLayer(treeRoot, 9)
  LuaHelper.SetLayer(nil, 3)
end

function cases.Vibration()
  LuaHelper.Vibrate(40)
  LuaHelper.Vibrate_Android(15)
  LuaHelper.Vibrate_iOS(2)
  LuaHelper.Vibrate()
end

function cases.CopyBuffers()
  LuaHelper.SystemCopyBuffer = "device \u{4E2D}"
  LuaHelper.EngineSystemCopyBuffer = "engine"
  assert(LuaHelper.SystemCopyBuffer == "device \u{4E2D}")
  assert(LuaHelper.EngineSystemCopyBuffer == "engine", "two buffers apart")
end

function cases.EliminateEmj()
  eliminated = LuaHelper.EliminateEmj(TEXT)
end

function cases.Materials()
  LuaHelper.SetMaterialFloat(mat, "_Cutoff", 0.25)
  LuaHelper.SetMaterialColor(mat, "_Tint", {r = 1, g = 0.5, b = 0.25, a = 1})
  LuaHelper.SetMaterialTexture(mat, "_BaseMap", tex)
  LuaHelper.SetMaterialTexture(mat, "_Other", nil)
  LuaHelper.SetMaterialFloat(nil, "_Cutoff", 1)
  LuaHelper.SetMaterialTexture(nil, "_BaseMap", tex)
  local c = LuaHelper.GetMaterialColor(mat, "_Tint")
  assert(c.g == 0.5 and c.b == 0.25, "the colour read back")
  assert(LuaHelper.GetMaterialMainTexture(mat) == nil, "no _MainTex: nil though a texture is bound elsewhere")
  assert(LuaHelper.GetMaterialMainTexture(nil) == nil)
  mainTex = LuaHelper.GetMaterialMainTexture(withMain)
  LuaHelper.SetCameraClearFlags(cam, 2)
  local ok = pcall(LuaHelper.SetCameraClearFlags, nil, 2)
  assert(not ok, "a nil camera is a Lua error")
end
