-- The scene components as the scripts see them. The C++ side sets `direct`
-- (a SpriteDirect of two directions), `icons` (a SimpleSpriteController of
-- sprites "a", "b", "a"), `particles` (a ParticleTextureController on tiling
-- (3, 1, 0, 0)), `setter` (the TilingPropertySetter it uses) and `picture` (a RawImageClickController without a scene camera).
cases = {}

local function Vector3(x, y, z) return {x = x, y = y, z = z} end

function cases.SpriteDirect()
  direct:SetDirect(1)
  direct:SetState(1)
  Record(tostring(direct:GetCount()))
  direct:SetAcitve(false)
end

function cases.SpriteByIndexAndName()
  icons:SetSprite(1)
  Record("by index")
  icons:SetSprite("a")
  icons:SetSprite(7)
end

function cases.SnowSharedValues()
  Snow.ChangeSize = 50
  Record(tostring(Snow.ChangeSize))
end

function cases.ParticleTiling()
  particles:SetTilingScaleX(2)
  particles:SetTilingScaleX(2)
  Record(tostring(setter:GetTilingX()))
  setter:SetOffsetY(0.5)
  Record(tostring(setter:GetDefaultST().x))
  setter:ResetProperties()
  Record(tostring(setter:GetOffsetY()))
end

function cases.PictureWithoutSceneCamera()
  local p = picture:WorldPositionToLocalPosition(Vector3(1, 2, 3))
  Record(tostring(p.x) .. "," .. tostring(p.y))
  picture:ClearGraphicsRaycasters()
end
