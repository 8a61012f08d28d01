-- pb and protoc from a script: the bytes each kind of field encodes to, what they decode to,
-- the type queries, options, defaults, hooks, the hex helpers and the errors.
local protoc = require "protoc"

local checks = require "checks"
local hex, same, describe = checks.hex, checks.same, checks.describe

assert(protoc:load([[
  syntax = "proto3";
  package game;
  enum Color { RED = 0; GREEN = 1; BLUE = 2; }
  message Item { int32 id = 1; string name = 2; }
  message Scalars {
    int32 i32 = 1; int64 i64 = 2; uint32 u32 = 3; uint64 u64 = 4;
    sint32 s32 = 5; sint64 s64 = 6; fixed32 f32 = 7; fixed64 f64 = 8;
    sfixed32 sf32 = 9; sfixed64 sf64 = 10; float fl = 11; double db = 12;
    bool ok = 13; string text = 14; bytes raw = 15; Color color = 16;
  }
  message Player {
    uint64 uid = 1;
    string name = 2;
    repeated int32 scores = 3;
    repeated Item items = 4;
    map<string, int32> counters = 5;
    map<int32, Item> slots = 6;
    oneof reward { int32 gold = 7; string title = 8; }
    Item main = 9;
    repeated Color colors = 10;
    repeated string tags = 11;
    optional int32 level = 12;
  }
  message Node { int32 value = 1; Node next = 2; }
]], "game.proto"))

-- One field at a time: the value, the bytes it encodes to.
local scalars = {
  {"i32", 1, "0801"}, {"i32", -1, "08ffffffffffffffffff01"}, {"i32", 2147483647, "08ffffffff07"},
  {"i64", 300, "10ac02"}, {"i64", -2, "10feffffffffffffffff01"},
  {"u32", 4294967295, "18ffffffff0f"}, {"u64", 2 ^ 53, "208080808080808010"},
  {"s32", -1, "2801"}, {"s32", 1, "2802"}, {"s32", -2147483648, "28ffffffff0f"},
  {"s64", -3, "3005"}, {"f32", 1, "3d01000000"}, {"f64", 2, "410200000000000000"},
  {"sf32", -1, "4dffffffff"}, {"sf64", -2, "51feffffffffffffff"},
  {"fl", 1.5, "5d0000c03f"}, {"db", -0.25, "61000000000000d0bf"},
  {"ok", true, "6801"}, {"text", "hé", "7203" .. hex("hé")}, {"raw", "\0\255", "7a0200ff"},
  {"color", "BLUE", "800102"},
  -- proto3 leaves zero values out
  {"i32", 0, ""}, {"text", "", ""}, {"ok", false, ""}, {"color", "RED", ""}, {"db", 0, ""},
}
for i, case in ipairs(scalars) do
  local field, value, bytes = case[1], case[2], case[3]
  local got = pb.encode("game.Scalars", {[field] = value})
  assert(hex(got) == bytes, "scalar case " .. i .. " (" .. field .. "): " .. hex(got) .. " ~= " .. bytes)
  local back = pb.decode("game.Scalars", got)
  assert(back[field] == value, "scalar case " .. i .. " decodes to " .. tostring(back[field]))
end

-- Strings stand for 64-bit integers past 2^53, with or without '#', decimal or hex.
local int64s = {
  {"#9223372036854775807", "10ffffffffffffffff7f"}, {"9223372036854775807", "10ffffffffffffffff7f"},
  {"#-9223372036854775808", "1080808080808080808001"}, {"#0x7fffffffffffffff", "10ffffffffffffffff7f"},
}
for i, case in ipairs(int64s) do
  local got = hex(pb.encode("game.Scalars", {i64 = case[1]}))
  assert(got == case[2], "int64 case " .. i .. ": " .. got)
end
local big = pb.encode("game.Scalars", {i64 = "#9223372036854775807", u64 = "#18446744073709551615"})
local t = pb.decode("game.Scalars", big)
assert(t.i64 == "#9223372036854775807" and t.u64 == "#18446744073709551615", describe(t))
pb.option "int64_as_string"
assert(pb.decode("game.Scalars", pb.encode("game.Scalars", {i64 = 5})).i64 == "#5")
pb.option "int64_as_hexstring"
assert(pb.decode("game.Scalars", pb.encode("game.Scalars", {i64 = -255})).i64 == "#-0xff")
pb.option "int64_as_number"
assert(pb.decode("game.Scalars", pb.encode("game.Scalars", {i64 = -255})).i64 == -255)

-- Whole messages: encoded, decoded, the same table back (proto3 zero defaults filled in).
local player = {
  uid = 12345678901, name = "玩家", scores = {1, 2, 300}, items = {{id = 1, name = "a"}, {id = 2, name = "b"}},
  counters = {wins = 3, losses = 1}, slots = {[1] = {id = 9, name = "sword"}}, gold = 50,
  main = {id = 7, name = "main"}, colors = {"GREEN", "BLUE"}, tags = {"x", "y"}, level = 0,
}
local bytes = pb.encode("game.Player", player)
local back = pb.decode("game.Player", bytes)
assert(same(back, player), describe(back))
-- The packed scores: one length-delimited run.
assert(hex(pb.encode("game.Player", {scores = {1, 2, 300}})) == "1a040102ac02")
-- Unpacked input reads the same as packed.
assert(same(pb.decode("game.Player", "\24\1\24\2").scores, {1, 2}))
-- Of a oneof only the member set is written.
assert(hex(pb.encode("game.Player", {title = "t"})) == "420174")
-- Explicit presence: a proto3 optional zero is written.
assert(hex(pb.encode("game.Player", {level = 0})) == "6000")

-- Unknown fields of every wire type are skipped.
local unknown = "\248\6\1" .. "\129\7" .. string.rep("\0", 8) .. "\138\7\2hi" .. "\149\7\0\0\0\0" .. "\8\5"
assert(pb.decode("game.Item", unknown).id == 5)
-- Decoding into a given table, and nil data reads as empty.
local into = {keep = true}
assert(pb.decode("game.Item", "\8\3", into) == into and into.id == 3 and into.keep)
assert(same(pb.decode("game.Item"), {id = 0, name = ""}))

-- Enum options.
pb.option "enum_as_value"
assert(pb.decode("game.Scalars", "\128\1\2").color == 2)
pb.option "enum_as_name"
assert(pb.decode("game.Scalars", "\128\1\2").color == "BLUE")
assert(pb.decode("game.Scalars", "\128\1\9").color == 9, "an unknown enum value stays a number")
assert(pb.enum("game.Color", "GREEN") == 1 and pb.enum("game.Color", 2) == "BLUE" and pb.enum("game.Color", 7) == nil)

-- Proto2: declared defaults, required fields, groups-free nesting, and the default options.
assert(protoc:load([[
  syntax = "proto2";
  package old;
  enum Kind { A = 1; B = 2; }
  message Hero {
    required int32 id = 1;
    optional string name = 2 [default = "nobody"];
    optional int32 hp = 3 [default = 100];
    optional Kind kind = 4 [default = B];
    repeated int32 marks = 5 [packed = true];
    repeated int32 loose = 6;
    optional bool alive = 7 [default = true];
  }
]], "old.proto"))
local h = hex(pb.encode("old.Hero", {id = 0, hp = 100, loose = {1, 2}, marks = {1, 2}}))
assert(h == "08001864" .. "2a020102" .. "30013002", h)
assert(same(pb.decode("old.Hero", "\8\1"), {id = 1}), "proto2 decodes without defaults")
pb.option "use_default_values"
assert(same(pb.decode("old.Hero", "\8\1"), {id = 1, name = "nobody", hp = 100, kind = "B", alive = true}))
pb.option "no_default_values"
assert(same(pb.decode("game.Item", ""), {}), "no defaults even for proto3")
pb.option "auto_default_values"
local defaults = pb.defaults("old.Hero")
assert(defaults.hp == 100 and defaults.name == "nobody" and defaults.kind == "B")

-- Type queries.
local name, basename, kind = pb.type("game.Player")
assert(name == ".game.Player" and basename == "Player" and kind == "message")
assert(select(3, pb.type(".game.Color")) == "enum")
assert(select(3, pb.type("game.Player.CountersEntry")) == "map")
assert(pb.type("game.Nothing") == nil)
local seen = {}
for n, _, k in pb.types() do seen[n] = k end
assert(seen[".game.Item"] == "message" and seen[".old.Kind"] == "enum", describe(seen))
local fields = {
  {"game.Player", "uid", {"uid", 1, "uint64", nil, "optional"}},
  {"game.Player", "scores", {"scores", 3, "int32", nil, "packed"}},
  {"game.Player", "items", {"items", 4, ".game.Item", nil, "repeated"}},
  {"game.Player", "title", {"title", 8, "string", nil, "optional", "reward", 1}},
  {"game.Player", 12, {"level", 12, "int32", nil, "optional"}},
  {"old.Hero", "hp", {"hp", 3, "int32", 100, "optional"}},
  {"old.Hero", "id", {"id", 1, "int32", nil, "required"}},
  {"old.Kind", "B", {"B", 2, "enum"}},
}
for i, case in ipairs(fields) do
  local got = {pb.field(case[1], case[2])}
  assert(same(got, case[3]), "field case " .. i .. ": " .. describe(got))
end
assert(pb.field("game.Player", "nothing") == nil)
local numbers = {}
for n, number in pb.fields("game.Item") do numbers[#numbers + 1] = n .. number end
assert(table.concat(numbers, ",") == "id1,name2")
local values = {}
for n, number in pb.fields("game.Color") do values[#values + 1] = n .. number end
assert(table.concat(values, ",") == "RED0,GREEN1,BLUE2")

-- Hooks run on decode while enabled.
assert(pb.hook("game.Item", function(item) item.seen = true end) == nil)
pb.option "enable_hooks"
assert(pb.decode("game.Player", pb.encode("game.Player", {items = {{id = 1}}})).items[1].seen)
pb.option "disable_hooks"
assert(pb.decode("game.Item", "\8\1").seen == nil)
assert(type(pb.hook("game.Item", nil)) == "function" and pb.hook("game.Item") == nil)

-- Hex helpers.
local hexes = {{"", ""}, {"\0", "00"}, {"\1\171\255", "01 AB FF"}}
for i, case in ipairs(hexes) do
  assert(pb.tohex(case[1]) == case[2], "tohex case " .. i .. ": " .. pb.tohex(case[1]))
  assert(pb.fromhex(case[2]) == case[1], "fromhex case " .. i)
end
assert(pb.fromhex("01ab\nFF") == "\1\171\255")

-- Deep nesting decodes up to the bound and fails past it.
local deep = ""
for _ = 1, 50 do deep = "\18" .. string.char(#deep) .. deep end
assert(pb.decode("game.Node", deep).next.next ~= nil)
local tooDeep = ""
for _ = 1, 200 do tooDeep = "\18" .. (#tooDeep < 128 and string.char(#tooDeep) or
  string.char(#tooDeep % 128 + 128, math.floor(#tooDeep / 128))) .. tooDeep end
local ok, message = pcall(pb.decode, "game.Node", tooDeep)
assert(not ok and message:find("nested too deep", 1, true), message)

-- Errors name the function and the argument.
local errors = {
  {function() pb.encode("game.Nope", {}) end, "bad argument #1 to 'pb.encode' (type 'game.Nope' does not exist)"},
  {function() pb.encode("game.Item", 1) end, "bad argument #2 to 'pb.encode' (table expected, got number)"},
  {function() pb.encode("game.Item", {id = "x"}) end, "bad argument #2 to 'pb.encode' (integer expected for field 'id', got string)"},
  {function() pb.encode("game.Item", {id = {}}) end, "bad argument #2 to 'pb.encode' (number expected for field 'id', got table)"},
  {function() pb.encode("game.Scalars", {color = "PINK"}) end, "unknown enum value 'PINK' for field 'color'"},
  {function() pb.encode("game.Player", {items = {1}}) end, "table expected for field 'items', got number"},
  {function() pb.decode(1, "") end, "bad argument #1 to 'pb.decode' (string expected, got number)"},
  {function() pb.decode("game.Item", {}) end, "bad argument #2 to 'pb.decode' (string expected, got table)"},
  {function() pb.decode("game.Item", "", 1) end, "bad argument #3 to 'pb.decode' (table expected, got number)"},
  {function() pb.decode("game.Item", "\8") end, "bad argument #2 to 'pb.decode' (truncated value at offset 1)"},
  {function() pb.decode("game.Item", "\18\5ab") end, "bad argument #2 to 'pb.decode' (truncated string at offset"},
  {function() pb.decode("game.Item", "\18\255\255\255\255\15") end, "truncated string"},
  {function() pb.decode("game.Item", "\8\255\255\255\255\255\255\255\255\255\255\1") end, "truncated value"},
  {function() pb.decode("game.Item", "\7") end, "bad field"},
  {function() pb.decode("game.Color", "") end, "bad argument #1 to 'pb.decode' (message type expected)"},
  {function() pb.load(nil) end, "bad argument #1 to 'pb.load' (string expected, got nil)"},
  {function() pb.loadfile("/nonexistent/x.pb") end, "bad argument #1 to 'pb.loadfile' (cannot open '/nonexistent/x.pb')"},
  {function() pb.enum("game.Item", 1) end, "bad argument #1 to 'pb.enum' (enum type expected)"},
  {function() pb.hook("game.Item", 1) end, "bad argument #2 to 'pb.hook' (function expected, got number)"},
  {function() pb.defaults("game.Item", 1) end, "bad argument #2 to 'pb.defaults' (table expected, got number)"},
  {function() pb.option("fast") end, "bad argument #1 to 'pb.option' (unknown option 'fast')"},
  {function() pb.fromhex("abc") end, "bad argument #1 to 'pb.fromhex' (odd number of hex digits)"},
  {function() pb.tohex(nil) end, "bad argument #1 to 'pb.tohex' (string expected, got nil)"},
  {function() pb.field("game.Item", nil) end, "bad argument #2 to 'pb.field' (string or number expected, got nil)"},
  {function() protoc:load("syntax = \"proto3\"; message {") end, "bad argument #2 to 'protoc.load' (<input>:1:"},
  {function() protoc.load("x") end, "bad argument #1 to 'protoc.load' (protoc instance expected"},
  {function() protoc:load([[syntax = "proto3"; import "missing.proto";]]) end, "missing.proto"},
}
for i, case in ipairs(errors) do
  local ok2, err = pcall(case[1])
  assert(not ok2 and err:find(case[2], 1, true), "error case " .. i .. ": " .. tostring(err))
end

-- pb.load: a truncated descriptor set fails with its position; what loaded before stays.
local set = protoc:compile('syntax = "proto3"; package extra; message E { int32 x = 1; }')
local loaded, pos = pb.load(set)
assert(loaded and pos == #set)
local bad, at = pb.load(set:sub(1, #set - 3))
assert(not bad and type(at) == "number" and at >= 1 and at <= #set, tostring(at))
assert(pb.type("game.Item"))

-- A new instance with a search path; the well-known types are found without one.
local p = protoc.new()
assert(p:load('syntax = "proto3"; import "google/protobuf/timestamp.proto";' ..
  'message Stamp { google.protobuf.Timestamp at = 1; }', "stamp.proto"))
assert(same(pb.decode("Stamp", pb.encode("Stamp", {at = {seconds = 5, nanos = 1}})).at, {seconds = 5, nanos = 1}))

-- Loading a file again replaces its types in place; what refers to them still works.
local again = [[syntax = "proto3"; enum Top { T0 = 0; T1 = 1; } message Holder { Top top = 1; map<string, int32> m = 2; }]]
for _ = 1, 3 do assert(protoc:load(again, "again.proto")) end
assert(pb.enum("Top", "T1") == 1, "an enum outside any package is found by its name")
assert(pb.decode("Holder", pb.encode("Holder", {top = "T1"})).top == "T1")
-- Number keys of a string-keyed map are written as text.
assert(pb.decode("Holder", pb.encode("Holder", {m = {[1] = 5, [2] = 6}})).m["2"] == 6)

-- A hook may not load or clear while a decode walks the descriptors.
for _, call in ipairs({function() pb.clear() end, function() pb.load("") end,
                       function() protoc:load(again, "again.proto") end}) do
  pb.hook("Holder", function() call() end)
  pb.option "enable_hooks"
  local okHook, err = pcall(pb.decode, "Holder", "")
  pb.option "disable_hooks"
  assert(not okHook and err:find("cannot run while pb.encode or pb.decode is running", 1, true), tostring(err))
end
pb.hook("Holder", nil)
assert(pb.decode("Holder", "\8\1").top == "T1")

-- Message types nested past the bound in a descriptor set fail to load, with a position.
local function varint(n)
  local out = ""
  while n >= 128 do out = out .. string.char(n % 128 + 128); n = math.floor(n / 128) end
  return out .. string.char(n)
end
local nested = "\10\1N"
for _ = 1, 150 do nested = "\10\1N\26" .. varint(#nested) .. nested end
local file = "\34" .. varint(#nested) .. nested
local loadedDeep, deepAt = pb.load("\10" .. varint(#file) .. file)
assert(not loadedDeep and deepAt > 0, "deeply nested types do not load")

-- pb.clear: a field, a type, everything.
pb.clear("game.Item", "name")
assert(pb.field("game.Item", "name") == nil and pb.field("game.Item", "id"))
pb.clear("extra.E")
assert(pb.type("extra.E") == nil)
pb.clear()
assert(pb.type("game.Player") == nil and pb.types()() == nil)
