// "sproto.core" from Lua: the wire format's worked examples byte for byte,
// round trips of every field kind, the zero-packing, the schema queries,
// the shared slots, and the errors of bad arguments and hostile buffers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lua/modules/LuaCModules.h"
#include "lua/SprotoSchema.h"

namespace {

// Helpers every script gets: core, SCHEMA (the test schema), sp = newproto(SCHEMA),
// hex(s) / unhex(h), same(a, b) a deep comparison, and raises(f, text).
const char* kPrelude = R"lua(
  core = require "sproto.core"
  sp = core.newproto(SCHEMA)
  function hex(s) return (s:gsub(".", function(c) return string.format("%02x ", c:byte()) end)):sub(1, -2) end
  function unhex(h) return (h:gsub("%s", ""):gsub("%x%x", function(x) return string.char(tonumber(x, 16)) end)) end
  function same(a, b)
    if type(a) ~= type(b) then return false end
    if type(a) ~= "table" then return a == b end
    for k, v in pairs(a) do if not same(v, b[k]) then return false end end
    for k in pairs(b) do if a[k] == nil then return false end end
    return true
  end
  function show(v, depth)
    depth = depth or 0
    if type(v) ~= "table" or depth > 4 then return tostring(v) end
    local keys = {}
    for k in pairs(v) do keys[#keys + 1] = tostring(k) end
    table.sort(keys)
    local parts = {}
    for _, k in ipairs(keys) do
      local value = v[k]
      if value == nil then value = v[tonumber(k)] end
      parts[#parts + 1] = k .. "=" .. show(value, depth + 1)
    end
    return "{" .. table.concat(parts, ",") .. "}"
  end
  function raises(f, text)
    local ok, err = pcall(f)
    assert(not ok, "no error, wanted: " .. text)
    assert(tostring(err):find(text, 1, true), "error '" .. tostring(err) .. "' lacks '" .. text .. "'")
  end
)lua";

class SprotoTest : public testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    luaopen_sproto_core(L);
    lua_setfield(L, -2, "sproto.core");
    lua_pop(L, 1);
    const std::string schema = sproto_testing::TestSchema();
    lua_pushlstring(L, schema.data(), schema.size());
    lua_setglobal(L, "SCHEMA");
    Run(kPrelude);
  }
  void TearDown() override { lua_close(L); }

  void Run(const char* script) {
    if (luaL_dostring(L, script) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_pop(L, 1);
    }
  }

  lua_State* L = nullptr;
};

// The published examples: each table encodes to these bytes and decodes
// back to itself, using every byte.
TEST_F(SprotoTest, WorkedExamplesEncodeToTheirBytesAndBack) {
  Run(R"lua(
    local cases = {
      {"Person", {name = "Alice", age = 13, marital = false},
       "03 00 00 00 1c 00 02 00 05 00 00 00 41 6c 69 63 65"},
      {"Person", {name = "Bob", age = 40, children = {{name = "Alice", age = 13}, {name = "Carol", age = 5}}},
       "04 00 00 00 52 00 01 00 00 00 03 00 00 00 42 6f 62 26 00 00 00" ..
       " 0f 00 00 00 02 00 00 00 1c 00 05 00 00 00 41 6c 69 63 65" ..
       " 0f 00 00 00 02 00 00 00 0c 00 05 00 00 00 43 61 72 6f 6c"},
      {"Data", {numbers = {1, 2, 3, 4, 5}},
       "01 00 00 00 15 00 00 00 04 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00"},
      {"Data", {numbers = {2^32 + 1, 2^32 + 2, 2^32 + 3}},
       "01 00 00 00 19 00 00 00 08 01 00 00 00 01 00 00 00 02 00 00 00 01 00 00 00 03 00 00 00 01 00 00 00"},
      {"Data", {bools = {false, true, false}}, "02 00 01 00 00 00 03 00 00 00 00 01 00"},
      {"Data", {number = 100000, bignumber = -10000000000},
       "03 00 03 00 00 00 00 00 04 00 00 00 a0 86 01 00 08 00 00 00 00 1c f4 ab fd ff ff ff"},
      {"Data", {double = 0.01171875, doubles = {0.01171875, 23, 4}},
       "03 00 07 00 00 00 00 00 08 00 00 00 00 00 00 00 00 00 88 3f 19 00 00 00 08" ..
       " 00 00 00 00 00 00 88 3f 00 00 00 00 00 00 37 40 00 00 00 00 00 00 10 40"},
      {"Data", {fpn = 1.82}, "02 00 0b 00 6e 01"},
    }
    for i, c in ipairs(cases) do
      local st = core.querytype(sp, c[1])
      local bytes = core.encode(st, c[2])
      assert(hex(bytes) == c[3], "case " .. i .. ": " .. hex(bytes))
      local back, used = core.decode(st, unhex(c[3]))
      assert(used == #bytes, "case " .. i .. " used " .. used)
      assert(same(back, c[2]), "case " .. i .. ": " .. show(back))
    end
  )lua");
}

TEST_F(SprotoTest, EveryFieldKindRoundTrips) {
  Run(R"lua(
    local data = core.querytype(sp, "Data")
    local cases = {
      {},
      {number = 0}, {number = 0x7ffe}, {number = 0x7fff}, {number = -1},
      {number = 2^31 - 1}, {number = -2^31}, {number = 2^31}, {bignumber = 2^53}, {bignumber = -2^53}, {bignumber = -2^63},
      {numbers = {}}, {numbers = {0, -1, 2^31 - 1}}, {numbers = {-2^31, 2^31, -2^40}},
      {bools = {}}, {bools = {true}},
      {double = -1.5e300}, {double = 0}, {doubles = {}}, {doubles = {1 / 3, -0.25}},
      {fpn = -3.14}, {fpn = 0.05}, {fpns = {1.001, -2.5, 123456.789}},
      {names = {}}, {names = {"", "a", string.rep("x", 70000)}},
      {blob = "\0\1\2\255"}, {blob = ""},
      {person = {name = "P", children = {{name = "C", children = {{age = 1}}}}}},
      {person = {}},
      {people = {Alice = {name = "Alice", age = 13}, Bob = {name = "Bob", marital = true}}},
      {people = {}},
      {number = 7, names = {"n"}, person = {age = 3}, fpn = 2, double = 2, bools = {false}},
    }
    for i, c in ipairs(cases) do
      local bytes = core.encode(data, c)
      local back, used = core.decode(data, bytes)
      assert(used == #bytes, "case " .. i)
      assert(same(back, c), "case " .. i .. ": " .. show(back) .. " ~= " .. show(c))
    end
    -- Strings of the string kind take numbers as their text.
    local p = core.decode(core.querytype(sp, "Person"), core.encode(core.querytype(sp, "Person"), {name = 42}))
    assert(p.name == "42")
    -- Fixed point rounds to its decimals.
    assert(core.decode(data, core.encode(data, {fpn = 1.006})).fpn == 1.01)
  )lua");
}

// decode reads one struct and says how much it used; the rest of the buffer
// is left, the fields of newer schemas are skipped, and a table given is filled.
TEST_F(SprotoTest, DecodeSkipsUnknownFieldsAndFillsTheTableGiven) {
  Run(R"lua(
    local package = core.querytype(sp, "package")
    local header = core.encode(package, {type = 1, session = 70000})
    local body = "rest of the message"
    local into = {type = 9, other = "kept"}
    local out, used = core.decode(package, header .. body, into)
    assert(out == into and into.type == 1 and into.session == 70000 and into.other == "kept")
    assert((header .. body):sub(used + 1) == body)
    -- A Person message read as login.request: only tag 0 means anything to it.
    local person = core.encode(core.querytype(sp, "Person"), {name = "n", age = 50000, children = {{}}})
    local req = core.decode(core.querytype(sp, "login.request"), person)
    assert(same(req, {user = "n"}), show(req))
    -- Missing fields stay missing.
    assert(next((core.decode(package, "\0\0"))) == nil)
  )lua");
}

// A binary schema is itself a message of the schemas' own schema: loaded as
// a schema, that one reads the tests' schema and writes it back unchanged.
TEST_F(SprotoTest, TheSchemaFormatDescribesItself) {
  using namespace sproto_testing;
  const std::string meta = Schema(
      {{"group", {{"type", 0, kStruct, 1, true}, {"protocol", 1, kStruct, 3, true}}},
       {"type", {{"name", 0, kString}, {"fields", 1, kStruct, 2, true}}},
       {"field",
        {{"name", 0, kString},
         {"buildin", 1, kInteger},
         {"type", 2, kInteger},
         {"tag", 3, kInteger},
         {"array", 4, kBoolean},
         {"key", 5, kInteger}}},
       {"protocol",
        {{"name", 0, kString}, {"tag", 1, kInteger}, {"request", 2, kInteger}, {"response", 3, kInteger},
         {"confirm", 4, kBoolean}}}},
      {});
  lua_pushlstring(L, meta.data(), meta.size());
  lua_setglobal(L, "META");
  Run(R"lua(
    local group = core.querytype(core.newproto(META), "group")
    local g, used = core.decode(group, SCHEMA)
    assert(used == #SCHEMA and #g.type == 6 and #g.protocol == 3)
    assert(g.type[1].name == "Person" and g.type[1].fields[4].name == "children" and g.type[1].fields[4].type == 0)
    local fpn = g.type[2].fields[7]
    assert(fpn.name == "fpn" and fpn.buildin == 0 and fpn.type == 100 and fpn.tag == 6)
    assert(g.type[2].fields[10].key == 0 and g.type[2].fields[10].array == true)
    assert(g.protocol[2].name == "ping" and g.protocol[2].confirm == true and g.protocol[2].request == nil)
    assert(core.encode(group, g) == SCHEMA)
  )lua");
}

// Buffers may come as a light userdata and a size instead of a string.
TEST_F(SprotoTest, BuffersMayComeAsAPointerAndASize) {
  const std::string packed = "\x51\x08\x03\x02";              // 08 00 00 00 03 00 02 00, packed
  const std::string message = std::string("\x02\0\x04\0\x06\0", 6);  // package {type = 1, session = 2}
  const std::string schema = sproto_testing::TestSchema();
  for (auto [name, bytes] : {std::pair{"PACKED", &packed}, {"MESSAGE", &message}, {"SCHEMA_PTR", &schema}}) {
    lua_pushlightuserdata(L, const_cast<char*>(bytes->data()));
    lua_setglobal(L, name);
  }
  Run(R"lua(
    assert(core.unpack(PACKED, 4) == unhex("08 00 00 00 03 00 02 00"))
    assert(core.pack(PACKED, 0) == "")
    local package = core.querytype(core.newproto(SCHEMA_PTR, #SCHEMA), "package")
    local into = {}
    local out, used = core.decode(package, MESSAGE, 6, into)
    assert(out == into and used == 6 and into.type == 1 and into.session == 2)
    raises(function() core.decode(package, MESSAGE, 0) end, "decode: package: truncated header")
    raises(function() core.decode(package, MESSAGE, -1) end, "decode: bad argument #3 (size out of range)")
    raises(function() core.unpack(PACKED) end, "unpack: bad argument #2 (number (the buffer's size) expected, got no value)")
  )lua");
}

TEST_F(SprotoTest, ZeroPackingMatchesThePublishedExamples) {
  Run(R"lua(
    local cases = {
      {"08 00 00 00 03 00 02 00 19 00 00 00 aa 01 00 00", "51 08 03 02 31 19 aa 01"},
      {string.rep("8a ", 30), "ff 03 " .. string.rep("8a ", 30) .. "00 00"},
      {"", ""},
      {"00 00 00 00 00 00 00 00", "00"},
      {"01 02 03 04 05 06 07 08 00 00 00 00 00 00 00 01", "ff 00 01 02 03 04 05 06 07 08 80 01"},
      {"01 02 03", "07 01 02 03"},
    }
    for i, c in ipairs(cases) do
      local packed = core.pack(unhex(c[1]))
      assert(hex(packed) == hex(unhex(c[2])), "case " .. i .. ": " .. hex(packed))
      local unpacked = core.unpack(packed)
      local padded = unhex(c[1]) .. string.rep("\0", (8 - #unhex(c[1]) % 8) % 8)
      assert(unpacked == padded, "case " .. i .. ": " .. hex(unpacked))
    end
    -- A run of full words is cut at 256 words, (N + 1) * 8 bytes each.
    local long = string.rep("\1", 8 * 300)
    local packed = core.pack(long)
    assert(packed:byte(1) == 0xff and packed:byte(2) == 255 and #packed == 2 + 2048 + 2 + 44 * 8)
    assert(core.unpack(packed) == long)
    -- Any bytes come back, zero-padded to whole words.
    math.randomseed(7)
    for n = 0, 80 do
      local t = {}
      for i = 1, n do t[i] = string.char(math.random(0, 3) == 0 and 0 or math.random(0, 255)) end
      local s = table.concat(t)
      local back = core.unpack(core.pack(s))
      assert(back:sub(1, n) == s and #back == n + (8 - n % 8) % 8 and back:sub(n + 1) == string.rep("\0", #back - n))
    end
  )lua");
}

TEST_F(SprotoTest, ProtocolsTypesAndDefaults) {
  Run(R"lua(
    local tag, req, resp = core.protocol(sp, "login")
    assert(tag == 1 and req == core.querytype(sp, "login.request") and resp == core.querytype(sp, "login.response"))
    local name, req2, resp2 = core.protocol(sp, 1)
    assert(name == "login" and req2 == req and resp2 == resp)
    local ptag, preq, presp = core.protocol(sp, "ping")
    assert(ptag == 2 and preq == nil and presp == true, "response nil answers true")
    local qname, qreq, qresp = core.protocol(sp, 3)
    assert(qname == "quit" and qreq == nil and qresp == nil)
    assert(core.protocol(sp, "nope") == nil and core.protocol(sp, 99) == nil)

    local d = core.default(core.querytype(sp, "Data"))
    assert(same(d, {__type = "Data", numbers = {}, bools = {}, number = 0, bignumber = 0, double = 0, doubles = {},
                    fpn = 0, names = {}, blob = "", people = {}, person = {__type = "Person"}, fpns = {}}), show(d))
    local person = core.default(core.querytype(sp, "Person"))
    assert(person.name == "" and person.age == 0 and person.marital == false and same(person.children, {}))
  )lua");
}

// A schema saved in a slot is the same schema to every state and outlives
// the deleteproto of the one that made it.
TEST_F(SprotoTest, SavedSchemasAreSharedAcrossStates) {
  Run(R"lua(
    local mine = core.newproto(SCHEMA)
    core.saveproto(mine, 3)
    core.deleteproto(mine)
    assert(core.loadproto(3) == mine)
  )lua");
  lua_State* other = luaL_newstate();
  luaL_openlibs(other);
  luaopen_sproto_core(other);
  lua_setglobal(other, "core");
  const char* script = R"lua(
    local shared = core.loadproto(3)
    local st = core.querytype(shared, "package")
    assert(core.decode(st, core.encode(st, {session = 5})).session == 5)
  )lua";
  if (luaL_dostring(other, script) != 0) ADD_FAILURE() << lua_tostring(other, -1);
  lua_close(other);
  // Replacing the slot lets the old schema go: it is no longer live.
  Run(R"lua(
    local old = core.loadproto(3)
    local replacement = core.newproto(SCHEMA)
    core.saveproto(replacement, 3)
    raises(function() core.querytype(old, "package") end, "querytype: bad argument #1 (not a live sproto schema)")
    assert(core.loadproto(3) == replacement)
  )lua");
}

TEST_F(SprotoTest, DumpProtoPrintsTheSchema) {
  testing::internal::CaptureStdout();
  Run("core.dumpproto(sp)");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("=== 6 types ==="), std::string::npos) << out;
  EXPECT_NE(out.find("\tchildren (3) *Person"), std::string::npos) << out;
  EXPECT_NE(out.find("\tpeople (9) *Person(name)"), std::string::npos) << out;
  EXPECT_NE(out.find("\tping (2) request:(null) response:nil"), std::string::npos) << out;
}

TEST_F(SprotoTest, BadArgumentsRaiseNamingTheFunctionAndArgument) {
  Run(R"lua(
    local person = core.querytype(sp, "Person")
    local data = core.querytype(sp, "Data")
    local gone = core.newproto(SCHEMA)
    local goneType = core.querytype(gone, "Person")
    core.deleteproto(gone)
    local cases = {
      {function() core.newproto(nil) end, "newproto: bad argument #1 (string expected, got nil)"},
      {function() core.newproto("\1") end, "newproto: malformed schema"},
      {function() core.deleteproto({}) end, "deleteproto: bad argument #1 (sproto schema expected, got table)"},
      {function() core.dumpproto(gone) end, "dumpproto: bad argument #1 (not a live sproto schema)"},
      {function() core.querytype(sp) end, "querytype: bad argument #2 (string expected, got no value)"},
      {function() core.querytype(sp, "Nobody") end, "querytype: type 'Nobody' not found"},
      {function() core.protocol(sp, {}) end, "protocol: bad argument #2 (string or number expected, got table)"},
      {function() core.encode(sp, {}) end, "encode: bad argument #1 (not a live sproto type)"},
      {function() core.encode(goneType, {}) end, "encode: bad argument #1 (not a live sproto type)"},
      {function() core.encode(person, "x") end, "encode: bad argument #2 (table expected, got string)"},
      {function() core.decode(person) end, "decode: bad argument #2 (string expected, got no value)"},
      {function() core.decode(person, "\0\0", 5) end, "decode: bad argument #3 (table or nil expected, got number)"},
      {function() core.pack() end, "pack: bad argument #1 (string expected, got no value)"},
      {function() core.unpack(true) end, "unpack: bad argument #1 (string expected, got boolean)"},
      {function() core.saveproto(sp, 16) end, "saveproto: bad argument #2 (slot out of range 0..15)"},
      {function() core.loadproto(-1) end, "loadproto: bad argument #1 (slot out of range 0..15)"},
      {function() core.loadproto(15) end, "loadproto: no schema saved in slot 15"},
      {function() core.default(nil) end, "default: bad argument #1 (sproto type expected, got nil)"},
    }
    for _, c in ipairs(cases) do raises(c[1], c[2]) end
  )lua");
}

TEST_F(SprotoTest, MalformedSchemasAreRefused) {
  using namespace sproto_testing;
  const std::vector<std::pair<std::string, std::string>> cases{
      {Schema({{"", {}}}, {}), "a type without a name"},
      {Schema({{"A", {}}, {"A", {}}}, {}), "type A twice"},
      {Schema({{"A", {{"x", 1, kInteger}, {"y", 1, kInteger}}}}, {}), "field A.y: tags must ascend"},
      {Schema({{"A", {{"x", 0, kStruct, 7}}}}, {}), "field A.x: type index out of range"},
      {Schema({{"A", {{"x", 0, 9}}}}, {}), "field A.x: unknown built-in type"},
      {Schema({{"A", {{"x", 0, kInteger, 0, true, 0}}}}, {}), "field A.x: a key needs an array of structs"},
      {Schema({{"A", {{"x", 0, kStruct, 0, true, 5}}}}, {}), "field A.x: the key is not a plain field of A"},
      {Schema({{"A", {{"", 0, kInteger}}}}, {}), "a field of A without a name"},
      {Schema({{"A", {}}}, {{"p", 1, 4}}), "protocol p: type index out of range"},
      {Schema({{"A", {}}}, {{"p", 1}, {"q", 1}}), "protocol q twice"},
      {Schema({{"A", {}}}, {{"", 1}}), "a protocol without a name or tag"},
      {std::string("\x01\0\0\0\x04\0\0\0\x09\0\0\0", 12), "truncated array"},
  };
  lua_newtable(L);
  for (size_t i = 0; i < cases.size(); ++i) {
    lua_createtable(L, 2, 0);
    lua_pushlstring(L, cases[i].first.data(), cases[i].first.size());
    lua_rawseti(L, -2, 1);
    lua_pushstring(L, ("newproto: malformed schema (" + cases[i].second + ")").c_str());
    lua_rawseti(L, -2, 2);
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  lua_setglobal(L, "BAD");
  Run(R"lua(
    for _, c in ipairs(BAD) do raises(function() core.newproto(c[1]) end, c[2]) end
    -- Fields and protocols the schema does not know are skipped.
    assert(core.newproto(SCHEMA .. "trailing bytes"))
  )lua");
}

// What a table holds must suit its field; the message names the field.
TEST_F(SprotoTest, EncodeRefusesValuesThatDoNotSuitTheirField) {
  Run(R"lua(
    local data = core.querytype(sp, "Data")
    local person = core.querytype(sp, "Person")
    local loop = {name = "loop"}
    loop.children = {loop}
    local cases = {
      {person, {name = {}}, "encode: Person: .name: string expected, got table"},
      {person, {age = 1.5}, ".age: not an integer"},
      {person, {age = "1"}, ".age: integer expected, got string"},
      {person, {age = 2^64}, ".age: not an integer"},
      {data, {fpn = 2^62}, ".fpn: number out of range"},
      {person, {marital = 1}, ".marital: boolean expected, got number"},
      {person, {children = 5}, ".children: table expected, got number"},
      {person, {children = {{}, 3}}, ".children: table expected, got number"},
      {data, {numbers = {1, "2"}}, ".numbers: integer expected, got string"},
      {data, {bools = {true, 0}}, ".bools: boolean expected, got number"},
      {data, {double = "x"}, ".double: number expected, got string"},
      {data, {person = {children = {{age = true}}}}, ".person.children.age: integer expected, got boolean"},
      {data, {people = {x = 1}}, ".people: table expected, got number"},
      {person, loop, "nesting deeper than 64"},
    }
    for _, c in ipairs(cases) do raises(function() core.encode(c[1], c[2]) end, c[3]) end
  )lua");
}

// Truncated, hostile or deep buffers are errors, never a crash or an
// allocation the buffer does not justify.
TEST_F(SprotoTest, DecodeAndUnpackRefuseMalformedBuffers) {
  Run(R"lua(
    local person = core.querytype(sp, "Person")
    local data = core.querytype(sp, "Data")
    local node = core.querytype(sp, "Node")
    local good = core.encode(person, {name = "Alice", age = 13, children = {{name = "C"}}})
    -- Every cut of a good message is refused.
    for n = 0, #good - 1 do
      raises(function() core.decode(person, good:sub(1, n)) end, "decode: Person:")
    end
    -- Node { value 0, next 1 : Node }, nested levels deep.
    local function deep(levels)
      local msg = core.encode(node, {value = 1})
      for _ = 1, levels do
        msg = "\2\0\1\0\0\0" .. string.char(#msg % 256, math.floor(#msg / 256) % 256, 0, 0) .. msg
      end
      return msg
    end
    -- An empty expected text: the buffer decodes.
    local cases = {
      {person, "\255\255", "truncated field part"},
      {person, "\1\0\0\0\255\255\255\127", "data longer than the message"},
      {person, "\1\0\0\0\0\0\0\0" .. "\1\0", ""},  -- an empty name, then bytes of whatever follows
      {person, "\1\0\0\0\4\0\0\0" .. "abc", "data longer than the message"},
      {person, "\2\0\1\0\0\0\4\0\0\0abcd", ""},  -- age as a four-byte integer
      {person, "\2\0\3\0\0\0\4\0\0\0abcd", ".marital: a boolean in the data part"},
      {person, "\1\0\4\0", ".name: a small value for a field kept in the data part"},
      {person, "\2\0\5\0\0\0\5\0\0\0\9\0\0\0\255", ".children: a truncated array"},
      {person, "\2\0\5\0\0\0\5\0\0\0\1\0\0\0\255", ".children: truncated header"},
      {person, "\2\0\5\0\6\0", ".children: a small value for an array"},
      {data, "\1\0\0\0\4\0\0\0\3\1\0\0", ".numbers: a malformed number array"},
      {data, "\1\0\0\0\6\0\0\0\4\1\0\0\0\0", ".numbers: a malformed number array"},
      {data, "\2\0\7\0\0\0\4\0\0\0abcd", ".double: a double of 4 bytes"},
      {data, "\2\0\9\0\0\0\4\0\0\0abcd", ".doubles: a malformed number array"},
      {data, "\2\0\3\0\0\0\6\0\0\0abcdef", ".number: an integer of 6 bytes"},
      {data, "\2\0\17\0\0\0\6\0\0\0\2\0\0\0\0\0", ".people: a map element without its key name"},
      {node, deep(100), "nesting deeper than 64"},
    }
    for i, c in ipairs(cases) do
      if c[3] == "" then
        core.decode(c[1], c[2])
      else
        raises(function() core.decode(c[1], c[2]) end, c[3])
      end
    end
    assert(core.decode(node, deep(60)).next ~= nil)
    for _, packed in ipairs({"\255", "\255\0", "\255\1" .. string.rep("x", 15), "\3\1", "\255\255" .. string.rep("x", 100)}) do
      raises(function() core.unpack(packed) end, "unpack: malformed packed data")
    end
  )lua");
}

}  // namespace
