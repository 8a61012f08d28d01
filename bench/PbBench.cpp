// The scripts' pb.decode of a typical game message (a city report: 40 fields, nested, repeated,
// about 600 bytes) into a Lua table, against libprotobuf parsing the same bytes into a dynamic
// message from the same descriptors and reading every field through reflection. Timed in turns
// in one run, "ratio" = pb / libprotobuf, goal <= 1.5.
#include <benchmark/benchmark.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include <memory>
#include <string>

#include "TurnRatio.h"
#include "lua/modules/LuaCModules.h"

namespace {

namespace gp = google::protobuf;

// Compiles this schema with the Lua protoc module, encodes a sample report with the Lua pb module,
// then times decoding it through pb against parsing and reading it through libprotobuf. Both sides
// share one serialized descriptor set and one wire string, both copied out of Lua before its stack
// is cleared. During the timing, stack slots 2 to 4 hold the decode function, the type name and
// the bytes, and the timed code relies on those absolute positions.
constexpr char kSchema[] = R"(
  syntax = "proto3";
  package bench;
  enum Troop { INFANTRY = 0; ARCHER = 1; CAVALRY = 2; SIEGE = 3; }
  message Pos { int32 x = 1; int32 y = 2; }
  message Army { uint64 id = 1; Troop troop = 2; int32 count = 3; int32 level = 4; Pos at = 5;
                 string general = 6; float morale = 7; }
  message CityReport {
    uint64 uid = 1; uint64 city_id = 2; string name = 3; string alliance = 4; int32 level = 5;
    int64 power = 6; int32 food = 7; int32 wood = 8; int32 stone = 9; int32 iron = 10;
    int32 gold = 11; int32 gems = 12; int32 food_rate = 13; int32 wood_rate = 14; int32 stone_rate = 15;
    int32 iron_rate = 16; int32 gold_rate = 17; uint32 server = 18; uint32 kingdom = 19; bool shield = 20;
    int64 shield_until = 21; int64 updated = 22; double tax = 23; float defence = 24; Pos pos = 25;
    repeated Army armies = 26; repeated int32 buildings = 27; repeated string titles = 28;
    string motto = 29; bool online = 30; int32 vip = 31; int32 wall_hp = 32; int32 wall_max = 33;
    int32 prisoners = 34; int32 wounded = 35; int32 hospital = 36; sint32 loyalty = 37;
    fixed32 flags = 38; repeated Pos rallies = 39; Troop main_troop = 40;
  }
)";

// Lua chunk that returns the encoded report; it needs the global pb with the schema already
// loaded. Enums are given both ways: troop as a number (1, 2, 3, 0, 1, 2 for the six armies) and
// main_troop by name. The negative y values of rallies are plain int32, which take ten bytes each
// on the wire.
constexpr char kFill[] = R"(
  local armies, buildings, rallies = {}, {}, {}
  for i = 1, 6 do
    armies[i] = {id = 100000 + i, troop = i % 4, count = 1500 * i, level = i, at = {x = i * 10, y = i * 7},
                 general = "general-" .. i, morale = 0.75}
  end
  for i = 1, 24 do buildings[i] = i * 37 end
  for i = 1, 3 do rallies[i] = {x = i, y = -i} end
  return pb.encode("bench.CityReport", {
    uid = 1234567890123, city_id = 987654321, name = "Harbor of the North", alliance = "Iron Tide",
    level = 25, power = 88000000, food = 1200000, wood = 980000, stone = 450000, iron = 230000,
    gold = 150000, gems = 4200, food_rate = 3600, wood_rate = 3400, stone_rate = 1200, iron_rate = 800,
    gold_rate = 500, server = 17, kingdom = 402, shield = true, shield_until = 1700000000123,
    updated = 1700000000999, tax = 0.12, defence = 0.5, pos = {x = 512, y = 640}, armies = armies,
    buildings = buildings, titles = {"Warden", "Builder", "Raider"}, motto = "Hold the line",
    online = true, vip = 8, wall_hp = 9000, wall_max = 10000, prisoners = 3, wounded = 1200,
    hospital = 5000, loyalty = -20, flags = 0x5a5a, rallies = rallies, main_troop = "CAVALRY",
  })
)";

// Every field of a message, as a script would touch them: scalars read, lists walked, messages entered.
int64_t ReadAll(const gp::Message& m) {
  const gp::Reflection* r = m.GetReflection();
  const gp::Descriptor* d = m.GetDescriptor();
  int64_t sum = 0;
  // Walks the declared fields, not just those present; an unset scalar reads as its default.
  for (int i = 0; i < d->field_count(); ++i) {
    const gp::FieldDescriptor* f = d->field(i);
    // A singular field counts as one element, while an empty repeated field gives 0 and is
    // skipped.
    const int n = f->is_repeated() ? r->FieldSize(m, f) : 1;
    for (int k = 0; k < n; ++k) {
      const bool rep = f->is_repeated();
      switch (f->cpp_type()) {
        case gp::FieldDescriptor::CPPTYPE_INT32: sum += rep ? r->GetRepeatedInt32(m, f, k) : r->GetInt32(m, f); break;
        case gp::FieldDescriptor::CPPTYPE_INT64: sum += rep ? r->GetRepeatedInt64(m, f, k) : r->GetInt64(m, f); break;
        case gp::FieldDescriptor::CPPTYPE_UINT32: sum += rep ? r->GetRepeatedUInt32(m, f, k) : r->GetUInt32(m, f); break;
        case gp::FieldDescriptor::CPPTYPE_UINT64: sum += static_cast<int64_t>(rep ? r->GetRepeatedUInt64(m, f, k) : r->GetUInt64(m, f)); break;
        // The cast drops fractions, so a tax of 0.12 adds 0; the sum only gives the reads a use
        // and is no checksum.
        case gp::FieldDescriptor::CPPTYPE_DOUBLE: sum += static_cast<int64_t>(rep ? r->GetRepeatedDouble(m, f, k) : r->GetDouble(m, f)); break;
        case gp::FieldDescriptor::CPPTYPE_FLOAT: sum += static_cast<int64_t>(rep ? r->GetRepeatedFloat(m, f, k) : r->GetFloat(m, f)); break;
        case gp::FieldDescriptor::CPPTYPE_BOOL: sum += rep ? r->GetRepeatedBool(m, f, k) : r->GetBool(m, f); break;
        case gp::FieldDescriptor::CPPTYPE_ENUM: sum += rep ? r->GetRepeatedEnumValue(m, f, k) : r->GetEnumValue(m, f); break;
        case gp::FieldDescriptor::CPPTYPE_STRING: {
          // Reflection may return a reference to this string instead of the message's own storage,
          // so it must live until size() has been taken.
          std::string scratch;
          sum += static_cast<int64_t>((rep ? r->GetRepeatedStringReference(m, f, k, &scratch)
                                           : r->GetStringReference(m, f, &scratch)).size());
          break;
        }
        // An unset submessage yields its default instance, so the recursion enters it too. It ends
        // because no type in the schema contains itself; a self-referencing type would recurse
        // without end.
        case gp::FieldDescriptor::CPPTYPE_MESSAGE: sum += ReadAll(rep ? r->GetRepeatedMessage(m, f, k) : r->GetMessage(m, f)); break;
      }
    }
  }
  return sum;
}

void BM_PbDecodeRatio(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaopen_pb(L);
  lua_pop(L, 1);
  luaopen_protoc(L);
  lua_getfield(L, -1, "compile");
  // compile is called as a method: the stack holds the module and the function, so index -2 is the
  // module, passed as self ahead of the schema text.
  lua_pushvalue(L, -2);
  lua_pushstring(L, kSchema);
  lua_call(L, 2, 1);
  size_t n;
  const char* set = lua_tolstring(L, -1, &n);
  // The set is binary and may contain zero bytes, so it is copied by length. The copy also
  // outlives the Lua string, which loses its stack slot below.
  const std::string setBytes(set, n);
  lua_getglobal(L, "pb");
  lua_getfield(L, -1, "load");
  lua_pushlstring(L, setBytes.data(), setBytes.size());
  lua_call(L, 1, 0);
  // Runs only after pb.load, because the chunk encodes by the type name bench.CityReport.
  luaL_loadstring(L, kFill);
  lua_call(L, 0, 1);
  const std::string wire(lua_tostring(L, -1), lua_objlen(L, -1));
  // Emptying the stack puts pb at index 1, which makes the slot numbers below hold.
  lua_settop(L, 0);
  lua_getglobal(L, "pb");
  lua_getfield(L, 1, "decode");                                   // 2: pb.decode
  lua_pushstring(L, "bench.CityReport");                          // 3: the type
  lua_pushlstring(L, wire.data(), wire.size());                   // 4: the report

  gp::FileDescriptorSet fds;
  fds.ParseFromString(setBytes);
  gp::DescriptorPool pool;
  // One file is enough, as the schema imports nothing.
  pool.BuildFile(fds.file(0));
  // Declared after the pool, so it is destroyed first. The prototype belongs to the factory, so
  // messages made from it must not outlive the factory.
  gp::DynamicMessageFactory factory(&pool);
  const gp::Message* prototype = factory.GetPrototype(pool.FindMessageTypeByName("bench.CityReport"));
  bench_support::TurnRatio(
      state,
      [&] {
        for (int k = 0; k < 100; ++k) {
          // lua_call consumes the function and its arguments, so copies are pushed and slots 2 to
          // 4 survive for the next round.
          lua_pushvalue(L, 2);
          lua_pushvalue(L, 3);
          lua_pushvalue(L, 4);
          lua_call(L, 2, 1);
          // Drops the decoded table; otherwise the stack would grow by one slot per decode.
          lua_pop(L, 1);
        }
      },
      [&] {
        int64_t sum = 0;
        for (int k = 0; k < 100; ++k) {
          // A new message per pass matches the Lua side, where each decode produces a new result;
          // its allocation and destruction are part of the measured time.
          std::unique_ptr<gp::Message> m(prototype->New());
          m->ParseFromString(wire);
          sum += ReadAll(*m);
        }
        return sum;
      },
      "pb_us", "libprotobuf_us", 1e6);
  state.counters["bytes"] = static_cast<double>(wire.size());
  lua_close(L);
}
BENCHMARK(BM_PbDecodeRatio)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
