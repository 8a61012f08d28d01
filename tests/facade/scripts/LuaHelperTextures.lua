-- Render textures, texture scaling, mip levels, raw images and enumeration
-- numbers through the facade.
cases = {}

local function raises(text, f, ...)
  local ok, message = pcall(f, ...)
  assert(not ok, "expected an error: " .. text)
  assert(tostring(message):find(text, 1, true), "message '" .. tostring(message) .. "' lacks '" .. text .. "'")
end

function cases.LoadRawImageFailures()
  local before = image.texture
  assert(LuaHelper.LoadRawImage(image, "") == false, "an empty path")
  assert(LuaHelper.LoadRawImage(image, missing) == false, "a missing file")
  assert(LuaHelper.LoadRawImage(image, garbage) == false, "a file that is not a picture")
  assert(LuaHelper.LoadRawImage(image, empty) == false, "an empty file")
  assert(image.texture == before, "the image keeps its texture")
  raises("null", LuaHelper.LoadRawImage, nil, missing)
end

function cases.LoadRawImagePicture()
  assert(LuaHelper.LoadRawImage(image, picture) == true)
  assert(image.texture.width == 5 and image.texture.height == 7)
end

function cases.RenderTexture()
  require("engine.RenderTexture")
  rt = LuaHelper.CreateR8RenderTextureToCamera(cam, 64, 32, 16)
  assert(rt:IsCreated(), "ready as the camera's target")
  assert(rt.width == 64 and rt.depth == 16)
  LuaHelper.ReleaseRenderTexture(rt)
  LuaHelper.ReleaseRenderTexture(nil)  -- nothing for a missing texture
end

function cases.ScaleTexture()
  scaled = LuaHelper.ScaleTexture(source, 4, 4)
  assert(scaled.width == 4 and scaled.height == 4)
end

function cases.BadInput()
  raises("not readable", LuaHelper.ScaleTexture, unreadable, 4, 4)
  raises("below 1", LuaHelper.ScaleTexture, source, 0, 4)
  raises("below 1", LuaHelper.ScaleTexture, source, 4, -1)
  raises("null", LuaHelper.ScaleTexture, nil, 4, 4)
  raises("below 1", LuaHelper.CreateR8RenderTextureToCamera, cam, 0, 32, 0)
  raises("null", LuaHelper.CreateR8RenderTextureToCamera, nil, 8, 8, 0)
  raises("not above 0", LuaHelper.SetUINavigationLine, image, 10, 0, 0, 0, 1, 0)
  raises("null", LuaHelper.SetUINavigationLine, nil, 10, 5, 0, 0, 1, 0)
end

function cases.Mipmap()
  assert(LuaHelper.SetMaterialTextureMipmap(mat, 2) == mat, "returns the material")
  assert(mat.mainTexture.requestedMipmapLevel == 2)
  raises("no 2D main texture", LuaHelper.SetMaterialTextureMipmap, bare, 1)
  raises("null", LuaHelper.SetMaterialTextureMipmap, nil, 1)
end

function cases.NavigationLine()
  -- 250 long, drawn from a 100-wide line texture, pointing up the screen.
  LuaHelper.SetUINavigationLine(image, 250, 100, 3, -4, 0, 2)
end

function cases.EnumNumbers()
  assert(LuaHelper.GetEnumNumber(engine.Space.Self) == 1)
  assert(LuaHelper.GetEnumNumber(engine.Space.World) == 0)
  assert(LuaHelper.GetEnumNumber(7) == 7, "a plain number is its own value")
end
