// The "sproto.core" module: the native half of the sproto protocol library
// (the schema-text parser is a script the game ships on LPeg).
//   newproto(bin) -> sp              a schema from its binary (sproto-encoded) form
//   deleteproto(sp)                  drops the schema newproto made
//   dumpproto(sp)                    prints the schema to stdout
//   querytype(sp, name) -> st        a type by name
//   protocol(sp, name|tag) -> tag|name, request st|nil, response st|true|nil
//   encode(st, t) -> s               decode(st, s [, t]) / decode(st, p, sz [, t]) -> t, bytes used
//   pack(s) / unpack(s) -> s         the zero-packing (a pointer and size work too)
//   saveproto(sp, slot) / loadproto(slot) -> sp   schemas shared by every state of the process
//   default(st) -> t                 a table of the type's fields at their zero values
// Schemas and types are light userdata, as scripts expect; every one is checked
// against the live schemas, so a stale or foreign pointer is an error, not a crash.
//
// Contents: [wire] reading one struct; [schema] import; [registry];
// [encode]; [decode]; [pack]; [bindings].
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lua/modules/LuaCModules.h"

namespace {

// Nesting deeper than this, in a table being encoded or a message being
// decoded, is refused: the C stack and the Lua stack stay bounded.
constexpr int kMaxDepth = 64;
constexpr int kSlots = 16;  // saveproto / loadproto slots
constexpr uint32_t kMaxInline = 0x7ffe;

enum class Kind : int { Integer = 0, Boolean = 1, String = 2, Double = 3, Struct = 4 };

struct Type;

struct Field {
  std::string name;
  int tag = 0;
  Kind kind = Kind::Integer;
  bool array = false;
  bool binary = false;
  int64_t scale = 0;  // an integer(n) field: fixed point, kept as value * 10^n (the schema holds 10^n)
  const Type* sub = nullptr;
  int key = -1;  // a map: tag of the key field in sub
  const Field* keyField = nullptr;
};

struct Proto;

struct Type {
  std::string name;
  std::vector<Field> fields;  // ascending tags
  const Proto* owner = nullptr;
  const Field* ByTag(int64_t tag) const {
    size_t lo = 0, hi = fields.size();
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      if (fields[mid].tag == tag) return &fields[mid];
      if (fields[mid].tag < tag) lo = mid + 1; else hi = mid;
    }
    return nullptr;
  }
};

struct Protocol {
  std::string name;
  int tag = 0;
  const Type* request = nullptr;
  const Type* response = nullptr;
  bool confirm = false;  // "response nil": an empty answer is expected
};

struct Proto {
  std::vector<Type> types;  // sized once: the pointers into it stay
  std::vector<Protocol> protocols;
  int refs = 1;            // newproto's, plus one per slot holding it
  bool deleted = false;    // deleteproto has dropped newproto's reference
};

// ---------------------------------------------------------------- [wire]

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Dword(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// One field of an encoded struct: a small value kept in the field part, or
// a chunk of the data part.
struct Record {
  int64_t tag = 0;
  bool inlined = false;
  uint32_t value = 0;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

// Splits the struct at p into its records; consumed is its encoded size.
bool ReadStruct(const uint8_t* p, size_t size, std::vector<Record>& out, size_t& consumed, std::string& why) {
  out.clear();
  if (size < 2) return why = "truncated header", false;
  const size_t fn = Word(p);
  if (2 + fn * 2 > size) return why = "truncated field part", false;
  size_t at = 2 + fn * 2;
  int64_t tag = -1;
  for (size_t i = 0; i < fn; ++i) {
    const uint16_t n = Word(p + 2 + i * 2);
    if (n & 1) {
      tag += (n + 1) / 2;
      continue;
    }
    ++tag;
    if (tag > 0x7fffffff) return why = "tag out of range", false;
    Record r;
    r.tag = tag;
    if (n != 0) {
      r.inlined = true;
      r.value = n / 2 - 1;
    } else {
      if (size - at < 4) return why = "truncated data part", false;
      r.size = Dword(p + at);
      at += 4;
      if (r.size > size - at) return why = "data longer than the message", false;
      r.data = p + at;
      at += r.size;
    }
    out.push_back(r);
  }
  consumed = at;
  return true;
}

bool RecordInteger(const Record& r, int64_t& v) {
  if (r.inlined) return v = r.value, true;
  if (r.size == 4) return v = static_cast<int32_t>(Dword(r.data)), true;
  if (r.size == 8) {
    v = static_cast<int64_t>(static_cast<uint64_t>(Dword(r.data)) | (static_cast<uint64_t>(Dword(r.data + 4)) << 32));
    return true;
  }
  return false;
}

// Walks an array of length-prefixed elements.
template <typename F>
bool EachElement(const uint8_t* p, uint32_t size, F&& f) {
  uint32_t at = 0;
  while (at < size) {
    if (size - at < 4) return false;
    const uint32_t n = Dword(p + at);
    at += 4;
    if (n > size - at) return false;
    if (!f(p + at, n)) return false;
    at += n;
  }
  return true;
}

// ---------------------------------------------------------------- [schema]

// The schema's own schema:
//   .type { .field { name 0 : string  buildin 1 : integer  type 2 : integer
//                    tag 3 : integer  array 4 : boolean  key 5 : integer }
//           name 0 : string  fields 1 : *field }
//   .protocol { name 0 : string  tag 1 : integer  request 2 : integer
//               response 3 : integer  confirm 4 : boolean }
//   .group { type 0 : *type  protocol 1 : *protocol }
struct RawField {
  std::string name;
  int64_t buildin = -1, type = -1, tag = -1, key = -1;
  bool array = false;
};

std::string Text(const Record& r) {
  return r.inlined ? std::string() : std::string(reinterpret_cast<const char*>(r.data), r.size);
}

std::unique_ptr<Proto> ImportSchema(const uint8_t* p, size_t size, std::string& why) {
  std::vector<Record> group, recs, frecs;
  size_t used = 0;
  if (!ReadStruct(p, size, group, used, why)) return nullptr;
  std::vector<std::pair<const uint8_t*, uint32_t>> typeChunks, protoChunks;
  for (const Record& r : group) {
    if (r.tag != 0 && r.tag != 1) continue;
    if (r.inlined) return why = "group fields must be arrays", nullptr;
    auto& into = r.tag == 0 ? typeChunks : protoChunks;
    if (!EachElement(r.data, r.size, [&](const uint8_t* e, uint32_t n) { return into.emplace_back(e, n), true; }))
      return why = "truncated array", nullptr;
  }
  auto proto = std::make_unique<Proto>();
  proto->types.resize(typeChunks.size());
  std::vector<std::vector<RawField>> raw(typeChunks.size());
  std::unordered_set<std::string> typeNames;
  for (size_t i = 0; i < typeChunks.size(); ++i) {
    if (!ReadStruct(typeChunks[i].first, typeChunks[i].second, recs, used, why)) return nullptr;
    Type& t = proto->types[i];
    t.owner = proto.get();
    for (const Record& r : recs) {
      if (r.tag == 0) t.name = Text(r);
      if (r.tag != 1) continue;
      if (r.inlined) return why = "type fields must be an array", nullptr;
      const bool ok = EachElement(r.data, r.size, [&](const uint8_t* e, uint32_t n) {
        if (!ReadStruct(e, n, frecs, used, why)) return false;
        RawField f;
        for (const Record& fr : frecs) {
          int64_t v = 0;
          if (fr.tag == 0) f.name = Text(fr);
          else if (fr.tag >= 1 && fr.tag <= 5) {
            if (!RecordInteger(fr, v)) return why = "bad integer in a field", false;
            if (fr.tag == 1) f.buildin = v;
            if (fr.tag == 2) f.type = v;
            if (fr.tag == 3) f.tag = v;
            if (fr.tag == 4) f.array = v != 0;
            if (fr.tag == 5) f.key = v;
          }
        }
        raw[i].push_back(std::move(f));
        return true;
      });
      if (!ok) return why.empty() ? (why = "truncated field array", nullptr) : nullptr;
    }
    if (t.name.empty()) return why = "a type without a name", nullptr;
    if (!typeNames.insert(t.name).second) return why = "type " + t.name + " twice", nullptr;
  }
  for (size_t i = 0; i < raw.size(); ++i) {
    Type& t = proto->types[i];
    int last = -1;
    for (const RawField& rf : raw[i]) {
      Field f;
      f.name = rf.name;
      if (f.name.empty()) return why = "a field of " + t.name + " without a name", nullptr;
      if (rf.tag <= last || rf.tag > 0x7fff)
        return why = "field " + t.name + "." + f.name + ": tags must ascend", nullptr;
      f.tag = last = static_cast<int>(rf.tag);
      f.array = rf.array;
      if (rf.buildin >= 0) {
        if (rf.buildin > 3) return why = "field " + t.name + "." + f.name + ": unknown built-in type", nullptr;
        f.kind = static_cast<Kind>(rf.buildin);
        if (f.kind == Kind::Integer && rf.type > 1) f.scale = rf.type;
        if (f.kind == Kind::String && rf.type == 1) f.binary = true;
      } else {
        if (rf.type < 0 || rf.type >= static_cast<int64_t>(proto->types.size()))
          return why = "field " + t.name + "." + f.name + ": type index out of range", nullptr;
        f.kind = Kind::Struct;
        f.sub = &proto->types[static_cast<size_t>(rf.type)];
      }
      if (rf.key >= 0) {
        if (!f.array || f.kind != Kind::Struct)
          return why = "field " + t.name + "." + f.name + ": a key needs an array of structs", nullptr;
        f.key = static_cast<int>(rf.key);
      }
      t.fields.push_back(std::move(f));
    }
  }
  // Key fields resolve once every type has its fields.
  for (Type& t : proto->types) {
    for (Field& f : t.fields) {
      if (f.key < 0) continue;
      f.keyField = f.sub->ByTag(f.key);
      if (!f.keyField || f.keyField->array || f.keyField->kind == Kind::Struct || f.keyField->kind == Kind::Double)
        return why = "field " + t.name + "." + f.name + ": the key is not a plain field of " + f.sub->name, nullptr;
    }
  }
  std::unordered_set<int> tags;
  std::unordered_set<std::string> names;
  for (const auto& chunk : protoChunks) {
    if (!ReadStruct(chunk.first, chunk.second, recs, used, why)) return nullptr;
    Protocol pr;
    int64_t tag = -1;
    for (const Record& r : recs) {
      int64_t v = 0;
      if (r.tag == 0) pr.name = Text(r);
      else if (r.tag >= 1 && r.tag <= 4) {
        if (!RecordInteger(r, v)) return why = "bad integer in a protocol", nullptr;
        const bool index = r.tag == 2 || r.tag == 3;
        if (index && (v < 0 || v >= static_cast<int64_t>(proto->types.size())))
          return why = "protocol " + pr.name + ": type index out of range", nullptr;
        if (r.tag == 1) tag = v;
        if (r.tag == 2) pr.request = &proto->types[static_cast<size_t>(v)];
        if (r.tag == 3) pr.response = &proto->types[static_cast<size_t>(v)];
        if (r.tag == 4) pr.confirm = v != 0;
      }
    }
    if (pr.name.empty() || tag < 0 || tag > 0x7fffffff) return why = "a protocol without a name or tag", nullptr;
    pr.tag = static_cast<int>(tag);
    if (!tags.insert(pr.tag).second || !names.insert(pr.name).second)
      return why = "protocol " + pr.name + " twice", nullptr;
    proto->protocols.push_back(std::move(pr));
  }
  return proto;
}

// ---------------------------------------------------------------- [registry]

// Schemas live for the process, not a state: saveproto hands one to other
// states. The registry knows every live schema and type.
struct Registry {
  std::mutex mutex;
  std::unordered_set<const Proto*> protos;
  std::unordered_set<const Type*> types;
  Proto* slots[kSlots] = {};

  void Add(Proto* p) {
    protos.insert(p);
    for (const Type& t : p->types) types.insert(&t);
  }
  void Release(Proto* p) {
    if (--p->refs > 0) return;
    for (const Type& t : p->types) types.erase(&t);
    protos.erase(p);
    delete p;
  }
};

Registry& Reg() {
  static Registry* const registry = new Registry;  // outlives every state
  return *registry;
}

[[noreturn]] void ArgError(lua_State* L, const char* fn, int arg, const char* what) {
  luaL_error(L, "%s: bad argument #%d (%s)", fn, arg, what);
  __builtin_unreachable();
}

[[noreturn]] void TypeError(lua_State* L, const char* fn, int arg, const char* expected) {
  const std::string what = std::string(expected) + " expected, got " + luaL_typename(L, arg);
  ArgError(L, fn, arg, what.c_str());
}

Proto* CheckProto(lua_State* L, int arg, const char* fn) {
  if (lua_type(L, arg) != LUA_TLIGHTUSERDATA) TypeError(L, fn, arg, "sproto schema");
  auto* p = static_cast<Proto*>(lua_touserdata(L, arg));
  bool live = false;
  {
    std::lock_guard lock(Reg().mutex);
    live = Reg().protos.count(p) != 0;
  }
  if (!live) ArgError(L, fn, arg, "not a live sproto schema");
  return p;
}

const Type* CheckType(lua_State* L, int arg, const char* fn) {
  if (lua_type(L, arg) != LUA_TLIGHTUSERDATA) TypeError(L, fn, arg, "sproto type");
  const auto* t = static_cast<const Type*>(lua_touserdata(L, arg));
  bool live = false;
  {
    std::lock_guard lock(Reg().mutex);
    live = Reg().types.count(t) != 0;
  }
  if (!live) ArgError(L, fn, arg, "not a live sproto type");
  return t;
}

// A byte buffer argument: a string, or a light userdata and its size.
struct Bytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
  int next = 0;  // the argument after the buffer
};

Bytes CheckBytes(lua_State* L, int arg, const char* fn) {
  Bytes b;
  if (lua_type(L, arg) == LUA_TSTRING) {
    b.data = reinterpret_cast<const uint8_t*>(lua_tolstring(L, arg, &b.size));
    b.next = arg + 1;
    return b;
  }
  if (lua_type(L, arg) != LUA_TLIGHTUSERDATA) TypeError(L, fn, arg, "string");
  if (lua_type(L, arg + 1) != LUA_TNUMBER) TypeError(L, fn, arg + 1, "number (the buffer's size)");
  const double n = lua_tonumber(L, arg + 1);
  if (!(n >= 0 && n <= 0x7fffffff) || n != std::floor(n)) ArgError(L, fn, arg + 1, "size out of range");
  b.data = static_cast<const uint8_t*>(lua_touserdata(L, arg));
  b.size = static_cast<size_t>(n);
  if (!b.data && b.size) ArgError(L, fn, arg, "null buffer");
  b.next = arg + 2;
  return b;
}

// ---------------------------------------------------------------- [encode]

void PutWord(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>((v >> 8) & 0xff));
}
void PutDword(std::string& s, uint32_t v) {
  PutWord(s, v & 0xffff);
  PutWord(s, v >> 16);
}
void PutQword(std::string& s, uint64_t v) {
  PutDword(s, static_cast<uint32_t>(v));
  PutDword(s, static_cast<uint32_t>(v >> 32));
}

class Encoder {
 public:
  explicit Encoder(lua_State* state) : L(state) {}
  std::string error;

  // The table at idx, as a struct of t, appended to out.
  bool Struct(const Type& t, int idx, int depth, std::string& out) {
    if (depth > kMaxDepth) return Fail("nesting deeper than " + std::to_string(kMaxDepth));
    if (!lua_checkstack(L, 8)) return Fail("out of Lua stack");
    std::vector<uint16_t> records;
    std::string data;
    int last = -1;
    for (const Field& f : t.fields) {
      lua_getfield(L, idx, f.name.c_str());
      if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        continue;
      }
      path.push_back(&f);
      uint32_t inlined = 0;
      std::string chunk;
      const bool ok = f.array ? Array(f, lua_gettop(L), depth, chunk) : Value(f, lua_gettop(L), depth, inlined, chunk);
      lua_pop(L, 1);
      if (!ok) return false;
      path.pop_back();
      // A gap in the tags takes skip records, each at most 32768 tags.
      for (int gap = f.tag - last - 1; gap > 0;) {
        const int step = gap > 0x8000 ? 0x8000 : gap;
        records.push_back(static_cast<uint16_t>(step * 2 - 1));
        gap -= step;
      }
      last = f.tag;
      if (inlined) {
        records.push_back(static_cast<uint16_t>(inlined));
      } else {
        if (chunk.size() > 0xffffffffu) return Fail("data too long");
        records.push_back(0);
        PutDword(data, static_cast<uint32_t>(chunk.size()));
        data += chunk;
      }
    }
    if (records.size() > 0xffff) return Fail("too many fields");
    PutWord(out, static_cast<uint32_t>(records.size()));
    for (uint16_t r : records) PutWord(out, r);
    out += data;
    return true;
  }

 private:
  lua_State* L;
  std::vector<const Field*> path;  // for the messages

  bool Fail(const std::string& what) {
    std::string where;
    for (const Field* f : path) where += "." + f->name;
    error = where.empty() ? what : where + ": " + what;
    return false;
  }
  bool TypeFail(const char* expected, int idx) {
    return Fail(std::string(expected) + " expected, got " + luaL_typename(L, idx));
  }

  bool Integer(const Field& f, int idx, int64_t& v) {
    if (lua_type(L, idx) != LUA_TNUMBER) return TypeFail("integer", idx);
    double d = lua_tonumber(L, idx);
    if (f.scale) d = std::floor(d * static_cast<double>(f.scale) + 0.5);
    if (!(d >= -9223372036854775808.0 && d <= 9223372036854775808.0) || d != std::floor(d))
      return Fail(f.scale ? "number out of range" : "not an integer");
    // The double nearest INT64_MAX is 2^63: what decode gives encodes again.
    v = d == 9223372036854775808.0 ? INT64_MAX : static_cast<int64_t>(d);
    return true;
  }

  bool Text(int idx, std::string& chunk) {
    if (!lua_isstring(L, idx)) return TypeFail("string", idx);
    size_t n = 0;
    const char* s = lua_tolstring(L, idx, &n);
    chunk.assign(s, n);
    return true;
  }

  bool Value(const Field& f, int idx, int depth, uint32_t& inlined, std::string& chunk) {
    switch (f.kind) {
      case Kind::Integer: {
        int64_t v = 0;
        if (!Integer(f, idx, v)) return false;
        if (v >= 0 && v <= kMaxInline) inlined = static_cast<uint32_t>(v + 1) * 2;
        else if (v >= INT32_MIN && v <= INT32_MAX) PutDword(chunk, static_cast<uint32_t>(v));
        else PutQword(chunk, static_cast<uint64_t>(v));
        return true;
      }
      case Kind::Boolean:
        if (lua_type(L, idx) != LUA_TBOOLEAN) return TypeFail("boolean", idx);
        inlined = lua_toboolean(L, idx) ? 4 : 2;
        return true;
      case Kind::String: return Text(idx, chunk);
      case Kind::Double: {
        if (lua_type(L, idx) != LUA_TNUMBER) return TypeFail("number", idx);
        const double d = lua_tonumber(L, idx);
        uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        PutQword(chunk, bits);
        return true;
      }
      case Kind::Struct:
        if (!lua_istable(L, idx)) return TypeFail("table", idx);
        return Struct(*f.sub, idx, depth + 1, chunk);
    }
    return false;
  }

  bool Array(const Field& f, int idx, int depth, std::string& chunk) {
    if (!lua_istable(L, idx)) return TypeFail("table", idx);
    if (f.keyField) {
      // A map: every value is one element, in the table's own order.
      lua_pushnil(L);
      while (lua_next(L, idx) != 0) {
        if (!lua_istable(L, -1)) {
          TypeFail("table", -1);
          lua_pop(L, 2);
          return false;
        }
        std::string element;
        const bool ok = Struct(*f.sub, lua_gettop(L), depth + 1, element);
        lua_pop(L, 1);
        if (!ok) {
          lua_pop(L, 1);
          return false;
        }
        PutDword(chunk, static_cast<uint32_t>(element.size()));
        chunk += element;
      }
      return true;
    }
    const size_t n = lua_objlen(L, idx);
    if (n == 0) return true;
    std::vector<int64_t> ints;
    bool wide = false;
    if (f.kind == Kind::Double) chunk.push_back(8);
    for (size_t i = 1; i <= n; ++i) {
      lua_rawgeti(L, idx, static_cast<int>(i));
      const int at = lua_gettop(L);
      bool ok = true;
      if (lua_isnil(L, at)) {
        ok = Fail("element " + std::to_string(i) + " of " + std::to_string(n) + " is nil");
      } else if (f.kind == Kind::Integer) {
        int64_t v = 0;
        ok = Integer(f, at, v);
        if (ok && (v < INT32_MIN || v > INT32_MAX)) wide = true;
        ints.push_back(v);
      } else if (f.kind == Kind::Boolean) {
        ok = lua_type(L, at) == LUA_TBOOLEAN ? true : TypeFail("boolean", at);
        chunk.push_back(lua_toboolean(L, at) ? 1 : 0);
      } else if (f.kind == Kind::Double) {
        uint32_t unused = 0;
        ok = Value(f, at, depth, unused, chunk);
      } else {
        std::string element;
        uint32_t unused = 0;
        ok = Value(f, at, depth, unused, element);
        PutDword(chunk, static_cast<uint32_t>(element.size()));
        chunk += element;
      }
      lua_pop(L, 1);
      if (!ok) return false;
    }
    if (f.kind == Kind::Integer) {
      chunk.push_back(wide ? 8 : 4);
      for (int64_t v : ints) {
        if (wide) PutQword(chunk, static_cast<uint64_t>(v));
        else PutDword(chunk, static_cast<uint32_t>(v));
      }
    }
    return true;
  }
};

// ---------------------------------------------------------------- [decode]

class Decoder {
 public:
  explicit Decoder(lua_State* state) : L(state) {}
  std::string error;

  // Fills the table on the stack top from the struct at p.
  bool Struct(const Type& t, const uint8_t* p, size_t size, int depth, size_t& consumed) {
    if (depth > kMaxDepth) return Fail("nesting deeper than " + std::to_string(kMaxDepth));
    if (!lua_checkstack(L, 8)) return Fail("out of Lua stack");
    std::vector<Record> recs;
    if (!ReadStruct(p, size, recs, consumed, error)) return Fail(error);
    const int table = lua_gettop(L);
    for (const Record& r : recs) {
      const Field* f = t.ByTag(r.tag);
      if (!f) continue;  // a field of a newer schema
      path.push_back(f);
      lua_pushstring(L, f->name.c_str());
      const bool ok = f->array ? Array(*f, r, depth) : Value(*f, r, depth);
      if (!ok) return false;
      path.pop_back();
      lua_rawset(L, table);
    }
    return true;
  }

 private:
  lua_State* L;
  std::vector<const Field*> path;

  bool Fail(const std::string& what) {
    std::string where;
    for (const Field* f : path) where += "." + f->name;
    error = where.empty() ? what : where + ": " + what;
    return false;
  }

  void PushInteger(const Field& f, int64_t v) {
    lua_pushnumber(L, f.scale ? static_cast<double>(v) / static_cast<double>(f.scale) : static_cast<double>(v));
  }

  bool Nested(const Type& t, const uint8_t* p, uint32_t n, int depth) {
    lua_createtable(L, 0, static_cast<int>(t.fields.size()));
    size_t used = 0;
    return Struct(t, p, n, depth + 1, used);
  }

  bool Value(const Field& f, const Record& r, int depth) {
    if (f.kind == Kind::Boolean) {
      if (!r.inlined) return Fail("a boolean in the data part");
      lua_pushboolean(L, r.value != 0);
      return true;
    }
    if (f.kind == Kind::Integer) {
      int64_t v = 0;
      if (!RecordInteger(r, v)) return Fail("an integer of " + std::to_string(r.size) + " bytes");
      PushInteger(f, v);
      return true;
    }
    if (r.inlined) return Fail("a small value for a field kept in the data part");
    if (f.kind == Kind::String) {
      lua_pushlstring(L, reinterpret_cast<const char*>(r.data), r.size);
      return true;
    }
    if (f.kind == Kind::Double) {
      if (r.size != 8) return Fail("a double of " + std::to_string(r.size) + " bytes");
      uint64_t bits = static_cast<uint64_t>(Dword(r.data)) | (static_cast<uint64_t>(Dword(r.data + 4)) << 32);
      double d = 0;
      std::memcpy(&d, &bits, sizeof d);
      lua_pushnumber(L, d);
      return true;
    }
    return Nested(*f.sub, r.data, r.size, depth);
  }

  bool Array(const Field& f, const Record& r, int depth) {
    if (r.inlined) return Fail("a small value for an array");
    const uint8_t* p = r.data;
    const uint32_t size = r.size;
    if (f.kind == Kind::Integer || f.kind == Kind::Double) {
      if (size == 0) return lua_newtable(L), true;
      const uint32_t width = p[0];
      if ((width != 4 && width != 8) || (f.kind == Kind::Double && width != 8) || (size - 1) % width != 0)
        return Fail("a malformed number array");
      const uint32_t n = (size - 1) / width;
      lua_createtable(L, static_cast<int>(n), 0);
      for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* e = p + 1 + i * width;
        if (width == 4) {
          PushInteger(f, static_cast<int32_t>(Dword(e)));
        } else {
          const uint64_t bits = static_cast<uint64_t>(Dword(e)) | (static_cast<uint64_t>(Dword(e + 4)) << 32);
          if (f.kind == Kind::Double) {
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            lua_pushnumber(L, d);
          } else {
            PushInteger(f, static_cast<int64_t>(bits));
          }
        }
        lua_rawseti(L, -2, static_cast<int>(i + 1));
      }
      return true;
    }
    if (f.kind == Kind::Boolean) {
      lua_createtable(L, static_cast<int>(size), 0);
      for (uint32_t i = 0; i < size; ++i) {
        lua_pushboolean(L, p[i] != 0);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
      }
      return true;
    }
    lua_newtable(L);
    const int array = lua_gettop(L);
    int count = 0;
    bool inner = false;  // an element's own error is already set
    const bool ok = EachElement(p, size, [&](const uint8_t* e, uint32_t n) {
      if (f.kind == Kind::String) {
        lua_pushlstring(L, reinterpret_cast<const char*>(e), n);
        lua_rawseti(L, array, ++count);
        return true;
      }
      if (!Nested(*f.sub, e, n, depth)) return inner = true, false;
      if (!f.keyField) {
        lua_rawseti(L, array, ++count);
        return true;
      }
      lua_getfield(L, -1, f.keyField->name.c_str());
      if (lua_isnil(L, -1)) return Fail("a map element without its key " + f.keyField->name), inner = true, false;
      lua_insert(L, -2);
      lua_rawset(L, array);
      return true;
    });
    if (!ok) return inner ? false : Fail("a truncated array");
    return true;
  }
};

// ---------------------------------------------------------------- [pack]

std::string Pack(const uint8_t* p, size_t size) {
  std::string out;
  out.reserve(size + size / 8 + 16);
  size_t runAt = 0;  // where the 0xff run's count byte is
  int run = 0;       // words in the open run
  for (size_t at = 0; at < size; at += 8) {
    uint8_t word[8] = {};
    std::memcpy(word, p + at, size - at < 8 ? size - at : 8);
    int nonzero = 0;
    for (uint8_t b : word) nonzero += b != 0;
    // A word of six or more non-zero bytes is cheaper inside a run.
    if (run > 0 && nonzero >= 6 && run < 256) {
      out.append(reinterpret_cast<const char*>(word), 8);
      out[runAt] = static_cast<char>(run++);
      continue;
    }
    run = 0;
    if (nonzero == 8) {
      out.push_back(static_cast<char>(0xff));
      runAt = out.size();
      out.push_back(0);
      out.append(reinterpret_cast<const char*>(word), 8);
      run = 1;
      continue;
    }
    uint8_t tag = 0;
    const size_t tagAt = out.size();
    out.push_back(0);
    for (int i = 0; i < 8; ++i) {
      if (word[i] == 0) continue;
      tag |= static_cast<uint8_t>(1u << i);
      out.push_back(static_cast<char>(word[i]));
    }
    out[tagAt] = static_cast<char>(tag);
  }
  return out;
}

bool Unpack(const uint8_t* p, size_t size, std::string& out) {
  out.clear();
  out.reserve(size * 2);
  size_t at = 0;
  while (at < size) {
    const uint8_t tag = p[at++];
    if (tag == 0xff) {
      if (at >= size) return false;
      const size_t n = (static_cast<size_t>(p[at++]) + 1) * 8;
      if (size - at < n) return false;
      out.append(reinterpret_cast<const char*>(p + at), n);
      at += n;
      continue;
    }
    for (int i = 0; i < 8; ++i) {
      if (!(tag & (1u << i))) {
        out.push_back(0);
        continue;
      }
      if (at >= size) return false;
      out.push_back(static_cast<char>(p[at++]));
    }
  }
  return true;
}

// ---------------------------------------------------------------- [bindings]

int NewProto(lua_State* L) {
  const Bytes b = CheckBytes(L, 1, "newproto");
  std::string why;
  std::unique_ptr<Proto> proto = ImportSchema(b.data, b.size, why);
  if (!proto) {
    lua_pushfstring(L, "newproto: malformed schema (%s)", why.c_str());
    why = std::string();
    return lua_error(L);
  }
  Proto* p = proto.release();
  {
    std::lock_guard lock(Reg().mutex);
    Reg().Add(p);
  }
  lua_pushlightuserdata(L, p);
  return 1;
}

int DeleteProto(lua_State* L) {
  Proto* p = CheckProto(L, 1, "deleteproto");
  std::lock_guard lock(Reg().mutex);
  // A schema saved in a slot stays for the process; the second delete of one is ignored.
  if (p->deleted) return 0;
  p->deleted = true;
  Reg().Release(p);
  return 0;
}

const char* KindName(const Field& f) {
  switch (f.kind) {
    case Kind::Integer: return "integer";
    case Kind::Boolean: return "boolean";
    case Kind::String: return f.binary ? "binary" : "string";
    case Kind::Double: return "double";
    case Kind::Struct: return f.sub->name.c_str();
  }
  return "?";
}

int DumpProto(lua_State* L) {
  const Proto* p = CheckProto(L, 1, "dumpproto");
  std::string text = "=== " + std::to_string(p->types.size()) + " types ===\n";
  for (const Type& t : p->types) {
    text += t.name + "\n";
    for (const Field& f : t.fields) {
      text += "\t" + f.name + " (" + std::to_string(f.tag) + ") " + (f.array ? "*" : "") + KindName(f);
      if (f.scale) text += "(x" + std::to_string(f.scale) + ")";
      if (f.keyField) text += "(" + f.keyField->name + ")";
      text += "\n";
    }
  }
  text += "=== " + std::to_string(p->protocols.size()) + " protocols ===\n";
  for (const Protocol& pr : p->protocols) {
    text += "\t" + pr.name + " (" + std::to_string(pr.tag) + ")";
    text += " request:" + (pr.request ? pr.request->name : std::string("(null)"));
    text += " response:" + (pr.response ? pr.response->name : std::string(pr.confirm ? "nil" : "(null)"));
    text += "\n";
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  return 0;
}

int QueryType(lua_State* L) {
  const Proto* p = CheckProto(L, 1, "querytype");
  if (lua_type(L, 2) != LUA_TSTRING) TypeError(L, "querytype", 2, "string");
  const char* name = lua_tostring(L, 2);
  for (const Type& t : p->types) {
    if (t.name == name) {
      lua_pushlightuserdata(L, const_cast<Type*>(&t));
      return 1;
    }
  }
  return luaL_error(L, "querytype: type '%s' not found", name);
}

int ProtocolInfo(lua_State* L) {
  const Proto* p = CheckProto(L, 1, "protocol");
  const Protocol* found = nullptr;
  if (lua_type(L, 2) == LUA_TNUMBER) {
    const double tag = lua_tonumber(L, 2);
    for (const Protocol& pr : p->protocols) {
      if (pr.tag == tag) found = &pr;
    }
    if (!found) return 0;
    lua_pushstring(L, found->name.c_str());
  } else if (lua_type(L, 2) == LUA_TSTRING) {
    const char* name = lua_tostring(L, 2);
    for (const Protocol& pr : p->protocols) {
      if (pr.name == name) found = &pr;
    }
    if (!found) return 0;
    lua_pushnumber(L, found->tag);
  } else {
    TypeError(L, "protocol", 2, "string or number");
  }
  if (found->request) lua_pushlightuserdata(L, const_cast<Type*>(found->request));
  else lua_pushnil(L);
  if (found->response) lua_pushlightuserdata(L, const_cast<Type*>(found->response));
  else if (found->confirm) lua_pushboolean(L, 1);
  else lua_pushnil(L);
  return 3;
}

int Encode(lua_State* L) {
  const Type* t = CheckType(L, 1, "encode");
  if (!lua_istable(L, 2)) TypeError(L, "encode", 2, "table");
  lua_settop(L, 2);
  bool ok = false;
  {
    Encoder encoder(L);
    std::string out;
    ok = encoder.Struct(*t, 2, 0, out);
    if (ok) lua_pushlstring(L, out.data(), out.size());
    else lua_pushfstring(L, "encode: %s: %s", t->name.c_str(), encoder.error.c_str());
  }
  return ok ? 1 : lua_error(L);
}

int Decode(lua_State* L) {
  const Type* t = CheckType(L, 1, "decode");
  const Bytes b = CheckBytes(L, 2, "decode");
  if (lua_istable(L, b.next)) {
    lua_settop(L, b.next);  // decodes into the table given
  } else if (!lua_isnoneornil(L, b.next)) {
    TypeError(L, "decode", b.next, "table or nil");
  } else {
    lua_settop(L, b.next - 1);
    lua_createtable(L, 0, static_cast<int>(t->fields.size()));
  }
  const int result = lua_gettop(L);
  bool ok = false;
  size_t used = 0;
  {
    Decoder decoder(L);
    ok = decoder.Struct(*t, b.data, b.size, 0, used);
    if (!ok) {
      lua_settop(L, result);
      lua_pushfstring(L, "decode: %s: %s", t->name.c_str(), decoder.error.c_str());
    }
  }
  if (!ok) return lua_error(L);
  lua_settop(L, result);
  lua_pushnumber(L, static_cast<lua_Number>(used));
  return 2;
}

int PackLua(lua_State* L) {
  const Bytes b = CheckBytes(L, 1, "pack");
  {
    const std::string out = Pack(b.data, b.size);
    lua_pushlstring(L, out.data(), out.size());
  }
  return 1;
}

int UnpackLua(lua_State* L) {
  const Bytes b = CheckBytes(L, 1, "unpack");
  bool ok = false;
  {
    std::string out;
    ok = Unpack(b.data, b.size, out);
    if (ok) lua_pushlstring(L, out.data(), out.size());
  }
  return ok ? 1 : luaL_error(L, "unpack: malformed packed data");
}

int CheckSlot(lua_State* L, int arg, const char* fn) {
  if (lua_type(L, arg) != LUA_TNUMBER) TypeError(L, fn, arg, "number");
  const double n = lua_tonumber(L, arg);
  if (!(n >= 0 && n < kSlots) || n != std::floor(n)) ArgError(L, fn, arg, "slot out of range 0..15");
  return static_cast<int>(n);
}

int SaveProto(lua_State* L) {
  Proto* p = CheckProto(L, 1, "saveproto");
  const int slot = CheckSlot(L, 2, "saveproto");
  std::lock_guard lock(Reg().mutex);
  Proto*& held = Reg().slots[slot];
  if (held == p) return 0;
  ++p->refs;
  if (held) Reg().Release(held);
  held = p;
  return 0;
}

int LoadProto(lua_State* L) {
  const int slot = CheckSlot(L, 1, "loadproto");
  Proto* p = nullptr;
  {
    std::lock_guard lock(Reg().mutex);
    p = Reg().slots[slot];
  }
  if (!p) return luaL_error(L, "loadproto: no schema saved in slot %d", slot);
  lua_pushlightuserdata(L, p);
  return 1;
}

int Default(lua_State* L) {
  const Type* t = CheckType(L, 1, "default");
  lua_createtable(L, 0, static_cast<int>(t->fields.size()) + 1);
  lua_pushstring(L, t->name.c_str());
  lua_setfield(L, -2, "__type");
  for (const Field& f : t->fields) {
    if (f.array) {
      lua_newtable(L);
    } else {
      switch (f.kind) {
        case Kind::Integer:
        case Kind::Double: lua_pushnumber(L, 0); break;
        case Kind::Boolean: lua_pushboolean(L, 0); break;
        case Kind::String: lua_pushliteral(L, ""); break;
        case Kind::Struct:
          // Not filled in: a type may hold itself.
          lua_createtable(L, 0, 1);
          lua_pushstring(L, f.sub->name.c_str());
          lua_setfield(L, -2, "__type");
          break;
      }
    }
    lua_setfield(L, -2, f.name.c_str());
  }
  return 1;
}

const luaL_Reg kFunctions[] = {{"newproto", NewProto},   {"deleteproto", DeleteProto}, {"dumpproto", DumpProto},
                               {"querytype", QueryType}, {"protocol", ProtocolInfo},   {"encode", Encode},
                               {"decode", Decode},       {"pack", PackLua},            {"unpack", UnpackLua},
                               {"saveproto", SaveProto}, {"loadproto", LoadProto},     {"default", Default},
                               {nullptr, nullptr}};

}  // namespace

extern "C" int luaopen_sproto_core(lua_State* L) {
  lua_newtable(L);
  luaL_register(L, nullptr, kFunctions);
  return 1;
}
