-- Web requests, preferences and the WebSocket proxy through the facade.
-- BASE (the loopback server), and the paths the cases name, are set by the test.
cases = {}

local function answer(tag) return function(text) Record(tag .. " " .. text) end end

function cases.Get() LuaHelper.HttpGet(BASE .. "/text", answer("get")) end
function cases.GetSlow() LuaHelper.HttpGet(BASE .. "/slow", answer("get")) end
function cases.CleanTasks() LuaHelper.TaskManager_Clean() end

function cases.PostJsonFails() LuaHelper.HttpPostJson(BASE .. "/fail", '{"名":"值"}', answer("json")) end

-- PEER accepts and never answers; DEAD refuses. The timeout is the optional last argument.
function cases.GiveUpOnASilentPeer()
  LuaHelper.HttpGet(PEER, answer("get silent"), 0.3)
  LuaHelper.HttpPostJson(PEER, "{}", answer("json silent"), 0.3)
end
function cases.FailToConnect()
  LuaHelper.HttpGet(DEAD, answer("get refused"))
  LuaHelper.HttpPostJson(DEAD, "{}", answer("json refused"), nil)
end
function cases.PostJsonToQuote() LuaHelper.HttpPostJson(QUOTE, "{}", answer("json")) end

function cases.GetTextureMissing()
  LuaHelper.HttpGetTexture(BASE .. "/missing.png", function(t) Record("texture " .. tostring(t)) end)
end
function cases.GetSprites()
  LuaHelper.HttpGetSprite(BASE .. "/missing.png", function(failed, sprite)
    Record("missing " .. tostring(failed) .. " " .. tostring(sprite))
  end)
  LuaHelper.HttpGetSprite(BASE .. "/image.png", function(failed, sprite)
    Record("image " .. tostring(failed) .. " " .. tostring(sprite ~= nil))
  end)
end

function cases.DownloadMissing()
  LuaHelper.HttpDownloadFile(BASE .. "/missing", TARGET, function(failed) Record("download " .. tostring(failed)) end)
end
function cases.Download()
  LuaHelper.HttpDownloadFile(BASE .. "/file", TARGET, function(failed) Record("download " .. tostring(failed)) end)
end

function cases.PostForm()
  local t = {a = 1, b = true, c = "x", [2] = 1.5}
  for k in pairs(t) do Record("key " .. tostring(k)) end
  LuaHelper.HttpPostFormData(BASE .. "/form", t, answer("form"))
end
function cases.PostFormFails() LuaHelper.HttpPostFormData(BASE .. "/fail", {}, answer("form")) end

function cases.Upload()
  LuaHelper.HttpPostCustomHead(BASE .. "/upload", "u1", "k2", "f3", "abbr", "t4", "tok", "secret", IMG, CHECK,
                               answer("upload"))
end
function cases.UploadMissing()
  LuaHelper.HttpPostCustomHead(BASE .. "/upload", "u1", "k2", "f3", "abbr", "t4", "tok", "secret", MISSING, CHECK,
                               answer("upload"))
  LuaHelper.HttpPostCustomHead(BASE .. "/upload", "u1", "k2", "f3", "abbr", "t4", "tok", "secret", IMG, MISSING,
                               answer("upload"))
end
function cases.ChatReport()
  LuaHelper.HttpPostChatReport(BASE .. "/report", "secret", "t", "u", "k", "e", "nick", "9", "hello", "1", "m7", "3",
                               answer("report"))
end

function cases.CachedTexture()
  LuaHelper.HttpClientCleanCache(60, 1048576)
  LuaHelper.HttpClientGetTexture(BASE .. "/image.png", function(t) Record("cached " .. tostring(t ~= nil)) end)
end
function cases.FetchTextureAgain()
  LuaHelper.HttpClientGetTexture(BASE .. "/image.png", function(t) Record("cached " .. tostring(t ~= nil)) end)
end
function cases.DeleteEntity() LuaHelper.HttpClientDeleteEntity(BASE .. "/image.png", true) end
function cases.TextureWithoutAction() LuaHelper.HttpClientGetTexture(BASE .. "/missing.png", nil) end

-- The clients read a URL as a C string: "a\0b" would ask for "a". Every web entry refuses
-- such a URL before a request is made.
local function refused(what, f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, what .. " took a url holding a NUL byte")
  assert(tostring(err):find("NUL", 1, true), what .. ": " .. tostring(err))
end

function cases.UrlsHoldingANulAreRefused()
  local url = BASE .. "/text\0/other"
  local heard = function() Record("called back") end
  refused("HttpGet", LuaHelper.HttpGet, url, heard)
  refused("HttpGetTexture", LuaHelper.HttpGetTexture, url, heard)
  refused("HttpGetSprite", LuaHelper.HttpGetSprite, url, heard)
  refused("HttpDownloadFile", LuaHelper.HttpDownloadFile, url, TARGET, heard)
  refused("HttpPostFormData", LuaHelper.HttpPostFormData, url, {a = 1}, heard)
  refused("HttpPostJson", LuaHelper.HttpPostJson, url, "{}", heard)
  refused("HttpPostCustomHead", LuaHelper.HttpPostCustomHead, url, "u1", "k2", "f3", "abbr", "t4", "tok", "secret",
          TARGET, TARGET, heard)
  refused("HttpPostChatReport", LuaHelper.HttpPostChatReport, url, "secret", "t", "u", "k", "e", "nick", "9", "hello",
          "1", "m7", "3", heard)
  refused("HttpClientGetTexture", LuaHelper.HttpClientGetTexture, url, heard)
  refused("HttpClientDeleteEntity", LuaHelper.HttpClientDeleteEntity, url, true)
  refused("LoadFromCacheOrDownload", LuaHelper.LoadFromCacheOrDownload, url, "cache/x.png", 0, heard, true, false)
  refused("WebRequest.Get", engine.Networking.WebRequest.Get, url)
  local proxy = Lumora.GameFramework.WebSocketProxy.New()
  refused("WebSocketProxy.Open", proxy.Open, proxy, "ws://127.0.0.1:1/\0x")
  assert(not proxy:IsConnect())
  -- Bodies and form fields may hold NUL bytes; only URLs may not.
  LuaHelper.HttpPostJson(BASE .. "/form", "{\"a\":\"\0\"}", answer("json"))
end

function cases.Preferences()
  LuaHelper.SetLanguage("fr")
  LuaHelper.SetKingdom(17)
  assert(LuaHelper.IsNotificationStatus() == false)
  LuaHelper.ShowNotificationSettings()
  assert(LuaHelper.MD5("abc") == "900150983cd24fb0d6963f7d28e17f72")
  assert(LuaHelper.StopTime("never") == 0)
  LuaHelper.StartWatch("x")
  assert(LuaHelper.StopWatch("x") == 0)
end

-- The WebSocket proxy. Handlers record what they hear.
local P = Lumora.GameFramework.WebSocketProxy
local function handlers(proxy, tag)
  proxy:SetOpenHandler(P.OpenHandler(function() Record(tag .. " open") end))
  proxy:SetMessageHandler(P.MessageHandler(function(m) Record(tag .. " text " .. m) end))
  proxy:SetClosedHandler(P.ClosedHandler(function(code, reason) Record(tag .. " closed " .. code .. " " .. reason) end))
  proxy:SetErrorHandler(P.ErrorHandler(function(reason) Record(tag .. " error") end))
end

function cases.ProxyBeforeOpen()
  proxy = P.New()
  proxy:SendMessage("nowhere")
  proxy:SendBinary("nowhere")
  proxy:Close()
  proxy:Dispose()
  assert(not proxy:IsConnect())
  handlers(proxy, "p")
  proxy:Open(WS)
  assert(not proxy:IsConnect(), "not open before the open event")
  proxy:SendMessage("early")
end
function cases.ProxyIsConnect() Record("connected " .. tostring(proxy:IsConnect())) end
function cases.ProxySendBoth()
  proxy:SendBinary("\1\2\3\4\5")
  proxy:SendMessage("second")
end
function cases.ProxyBinaryHandler()
  proxy:SetBinaryHandler(P.BinaryHandler(function(data) Record("p binary " .. #data) end))
  proxy:SetMessageHandler(P.MessageHandler(function(m) Record("p new text " .. m) end))
end
function cases.ProxyDispose() proxy:Dispose() Record("connected " .. tostring(proxy:IsConnect())) end
function cases.ProxyClose() proxy:Close() end
function cases.ProxyReopen() proxy:Open(WS) end
function cases.ProxyDrop() proxy = nil collectgarbage() collectgarbage() end
