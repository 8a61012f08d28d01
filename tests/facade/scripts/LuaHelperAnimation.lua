-- Animation, tweens and device motion through the facade. The C++ side
-- builds `tree` (root with a legacy animation of two states, an inactive
-- child with an animator, a grandchild with a particle system and an object
-- with two legacy animations), `mover` at local (1, 0, 1) and `plain`, an
-- object with no components of interest.
cases = {}

local function near(a, b, what)
  assert(math.abs(a - b) < 1e-3, string.format("%s: %.6f, expected %.6f", what, a, b))
end

function cases.PlaySpeedOverTheTree()
  LuaHelper.SetPlaySpeed(tree, 0.25)
  LuaHelper.SetPlaySpeed(nil, 3)  -- a missing object does nothing
end

function cases.TriggersSpeedsAndClips()
  LuaHelper.SetAnimatorTrigger(animator, "jump")
  LuaHelper.SetAnimatorTrigger(nil, "jump")
  LuaHelper.SetAnimationSpeed(anim, 2)
  LuaHelper.SetAnimationSpeed(nil, 2)
  LuaHelper.ClearAnimationAllClip(anim)
  LuaHelper.ClearAnimationAllClip(nil)
end

function cases.MoveLocalReportsTheHeading()
  local handle, still = LuaHelper.MoveLocal(mover, 1, 0, 1, 0.5)
  near(still, 360, "towards its own position")
  assert(handle.id > 0, "a tween was started")
  local _, right = LuaHelper.MoveLocal(mover, 5, 2, 1, 0.5)
  near(right, 90, "to the right")
  local _, left = LuaHelper.MoveLocal(mover, -3, 0, 1, 0.5)
  near(left, 270, "to the left")
  local last = LuaHelper.MoveLocal(mover, 4, 2, 6, 0.5)
  Record(tostring(last.id))
end

function cases.MoveByPath()
  local handle = LuaHelper.MoveByPath(plain, {x = 0, y = 0, z = 0}, {x = 0, y = 4, z = 0}, {x = 4, y = 4, z = 0},
                                      {x = 4, y = 0, z = 0}, 1)
  assert(handle.id > 0 and handle.IsRunning, "a running tween")
  assert(not pcall(LuaHelper.MoveByPath, nil, {x = 0, y = 0, z = 0}, {x = 0, y = 0, z = 0}, {x = 0, y = 0, z = 0},
                   {x = 0, y = 0, z = 0}, 1), "a missing object is a Lua error")
end

function cases.TweenManagerWithoutManagerIsSilent()
  LuaHelper.TweenManagerPlay(plain, 1)
  LuaHelper.TweenManagerPlayBack(plain, 1)
  LuaHelper.TweenManagerStop(plain, 1)
  LuaHelper.TweenManagerStopAll(plain)
  LuaHelper.TweenManagerPlay(nil, 1)
end

function cases.ClearEvents()
  LuaHelper.ClearAnimatorEvent()
  Record(tostring(RigRegistered()))
  LuaHelper.ClearAllAnimatorEvent()
  Record(tostring(RigRegistered()))
end

function cases.Device()
  Record(tostring(LuaHelper.IsSupportsInstancing()))
  Record(tostring(LuaHelper.IsSupportGyroscope()))
  LuaHelper.ToggleGyroscope(true)
  local g = LuaHelper.GetGyroscope()
  Record(tostring(g.enabled))
end

function cases.Tilt()
  Record(string.format("%.3f", LuaHelper.GetPhoneGameRotAngle()))
end
