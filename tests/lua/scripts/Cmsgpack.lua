-- cmsgpack from a script: the bytes each kind of value packs to, what each format unpacks
-- to, the offsets, the errors and the safe variant.
local cmsgpack = require "cmsgpack"
local safe = require "cmsgpack.safe"

local checks = require "checks"
local hex, unhex, same, describe = checks.hex, checks.unhex, checks.same, checks.describe

-- What single values pack to.
local long31, long32 = string.rep("x", 31), string.rep("y", 32)
local packs = {
  {nil, "c0"}, {true, "c3"}, {false, "c2"},
  {0, "00"}, {127, "7f"}, {128, "cc80"}, {255, "ccff"}, {256, "cd0100"}, {65535, "cdffff"},
  {65536, "ce00010000"}, {4294967295, "ceffffffff"}, {4294967296, "cf0000000100000000"},
  {-1, "ff"}, {-32, "e0"}, {-33, "d0df"}, {-128, "d080"}, {-129, "d1ff7f"},
  {-32768, "d18000"}, {-32769, "d2ffff7fff"}, {-2147483648, "d280000000"},
  {-2147483649, "d3ffffffff7fffffff"},
  {1.5, "ca3fc00000"}, {-0.25, "cabe800000"}, {0.1, "cb3fb999999999999a"},
  {1 / 0, "ca7f800000"}, {2 ^ 70, "ca62800000"},
  {"", "a0"}, {"abc", "a3616263"}, {long31, "bf" .. hex(long31)}, {long32, "d920" .. hex(long32)},
  {string.rep("z", 256), "da0100" .. hex(string.rep("z", 256))},
  {"\0\255", "a200ff"},
  {{}, "90"}, {{1, 2, 3}, "93010203"}, {{{}}, "9190"}, {{a = 1}, "81a16101"},
  {{[1] = 1, [3] = 3}, nil},  -- a hole: a map (entry order is the table's)
  {{[0] = 1}, "810001"}, {{[1.5] = 2}, "81ca3fc0000002"}, {{[-1] = 0}, "81ff00"},
  {print, "c0"}, {coroutine.create(function() end), "c0"},
}
for i, case in ipairs(packs) do
  local got = cmsgpack.pack(case[1])
  if case[2] then
    assert(hex(got) == case[2], "pack case " .. i .. ": " .. hex(got) .. " ~= " .. case[2])
  else
    assert(got:byte(1) == 0x82, "pack case " .. i .. " is a map: " .. hex(got))
  end
end
local sixteen = {}
for i = 1, 16 do sixteen[i] = i end
assert(hex(cmsgpack.pack(sixteen)):sub(1, 6) == "dc0010", "arrays of 16 take array 16")
assert(hex(cmsgpack.pack(1, "a", nil, true)) == "01a161c0c3", "several values follow each other")

-- What each format unpacks to.
local unpacks = {
  {"c0", nil}, {"c2", false}, {"c3", true}, {"05", 5}, {"ff", -1}, {"cc80", 128},
  {"cd1234", 0x1234}, {"ce12345678", 0x12345678}, {"cf0000000100000002", 4294967298},
  {"d080", -128}, {"d1fffe", -2}, {"d2fffffffe", -2}, {"d3fffffffffffffffe", -2},
  {"ca3fc00000", 1.5}, {"cb3ff8000000000000", 1.5}, {"cb7ff8000000000000", 0 / 0},
  {"a3616263", "abc"}, {"d903616263", "abc"}, {"da0003616263", "abc"}, {"db00000003616263", "abc"},
  {"c403000102", "\0\1\2"}, {"c5000100", "\0"}, {"c600000000", ""},
  {"920102", {1, 2}}, {"dc0002c3c2", {true, false}}, {"dd00000000", {}},
  {"82a16101a162c0", {a = 1}}, {"de0001010a", {[1] = 10}}, {"df00000001c3a178", {[true] = "x"}},
}
for i, case in ipairs(unpacks) do
  local v = cmsgpack.unpack(unhex(case[1]))
  assert(same(v, case[2]), "unpack case " .. i .. " (" .. case[1] .. "): " .. describe(v))
end
local tkey = next(cmsgpack.unpack(unhex("8192c0c2a161")))
assert(type(tkey) == "table" and tkey[1] == nil and tkey[2] == false)

-- Several values; the offsets of unpack_one and unpack_limit.
local stream = cmsgpack.pack(1, {2, 3}, "four", nil, 5)
local a, b, c, d, e = cmsgpack.unpack(stream)
assert(a == 1 and same(b, {2, 3}) and c == "four" and d == nil and e == 5)
assert(select("#", cmsgpack.unpack(stream)) == 5 and select("#", cmsgpack.unpack("")) == 0)
local offset, value = cmsgpack.unpack_one(stream)
assert(offset == 1 and value == 1, tostring(offset))
offset, value = cmsgpack.unpack_one(stream, offset)
assert(offset == 4 and same(value, {2, 3}))
local rest = {}
repeat
  local v
  offset, v = cmsgpack.unpack_one(stream, offset)
  rest[#rest + 1] = v == nil and "nil" or v
until offset == -1
assert(same(rest, {"four", "nil", 5}))
assert(select("#", cmsgpack.unpack_one("")) == 1 and cmsgpack.unpack_one("") == -1)
local limits = {
  {2, 0, {4, 1, {2, 3}}}, {0, 0, {-1, 1, {2, 3}, "four", nil, 5}}, {10, 4, {-1, "four", nil, 5}},
  {1, 9, {10, nil}}, {1, 10, {-1, 5}},
}
for i, case in ipairs(limits) do
  local got = {cmsgpack.unpack_limit(stream, case[1], case[2])}
  assert(same(got, case[3]), "unpack_limit case " .. i .. ": " .. describe(got))
end

-- Round trips of mixed values.
local deep = {}
local cur = deep
for _ = 1, 15 do cur.next = {} cur = cur.next end
local values = {
  {1, 2.5, "three", {4, {5, {six = 6}}}, true, false},
  {["key with spaces"] = {1, 2, 3}, [10] = "ten", [-5] = -5.5, nested = {a = {b = {c = "d"}}}},
  {string.rep("\0\1\2", 30000)}, {9007199254740992, -9007199254740992, 1e300, -1e-300},
  deep,
}
for i, v in ipairs(values) do
  assert(same(cmsgpack.unpack(cmsgpack.pack(v)), v), "round trip " .. i)
end
local big = {}
for i = 1, 70000 do big[i] = i % 7 end
assert(same(cmsgpack.unpack(cmsgpack.pack(big)), big), "array 32")

-- Nesting: below 16 levels a table is packed, deeper it is nil, so a cycle ends.
local cycle = {}
cycle.self = cycle
local packed = cmsgpack.unpack(cmsgpack.pack(cycle))
local levels = 0
while type(packed) == "table" do packed = packed.self levels = levels + 1 end
assert(levels == 16, "levels " .. levels)

-- Errors: the function and the argument are named; the safe variant returns nil and the message.
local nested = string.rep("\145", 600) .. "\192"
local errors = {
  {"pack", {}, "bad argument #1 to 'cmsgpack.pack' %(value expected%)"},
  {"unpack", {}, "bad argument #1 to 'cmsgpack.unpack' %(string expected, got no value%)"},
  {"unpack", {5}, "string expected, got number"},
  {"unpack", {{}}, "bad argument #1 to 'cmsgpack.unpack' %(string expected, got table%)"},
  {"unpack", {"\146\1"}, "'cmsgpack.unpack' %(missing bytes in input%)"},
  {"unpack", {"\217\5ab"}, "missing bytes in input"},
  {"unpack", {"\221\255\255\255\255"}, "missing bytes in input"},
  {"unpack", {"\223\127\255\255\255\1\1"}, "missing bytes in input"},
  {"unpack", {"\205\1"}, "missing bytes in input"},
  {"unpack", {"\212\1\2"}, "bad data format in input"},
  {"unpack", {"\199\0\5"}, "bad data format in input"},
  {"unpack", {"\129\192\1"}, "nil or NaN map key"},
  {"unpack", {"\129\203\127\248\0\0\0\0\0\0\1"}, "nil or NaN map key"},
  {"unpack", {nested}, "tables nested too deep"},
  {"unpack_one", {"\1", -1}, "#2 to 'cmsgpack.unpack_one' %(offset out of range%)"},
  {"unpack_one", {"\1", 2}, "offset out of range"},
  {"unpack_one", {"\1", 0.5}, "offset out of range"},
  {"unpack_one", {"\1", "x"}, "#2 to 'cmsgpack.unpack_one' %(number expected%)"},
  {"unpack_limit", {"\1"}, "#2 to 'cmsgpack.unpack_limit' %(number expected%)"},
  {"unpack_limit", {"\1", -1}, "limit out of range"},
  {"unpack_limit", {"\1", 1, 5}, "#3 to 'cmsgpack.unpack_limit' %(offset out of range%)"},
}
for i, case in ipairs(errors) do
  local fn, args, pattern = case[1], case[2], case[3]
  local ok, message = pcall(cmsgpack[fn], unpack(args, 1, table.maxn(args)))
  assert(not ok and message:find(pattern), "error case " .. i .. ": " .. tostring(message))
  local r1, r2 = safe[fn](unpack(args, 1, table.maxn(args)))
  assert(r1 == nil and r2 == message, "safe case " .. i .. ": " .. tostring(r2))
end
assert(safe.unpack(safe.pack({1, 2}))[2] == 2, "safe passes results through")
assert(select("#", safe.unpack(safe.pack(1, 2, 3))) == 3)
assert(cmsgpack._NAME == "cmsgpack" and safe._NAME == "cmsgpack.safe")
