-- The binding layer's base script: the beat tables the per-frame driver calls.
-- A beat is a list of handlers called in the order they were added; calling
-- the beat calls each with the beat's arguments. Handlers may be added or
-- removed while a beat runs; the change takes effect on its next call.

local Beat = {}
Beat.__index = Beat

local function NewBeat(name)
  return setmetatable({ name = name, handlers = {} }, Beat)
end

-- Adds fn (with an optional self) once; adding it again does nothing.
function Beat:Add(fn, obj)
  for _, h in ipairs(self.handlers) do
    if h.fn == fn and h.obj == obj then return end
  end
  local list = {}
  for i, h in ipairs(self.handlers) do list[i] = h end
  list[#list + 1] = { fn = fn, obj = obj }
  self.handlers = list
end

function Beat:Remove(fn, obj)
  local list = {}
  for _, h in ipairs(self.handlers) do
    if not (h.fn == fn and h.obj == obj) then list[#list + 1] = h end
  end
  self.handlers = list
end

function Beat:Clear()
  self.handlers = {}
end

function Beat:Count()
  return #self.handlers
end

Beat.__call = function(self, ...)
  local list = self.handlers
  for i = 1, #list do
    local h = list[i]
    if h.obj ~= nil then h.fn(h.obj, ...) else h.fn(...) end
  end
end

UpdateBeat = NewBeat("UpdateBeat")
LateUpdateBeat = NewBeat("LateUpdateBeat")
FixedUpdateBeat = NewBeat("FixedUpdateBeat")
