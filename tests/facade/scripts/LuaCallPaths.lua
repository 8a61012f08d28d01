-- Native <-> Lua call paths as a game script meets them: delegates and
-- native-held callbacks called inside coroutines, and runaway re-entry.
cases = {}

-- Runs f(...) as a coroutine to its first stop; a failure inside is ours.
local function InCoroutine(f, ...)
  local co = coroutine.create(f)
  local ok, err = coroutine.resume(co, ...)
  assert(ok, err)
  return co
end

local function Count(text, pattern)
  local _, n = string.gsub(text, pattern, "")
  return n
end

function cases.DelegatesRunOnceInsideACoroutine()
  local log = {}
  local function add(text) log[#log + 1] = text end
  local action = System.Action(function() add("action") end)
  local complete = CallbackDefine.SimpleCompleteHandler(function() add("complete") end)
  local withSelf = System.Action(function(self) add(self.tag) end, { tag = "self" })
  local withInt = System.Action_int(function(n) add("int " .. n) end)
  local sum = System.Comparison_int(function(a, b) return a + b end)
  local both = action + withInt
  InCoroutine(function()
    local pad1, pad2, pad3 = 1, 2, 3  -- the coroutine's stack is not the main one
    action()
    complete()
    withSelf()
    withInt(7)
    add("sum " .. sum(2, 3))
    both(9)
    coroutine.yield()
  end)
  local text = table.concat(log, ",")
  assert(text == "action,complete,self,int 7,sum 5,action,int 9", text)
end

-- A native-held callback runs on the coroutine that made the native call.
function cases.NativeHeldCallbacksRunOnTheCallingCoroutine()
  local ev = engine.Events.UIEvent_int.New()
  local seen = {}
  ev:AddListener(function(n) seen[#seen + 1] = { n = n, co = coroutine.running() } end)
  local co = InCoroutine(function()
    ev:Invoke(1)
    coroutine.yield()
    ev:Invoke(2)
  end)
  assert(coroutine.resume(co))
  ev:Invoke(3)
  assert(#seen == 3, #seen)
  assert(seen[1].n == 1 and seen[1].co == co, "first call on the coroutine")
  assert(seen[2].n == 2 and seen[2].co == co, "second call on the coroutine")
  assert(seen[3].n == 3 and seen[3].co == nil, "third call on the main thread")
end

-- Many failing calls inside one coroutine: each fails with the body's error.
function cases.ManyFailedCallsInsideACoroutine()
  local calls = 0
  local action = System.Action(function() calls = calls + 1 error("action broke") end)
  local withInt = System.Action_int(function(n) calls = calls + 1 error("int broke " .. n) end)
  InCoroutine(function()
    for i = 1, 2000 do
      local ok, err = pcall(action)
      assert(not ok and string.find(err, "action broke", 1, true), err)
      ok, err = pcall(withInt, i)
      assert(not ok and string.find(err, "int broke " .. i, 1, true), err)
    end
  end)
  assert(calls == 4000, calls)
end

-- A delegate body cannot yield its caller: the yield error, not an overflow.
function cases.YieldingDelegateReportsTheYieldError()
  local action = System.Action(function() coroutine.yield() end)
  local ev = engine.Events.UIEvent.New()
  ev:AddListener(function() coroutine.yield() end)
  InCoroutine(function()
    local ok, err = pcall(action)
    assert(not ok and string.find(err, "yield across", 1, true), err)
    ok, err = pcall(ev.Invoke, ev)
    assert(not ok and string.find(err, "yield across", 1, true), err)
  end)
end

-- An event handler that calls a delegate inside a coroutine of its own.
function cases.RegisterCoroutineHandler()
  local done = System.Action(function() Record("delegate ran") end)
  LuaHelper.RegisterFunc(LuaEventDefine.ESCAPE, function()
    InCoroutine(function()
      done()
      Record("coroutine done")
    end)
  end)
end

-- Runaway re-entry: one clear error, one traceback, and the state goes on.
function cases.SelfInvokingListenerStopsWithOneTraceback()
  local ev = engine.Events.UIEvent_int.New()
  local deepest = 0
  ev:AddListener(function(n)
    deepest = n
    ev:Invoke(n + 1)
  end)
  local ok, err = pcall(ev.Invoke, ev, 1)
  assert(not ok, "the recursion ended by itself")
  assert(string.find(err, "callback nesting too deep", 1, true), err)
  assert(Count(err, "stack traceback:") == 1, err)
  assert(#err < 4096, #err)
  assert(deepest > 50 and deepest <= 200, deepest)
  -- The state is usable afterwards, the same event included.
  ev:RemoveAllListeners()
  local got = 0
  ev:AddListener(function(n) got = n end)
  ev:Invoke(5)
  assert(got == 5, got)
end

function cases.SelfCallingDelegateStopsWithOneTraceback()
  local d
  local depth = 0
  d = System.Action(function()
    depth = depth + 1
    d()
  end)
  local ok, err = pcall(d)
  assert(not ok and string.find(err, "callback nesting too deep", 1, true), err)
  assert(Count(err, "stack traceback:") <= 1, err)
  assert(depth > 50 and depth <= 200, depth)
  depth = 0
  local once = System.Action(function() depth = depth + 1 end)
  once()
  assert(depth == 1)
end

-- The same recursion uncaught, for the native caller to see.
function cases.SelfInvokingListenerUncaught()
  local ev = engine.Events.UIEvent_int.New()
  ev:AddListener(function(n) ev:Invoke(n + 1) end)
  ev:Invoke(1)
end
