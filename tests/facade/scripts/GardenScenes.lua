-- The garden's tile rules, water pieces and mini-game views as the scripts
-- see them. The C++ side sets `tiles` (a TileConfig whose first rule, for
-- every value, shows sprite "look"), `renderer` (a sprite renderer showing
-- nothing), `piece` (a GardenBuildingWater), `debugger` (a SnowCleanDebugger)
-- and `level` (a KnifeHitLevelConfig).
cases = {}

function cases.ForeachTileHandsRulesBack()
  tiles:SetGrids({{true, true}, {false, true}})
  local visited, kept = {}, nil
  tiles:ForeachTile(function(row, col, rule)
    visited[#visited + 1] = string.format("%d,%d=%d", row, col, tiles:CaclTileValue(row, col))
    kept = kept or rule
  end)
  Record(table.concat(visited, " "))
  tiles:SetTile(kept, renderer)
  Record(renderer.sprite.name)
end

function cases.RulesAndLayout()
  Record(tiles:GetTileLayout(10))
  Record(tostring(tiles:GetTile(3) ~= nil))
  tiles:SetTile(255, renderer, piece)
  Record(piece.MaskName)
  Record(tostring(tiles.DefaultMask))
end

function cases.MiniGames()
  debugger:InitSnowLayer("\1\0\0\1", 2, 2)
  debugger:SetSnowState(1, true)
  debugger:UpdateNavigatePath(3, {{x = 1, y = 2}})
  Record(tostring(level.BallType) .. ":" .. tostring(#level.KnifeAngles) .. ":" .. tostring(level.RotationList[1].z))
end
