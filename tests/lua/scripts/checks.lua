-- What the native library scripts share: hex views of bytes, deep equality
-- (NaN equals NaN) and a stable description of a value for failure messages.
local checks = {}

function checks.hex(s)
  return (s:gsub(".", function(c) return string.format("%02x", c:byte()) end))
end

function checks.unhex(h)
  return (h:gsub("%s", ""):gsub("..", function(b) return string.char(tonumber(b, 16)) end))
end

function checks.same(a, b)
  if type(a) ~= type(b) then return false end
  if type(a) ~= "table" then return a == b or (a ~= a and b ~= b) end
  for k, v in pairs(a) do if not checks.same(v, b[k]) then return false end end
  for k in pairs(b) do if a[k] == nil then return false end end
  return true
end

-- Keys sorted, so two runs print the same text.
function checks.describe(v)
  if type(v) ~= "table" then return tostring(v) end
  local keys = {}
  for k in pairs(v) do keys[#keys + 1] = k end
  table.sort(keys, function(x, y) return tostring(x) < tostring(y) end)
  local parts = {}
  for _, k in ipairs(keys) do parts[#parts + 1] = checks.describe(k) .. "=" .. checks.describe(v[k]) end
  return "{" .. table.concat(parts, ",") .. "}"
end

return checks
