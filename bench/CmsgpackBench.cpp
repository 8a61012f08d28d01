// The scripts' cmsgpack.unpack of a chat-sized map (a chat push, about 230 bytes) against
// what a script would pay without it: our C++ decoder, then the same Lua table built through
// the C API from the decoded map. Both leave one table and pop it; timed in turns in one run,
// "ratio" = cmsgpack / (decoder + table), goal <= 1.3.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "SmokeRun.h"
#include "TurnRatio.h"
#include "lua/modules/LuaCModules.h"
#include "net/rpc/MsgPacker.h"
#include "net/rpc/MsgUnpacker.h"

namespace {

using com::tdnn::common::Value;
using com::tdnn::common::ValueKind;
using com::tdnn::common::ValueMap;
using com::tdnn::msgpack::MsgPacker;
using com::tdnn::msgpack::MsgUnpacker;

ValueMap ChatPush() {
  ValueMap m;
  m.Add("pid", 80000071u);
  m.Add("from", 1234567890123LL);
  m.Add("to", 9876543210LL);
  m.Add("mid", 1700000000000000LL);
  m.Add("mtype", static_cast<unsigned char>(30));
  m.Add("msg", std::string(120, 'h'));
  m.Add("attrs", "{\"lang\":\"en\",\"mention\":[]}");
  m.Add("mtime", 1700000000123LL);
  m.Add("xid", 42);
  m.Add("read", false);
  return m;
}

// The scalars and text a chat push holds, as a script sees them.
void PushScalar(lua_State* L, const Value& v) {
  switch (v.Kind()) {
    case ValueKind::Boolean: lua_pushboolean(L, v.AsBool()); break;
    case ValueKind::String: {
      const std::string_view s = v.AsString();
      lua_pushlstring(L, s.data(), s.size());
      break;
    }
    case ValueKind::Float32:
    case ValueKind::Float64: lua_pushnumber(L, v.AsFloat64()); break;
    case ValueKind::UInt8:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64: lua_pushnumber(L, static_cast<double>(v.UnsignedValue())); break;
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64: lua_pushnumber(L, static_cast<double>(v.SignedValue())); break;
    default: lua_pushnil(L); break;
  }
}

void BM_CmsgpackUnpackRatio(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  MsgPacker::Pack(bytes, ChatPush());
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  lua_pushcfunction(L, &luaopen_cmsgpack);
  lua_call(L, 0, 1);
  lua_getfield(L, -1, "unpack");  // 2: cmsgpack.unpack
  lua_pushlstring(L, reinterpret_cast<const char*>(bytes.data()), bytes.size());  // 3: the push
  bench_support::TurnRatio(
      state,
      [&] {
        for (int n = 0; n < 100; ++n) {
          lua_pushvalue(L, 2);
          lua_pushvalue(L, 3);
          lua_call(L, 1, 1);
          lua_pop(L, 1);
        }
      },
      [&] {
        for (int n = 0; n < 100; ++n) {
          const ValueMap map = MsgUnpacker::Unpack(bytes);
          lua_createtable(L, 0, static_cast<int>(map.Size()));
          for (const ValueMap::Entry& e : map) {
            PushScalar(L, e.key);
            PushScalar(L, e.value);
            lua_rawset(L, -3);
          }
          lua_pop(L, 1);
        }
      },
      "cmsgpack_us", "decoder_and_table_us", 1e6);
  lua_close(L);
}
BENCHMARK(BM_CmsgpackUnpackRatio)->Unit(benchmark::kMicrosecond)->MinTime(bench_support::MinTime(0.5));

}  // namespace
