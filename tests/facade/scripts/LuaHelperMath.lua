-- Rotation math and coordinate conversion through the facade. Cameras come
-- from the C++ side: ortho (orthographic, size 5, at (0, 0, -10) looking +z,
-- on a 1280 x 640 screen: screen x = (world x + 10) * 64), persp (perspective,
-- above the ground looking down at 45 degrees).
cases = {}

local function near(a, b, what)
  assert(math.abs(a - b) < 1e-3, string.format("%s: %.6f, expected %.6f", what, a, b))
end

function cases.SignedTurns()
  local rows = {
    {1, 0, 1, 0, 0},
    {0, 1, 0, 1, 0},
    {1, 0, 0, 1, -270},
    {0, 1, 1, 0, -90},
    {1, 0, -1, 0, -180},  -- opposite: the cross product is 0, so + then - 360
    {1, 0, 0, -1, -90},
  }
  for i, r in ipairs(rows) do
    near(LuaHelper.CalculateVectorRotatedAngel(r[1], r[2], r[3], r[4]), r[5], "turn row " .. i)
  end
end

function cases.AnglesAndRotations()
  near(LuaHelper.GetVectorAngleXYZ(1, 0, 0, 0, 1, 0), 90, "right angle")
  assert(LuaHelper.GetVectorAngleXYZ(0, 0, 0, 1, 0, 0) == 0, "a zero vector gives 0")
  local v = LuaHelper.AngleAxis({x = 1, y = 0, z = 0}, 90)
  near(v.x, 0, "x") near(v.y, 1, "y") near(v.z, 0, "z")
  local x, y, z = LuaHelper.AngleAxisXYZ(0, 90, 0, 0, 0, 1)
  near(x, 1, "yaw x") near(y, 0, "yaw y") near(z, 0, "yaw z")
end

function cases.Headings()
  -- mover sits at local (1, 0, 1) without a parent; turned sits under a parent yawed 90 degrees.
  near(LuaHelper.CalculateRotateAngleTowardsTarget(mover, 1, 5), 360, "straight ahead")
  near(LuaHelper.CalculateRotateAngleTowardsTarget(mover, 1, 1), 360, "no movement")
  near(LuaHelper.CalculateRotateAngleTowardsTarget(mover, 5, 1), 90, "to the right")
  near(LuaHelper.CalculateRotateAngleTowardsTarget(mover, -3, 1), 270, "to the left")
  near(LuaHelper.CalculateRotateAngleTowardsTarget(turned, 0, 5), 90, "the parent's yaw turns forward right")
end

function cases.ScreenToGround()
  local p = LuaHelper.ScreenToWorldPoint(persp, 300, 200)
  assert(p.y == 0, "a perspective camera's point lies exactly on y = 0, got " .. p.y)
  local o = LuaHelper.ScreenToWorldPoint(ortho, 640, 320)
  near(o.x, 0, "ortho x") near(o.y, 0, "ortho y") near(o.z, -6, "ortho at depth 4")
  local m = LuaHelper.ScreenToWorldPoint(nil, 1, 2)
  assert(m.x == 0 and m.y == 0 and m.z == 0, "a missing camera gives zero")
  local x, y, z = LuaHelper.ScreenToWorldPointForOrthoCam(ortho, 100, 100)
  assert(x == 0 and y == 0 and z == 0, "a camera looking parallel to the ground hits nothing")
  x, y, z = LuaHelper.ScreenToWorldPointForOrthoCam2D(ortho, 640, 320)
  near(x, 0, "2d x") near(y, 0, "2d y") near(z, 0, "2d z")
  x, y, z = LuaHelper.ScreenToWorldPointForOrthoCam(persp, 640, 320)
  assert(y == 0, "the ground form leaves y at 0")
  near(z, 0, "the centre ray of persp hits the ground at z = 0")
  x, y, z = LuaHelper.ScreenToWorldPointForOrthoCam2D(behind, 640, 320)
  assert(x == 0 and y == 0 and z == 0, "a hit behind the camera leaves zero")
end

function cases.Visibility()
  assert(not LuaHelper.IsPointInsideCamera(ortho, 0.9375, 0, 5), "x = 700 is outside the design size")
  assert(LuaHelper.IsPointInsideCamera(ortho, 0, 0, 5), "x = 640 is inside, bounds included")
  assert(LuaHelper.IsPosInsideScreen(ortho, 0.9375, 0, 5), "x = 700 is on the wide device screen")
  assert(not LuaHelper.IsPosInsideScreen(ortho, -10, 0, 5), "x = 0 is outside, bounds excluded")
  local sx, sy = LuaHelper.WorldToScreenPoint(ortho, 0.9375, 0, 5)
  near(sx, 700, "screen x") near(sy, 320, "screen y")
  -- viewport x = (world x + 10) / 20, y = (world y + 5) / 10
  local rows = {
    {-17.98, 0, true}, {-18.02, 0, false}, {17.98, 0, true}, {18.02, 0, false},
    {0, -6.49, true}, {0, -6.51, false}, {0, 5.49, true}, {0, 5.51, false},
  }
  for i, r in ipairs(rows) do
    assert(LuaHelper.IsPosInsideCameraViewPort(ortho, r[1], r[2], 5) == r[3], "viewport row " .. i)
  end
end

function cases.Bands()
  local inside, foot = LuaHelper.IsPointInRectangle(0, 0, 10, 0, 11, 0.5, 2)
  assert(inside, "beyond E within the half height")
  near(foot.x, 11, "the foot lies beyond E") near(foot.y, 0, "on the axis")
  inside, foot = LuaHelper.IsPointInRectangle(0, 0, 10, 0, 5, 3, 2)
  assert(not inside and foot.x == 0 and foot.y == 0, "outside leaves the foot at zero")
  inside, foot = LuaHelper.IsPointInRectangle(0, 0, 10, 0, 11.9, 1.9, 2)
  assert(not inside, "the corner of the square end is outside the round end")
end

function cases.ZeroLengthSegment()
  local inside, foot = LuaHelper.IsPointInRectangle(1, 1, 1, 1, 5, 5, 1)
  assert(not inside, "a far point is outside the disc")
  inside, foot = LuaHelper.IsPointInRectangle(1, 1, 1, 1, 1.5, 1, 1)
  assert(inside, "a near point is inside the disc")
  assert(foot.x == 1 and foot.y == 1, "the foot is the start, not NaN")
end

function cases.CameraTilt()
  local p = LuaHelper.GetCameraRayPosition(tilted, {x = 3, y = 7, z = 4})
  near(p.x, 3 - TILT_SHIFT, "x shift") near(p.y, 0, "y") near(p.z, 4 - TILT_SHIFT, "z shift")
  local m = LuaHelper.GetCameraRayPosition(nil, {x = 3, y = 7, z = 4})
  assert(m.x == 0 and m.y == 0 and m.z == 0)
end
