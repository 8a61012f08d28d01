-- Share images through the facade, and the line and puzzle graphics as the
-- scripts drive them.
cases = {}

function cases.Capture()
  LuaHelper.CreateShareImage(6, 4, path, function(result) Record(string.format("share %d", result)) end, true)
end

function cases.Lines()
  line:InitLineGroupState({"a"}, {})
  line:SetLineGroupState("a", 2)
  line.m_lineWidth = 3
  Record(string.format("lines %d width %d", line.LineCount, line.m_lineWidth))
end

function cases.Puzzle()
  piece:SetColorIndex(5, 9)
  piece.colNum = 0
  Record(string.format("index %d cols %d", piece.colorIndex, piece.colNum))
end
