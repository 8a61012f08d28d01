// The scripts' "pb" library: protocol-buffer messages described by binary
// descriptor sets (pb.load), encoded from and decoded into Lua tables. Decoding
// walks the wire format over our own flattened descriptors, with no reflection
// in between; every length is checked against what is left of the input, and
// nesting is bounded, so a hostile buffer ends in a Lua error.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lua/modules/LuaCModules.h"
#include "lua/modules/LuaPbState.h"

namespace lua_pb {

namespace {

// One limit serves four recursions: skipping unknown groups, loading nested message descriptors,
// decoding and encoding. Decoder and encoder refuse at depth greater than this, so a top-level
// message at depth 0 may hold 100 further levels and the next one raises an error.
constexpr int kMaxDepth = 100;
constexpr const char* kStateKey = "cobalt.pb.state";

// luaL_error never returns, since it unwinds to the nearest protected call. The unreachable marker
// only tells the compiler so, which lets callers use this where a value would otherwise have to be
// returned.
[[noreturn]] void ArgError(lua_State* L, const char* fn, int arg, const char* what) {
  luaL_error(L, "bad argument #%d to 'pb.%s' (%s)", arg, fn, what);
  __builtin_unreachable();
}

// Tests the exact Lua type, so a number is refused instead of being converted as lua_tolstring
// would do. The returned pointer belongs to the Lua string and holds only while that string stays
// reachable, for instance on the stack.
const char* CheckString(lua_State* L, const char* fn, int arg, size_t* len) {
  if (lua_type(L, arg) != LUA_TSTRING) {
    ArgError(L, fn, arg, lua_pushfstring(L, "string expected, got %s", luaL_typename(L, arg)));
  }
  return lua_tolstring(L, arg, len);
}

// ---------------------------------------------------------------- wire reading

struct Reader {
  const uint8_t* p;
  const uint8_t* end;
  // Start of the whole input, handed on unchanged to readers made for nested payloads. Pos
  // therefore reports an offset into the caller's buffer even when the fault lies several messages
  // deep.
  const uint8_t* begin;
  // Sticky: no read sets it back to true. A read that fails returns 0, so callers must look at ok
  // before trusting a value.
  bool ok = true;

  Reader(const uint8_t* from, const uint8_t* to, const uint8_t* start) : p(from), end(to), begin(start) {}
  size_t Pos() const { return static_cast<size_t>(p - begin); }
  bool Done() const { return p >= end; }
  // Gathers seven bits per byte, lowest group first. Bytes AC 02 give 0x2C | (2 << 7) = 300. At
  // most ten bytes are read (shifts 0 to 63); a tenth byte that still has its continuation bit set
  // makes the read fail, as does running out of input.
  uint64_t Varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 70; shift += 7) {
      if (p >= end) { ok = false; return 0; }
      const uint8_t b = *p++;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return v;
    }
    ok = false;
    return 0;
  }
  uint32_t Fixed32() {
    // Moving p to end on failure makes Done() true, so a loop that tests only Done() stops as
    // well.
    if (end - p < 4) { ok = false; p = end; return 0; }
    uint32_t v;
    // memcpy because p may sit at any alignment. The bytes are taken in host order, which matches
    // the wire's little-endian order on a little-endian host.
    std::memcpy(&v, p, 4);
    p += 4;
    return v;
  }
  uint64_t Fixed64() {
    if (end - p < 8) { ok = false; p = end; return 0; }
    uint64_t v;
    std::memcpy(&v, p, 8);
    p += 8;
    return v;
  }
  // A length-delimited payload; fails when it runs past the end.
  bool Bytes(const uint8_t** data, size_t* len) {
    const uint64_t n = Varint();
    // Compares n as a 64-bit value with the bytes left before any pointer is moved. Adding n to p
    // first could overflow the pointer for a huge length and let the test pass.
    if (!ok || n > static_cast<uint64_t>(end - p)) { ok = false; return false; }
    *data = p;
    *len = static_cast<size_t>(n);
    p += n;
    return true;
  }
  // Steps over one value whose tag has already been read, going by wire type alone, so fields with
  // no descriptor can be passed by.
  bool Skip(int wire, int depth = 0) {
    switch (wire) {
      case 0: Varint(); return ok;
      case 1: Fixed64(); return ok;
      case 5: Fixed32(); return ok;
      case 2: { const uint8_t* d; size_t n; return Bytes(&d, &n); }
      // A group carries no length, so its contents have to be walked field by field. An inner
      // group is consumed by the recursive call, together with its own end tag; input that ends
      // before an end tag is a failure.
      case 3: {  // a group: skip to its end tag
        if (depth >= kMaxDepth) { ok = false; return false; }
        while (ok && p < end) {
          const uint64_t tag = Varint();
          if (!ok) return false;
          if ((tag & 7) == 4) return true;
          if (!Skip(static_cast<int>(tag & 7), depth + 1)) return false;
        }
        ok = false;
        return false;
      }
      default: ok = false; return false;
    }
  }
};

// ---------------------------------------------------------------- descriptor loading

// What one FileDescriptorProto's message or enum brings, before names resolve.
struct Loader {
  State* state;
  // Reader over the whole descriptor set. The parsing methods work on their own copies and, on
  // failure, move r.p to where they stopped, which is how LoadDescriptorSet learns the fault's
  // position. They leave r.ok alone and report through their return value.
  Reader r;
  std::string package;
  bool proto3 = false;
  std::vector<Type*> added;

  Loader(State* st, Reader in) : state(st), r(in) {}

  static std::string Str(const uint8_t* d, size_t n) { return std::string(reinterpret_cast<const char*>(d), n); }

  // Parses one enum into a fresh Type and registers it only after the body has been read without
  // error, so a damaged enum leaves an earlier definition of the same name untouched.
  bool Enum(Reader in, const std::string& scope) {
    auto type = std::make_unique<Type>();
    type->kind = Type::kEnumType;
    while (in.ok && !in.Done()) {
      const uint64_t tag = in.Varint();
      const uint8_t* d; size_t n;
      if ((tag >> 3) == 1 && (tag & 7) == 2) {
        if (!in.Bytes(&d, &n)) break;
        type->basename = Str(d, n);
      } else if ((tag >> 3) == 2 && (tag & 7) == 2) {
        if (!in.Bytes(&d, &n)) break;
        // Each enum value is a small message of its own: name in field 1, number in field 2. The
        // number starts at 0, which is what a value without field 2 gets.
        Reader v{d, d + n, r.begin};
        std::string name;
        int32_t number = 0;
        while (v.ok && !v.Done()) {
          const uint64_t t = v.Varint();
          if ((t >> 3) == 1 && (t & 7) == 2) {
            const uint8_t* vd; size_t vn;
            if (v.Bytes(&vd, &vn)) name = Str(vd, vn);
          } else if ((t >> 3) == 2 && (t & 7) == 0) {
            number = static_cast<int32_t>(v.Varint());
          } else {
            v.Skip(static_cast<int>(t & 7));
          }
        }
        // The inner reader keeps its own ok flag, so its failure has to be copied to the outer one
        // by hand.
        if (!v.ok) { in.ok = false; break; }
        type->AddEnumValue(name, number);
      } else {
        in.Skip(static_cast<int>(tag & 7));
      }
    }
    if (!in.ok) { r.p = in.p; return false; }
    // Full names are built with dots and no leading dot: enum E inside message M of package a
    // becomes "a.M.E". Find and Field strip the leading dot to match.
    type->name = scope.empty() ? type->basename : scope + "." + type->basename;
    added.push_back(state->Put(std::move(type)));
    return true;
  }

  // Reads one field description and adds it to owner. The presence and packing rules are worked
  // out after the loop because they depend on several attributes that may arrive in any order.
  bool Field(Reader in, Type* owner) {
    FieldDesc f;
    bool explicitPacked = false, packedValue = false, proto3Optional = false;
    while (in.ok && !in.Done()) {
      const uint64_t tag = in.Varint();
      const uint32_t num = static_cast<uint32_t>(tag >> 3);
      const int wire = static_cast<int>(tag & 7);
      const uint8_t* d; size_t n;
      if (wire == 2 && (num == 1 || num == 6 || num == 7 || num == 2 || num == 8)) {
        if (!in.Bytes(&d, &n)) break;
        if (num == 1) f.name = Str(d, n);
        else if (num == 6) f.typeName = Str(d, n);
        else if (num == 7) { f.defaultValue = Str(d, n); f.hasDefault = true; }
        else if (num == 2) f.extendee = true;
        else {  // FieldOptions: packed is field 2
          Reader o{d, d + n, r.begin};
          while (o.ok && !o.Done()) {
            const uint64_t t = o.Varint();
            // Whether packed was written at all is kept apart from its value, since an explicit
            // false must override the proto3 default.
            if ((t >> 3) == 2 && (t & 7) == 0) { explicitPacked = true; packedValue = o.Varint() != 0; }
            else o.Skip(static_cast<int>(t & 7));
          }
          if (!o.ok) { in.ok = false; break; }
        }
      } else if (wire == 0 && (num == 3 || num == 4 || num == 5 || num == 9 || num == 17)) {
        const uint64_t v = in.Varint();
        if (num == 3) f.number = static_cast<int32_t>(v);
        else if (num == 4) f.label = static_cast<int>(v);
        else if (num == 5) f.type = static_cast<int>(v);
        else if (num == 9) f.oneof = static_cast<int>(v);
        else proto3Optional = v != 0;
      } else {
        in.Skip(wire);
      }
    }
    // Type::Finish uses the number as an array index and other code switches on the type, so a
    // number that is zero or negative, or a type outside the known range, ends the load here.
    if (!in.ok || f.number <= 0 || f.type < kDouble || f.type > kSint64) { r.p = in.p; return false; }
    if (f.extendee) return true;  // extensions are not carried
    if (!f.typeName.empty() && f.typeName[0] == '.') f.typeName.erase(0, 1);
    // An explicit option wins, otherwise the syntax decides. A repeated int32 without options is
    // packed in proto3 and not in proto2; with packed set to false it is unpacked in both. This
    // only steers encoding, as the decoder accepts either form.
    f.packed = f.label == kRepeated && IsPackable(f.type) && (explicitPacked ? packedValue : proto3);
    // True for plain proto3 scalars, strings and enums, where zero and absent mean the same. The
    // encoder leaves such fields out when they hold zero; members of a oneof and optional fields
    // keep their explicit zero.
    f.implicitPresence = proto3 && f.label != kRepeated && f.oneof < 0 && !proto3Optional &&
                         f.type != kMessage && f.type != kGroup;
    f.proto3Optional = proto3Optional;
    owner->AddField(std::move(f));
    return true;
  }

  // Works in two passes: the first collects the raw spans of fields, nested messages and enums,
  // the second parses them. The name and the map option can stand after the children in the input,
  // yet children need the parent's full name as their scope.
  bool Message(Reader in, const std::string& scope, int depth = 0) {
    if (depth > kMaxDepth) { r.p = in.p; return false; }
    auto type = std::make_unique<Type>();
    type->kind = Type::kMessageType;
    type->proto3 = proto3;
    // Pointers into the input buffer, not copies, so the buffer must outlive the whole load.
    std::vector<std::pair<const uint8_t*, size_t>> fields, nested, enums;
    while (in.ok && !in.Done()) {
      const uint64_t tag = in.Varint();
      const uint32_t num = static_cast<uint32_t>(tag >> 3);
      const int wire = static_cast<int>(tag & 7);
      const uint8_t* d; size_t n;
      if (wire != 2 || (num != 1 && num != 2 && num != 3 && num != 4 && num != 7 && num != 8)) {
        in.Skip(wire);
        continue;
      }
      if (!in.Bytes(&d, &n)) break;
      if (num == 1) type->basename = Str(d, n);
      else if (num == 2) fields.emplace_back(d, n);
      else if (num == 3) nested.emplace_back(d, n);
      else if (num == 4) enums.emplace_back(d, n);
      else if (num == 7) {  // MessageOptions: map_entry is field 7
        Reader o{d, d + n, r.begin};
        while (o.ok && !o.Done()) {
          const uint64_t t = o.Varint();
          // A map field is described as a repeated message whose type carries this option. Marking
          // the type kMapType makes the encoder and decoder treat such a field as a Lua table of
          // keys and values instead of a list.
          if ((t >> 3) == 7 && (t & 7) == 0) type->kind = o.Varint() != 0 ? Type::kMapType : Type::kMessageType;
          else o.Skip(static_cast<int>(t & 7));
        }
        if (!o.ok) { in.ok = false; break; }
      } else {  // OneofDescriptorProto: its name
        Reader o{d, d + n, r.begin};
        std::string name;
        while (o.ok && !o.Done()) {
          const uint64_t t = o.Varint();
          const uint8_t* od; size_t on;
          if ((t >> 3) == 1 && (t & 7) == 2) { if (o.Bytes(&od, &on)) name = Str(od, on); }
          else o.Skip(static_cast<int>(t & 7));
        }
        if (!o.ok) { in.ok = false; break; }
        // Kept in declaration order, because a field refers to its oneof by index.
        type->oneofs.push_back(std::move(name));
      }
    }
    if (!in.ok || type->basename.empty()) { r.p = in.p; return false; }
    type->name = scope.empty() ? type->basename : scope + "." + type->basename;
    // Loading a type again replaces it in place: its fields come after, into the one kept.
    Type* owner = state->Put(std::move(type));
    added.push_back(owner);
    const std::string inner = owner->name;
    // From here on the type is already registered, so a failure in a child leaves it in the state
    // without Finish having run. Its number lookup and sorted order are then empty.
    for (auto [d, n] : fields) if (!Field(Reader{d, d + n, r.begin}, owner)) return false;
    for (auto [d, n] : nested) if (!Message(Reader{d, d + n, r.begin}, inner, depth + 1)) return false;
    for (auto [d, n] : enums) if (!Enum(Reader{d, d + n, r.begin}, inner)) return false;
    // Builds the lookup tables, so it has to come after the last AddField.
    owner->Finish();
    return true;
  }

  // One FileDescriptorProto; false with r.p near the fault.
  bool File(Reader in) {
    // Messages wait until the whole file has been read, because the syntax entry (field 12) is
    // normally written after them (field 4), and both it and the package affect how each message
    // is built.
    std::vector<std::pair<const uint8_t*, size_t>> messages, enums;
    package.clear();
    proto3 = false;
    while (in.ok && !in.Done()) {
      const uint64_t tag = in.Varint();
      const uint32_t num = static_cast<uint32_t>(tag >> 3);
      const int wire = static_cast<int>(tag & 7);
      const uint8_t* d; size_t n;
      if (wire == 2 && (num == 2 || num == 4 || num == 5 || num == 12)) {
        if (!in.Bytes(&d, &n)) break;
        if (num == 2) package = Str(d, n);
        else if (num == 4) messages.emplace_back(d, n);
        else if (num == 5) enums.emplace_back(d, n);
        else proto3 = Str(d, n) == "proto3";
      } else {
        in.Skip(wire);
      }
    }
    if (!in.ok) { r.p = in.p; return false; }
    for (auto [d, n] : messages) if (!Message(Reader{d, d + n, r.begin}, package)) return false;
    for (auto [d, n] : enums) if (!Enum(Reader{d, d + n, r.begin}, package)) return false;
    return true;
  }
};

}  // namespace

// ---------------------------------------------------------------- descriptors

bool IsPackable(int type) {
  return type != kString && type != kBytes && type != kMessage && type != kGroup;
}

// Gives the wire type of a single value: 1 for eight bytes, 5 for four bytes, 2 for
// length-delimited, 3 for a group start, and 0 (varint) for the remaining types. A packed list is
// written with wire type 2 whatever this returns.
int WireOf(int type) {
  switch (type) {
    case kDouble: case kFixed64: case kSfixed64: return 1;
    case kFloat: case kFixed32: case kSfixed32: return 5;
    case kString: case kBytes: case kMessage: return 2;
    case kGroup: return 3;
    default: return 0;
  }
}

const char* TypeNameOf(int type) {
  // Indexed by the descriptor's type number, so the order is fixed: 1 is double, 9 is string, 18
  // is sint64.
  static const char* const kNames[] = {"?", "double", "float", "int64", "uint64", "int32", "fixed64",
                                       "fixed32", "bool", "string", "group", "message", "bytes",
                                       "uint32", "enum", "sfixed32", "sfixed64", "sint32", "sint64"};
  return type >= 1 && type <= 18 ? kNames[type] : "?";
}

void Type::AddField(FieldDesc f) {
  const size_t i = fields.size();
  // The name must be recorded before the move below empties f.name. Positions are stored instead
  // of pointers because the vector may reallocate as it grows.
  byName[f.name] = i;
  fields.push_back(std::move(f));
}

// Rebuilds all number lookups from the field list. If two fields share a number, the later one
// wins in both byNumber and dense.
void Type::Finish() {
  byNumber.clear();
  for (size_t i = 0; i < fields.size(); ++i) byNumber[fields[i].number] = i;
  // Small dense numbers index straight into an array on the decode path.
  int32_t top = 0;
  for (const auto& f : fields) top = std::max(top, f.number);
  // With a highest number of 5 the array gets six slots, and gaps hold -1. From 1024 upwards it
  // stays empty and lookups go through byNumber, so one large field number doesn't cost a large
  // array.
  dense.assign(top < 1024 ? static_cast<size_t>(top) + 1 : 0, -1);
  for (size_t i = 0; i < fields.size() && !dense.empty(); ++i) dense[fields[i].number] = static_cast<int>(i);
  sorted.clear();
  for (size_t i = 0; i < fields.size(); ++i) sorted.push_back(i);
  // The encoder walks this order, so fields come out by ascending number no matter how they were
  // declared.
  std::sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) { return fields[a].number < fields[b].number; });
}

void Type::AddEnumValue(const std::string& value, int32_t number) {
  enumByName[value] = number;
  // With aliases, the first name declared for a number is the one decoding shows, while each alias
  // can still be used for encoding. After A = 1 and B = 1, the number 1 decodes as "A".
  if (enumByNumber.find(number) == enumByNumber.end()) enumByNumber[number] = value;
  enumOrder.emplace_back(value, number);
}

// The result points into the fields vector, so it is valid only until fields are added or the type
// is replaced.
const FieldDesc* Type::FieldByNumber(int32_t number) const {
  if (number >= 0 && static_cast<size_t>(number) < dense.size()) {
    const int i = dense[number];
    return i < 0 ? nullptr : &fields[i];
  }
  auto it = byNumber.find(number);
  return it == byNumber.end() ? nullptr : &fields[it->second];
}

// Takes ownership and returns the registered object, which on a reload is the old one with new
// contents. Callers must go on with the returned pointer, since the object they passed in is
// destroyed in that case.
Type* State::Put(std::unique_ptr<Type> type) {
  Type* raw = type.get();
  auto& slot = types[raw->name];
  if (slot) {
    // Loading the same type again replaces it in place, so references stay.
    raw->hookRef = slot->hookRef;
    raw->defaultsRef = slot->defaultsRef;
    *slot = std::move(*type);
    return slot.get();
  }
  slot = std::move(type);
  order.push_back(raw->name);
  return raw;
}

// Accepts names with or without a leading dot, so "a.M" and ".a.M" find the same type. Returns
// nullptr for an unknown name.
Type* State::Find(std::string_view name) {
  if (!name.empty() && name[0] == '.') name.remove_prefix(1);
  auto it = types.find(std::string(name));
  return it == types.end() ? nullptr : it->second.get();
}

// Links fields to their message, group or enum types once loading is over, because a field may
// name a type defined later or in another file. All types are revisited, since a new load can
// supply one that an older field was waiting for. A name still unknown leaves sub null, which
// users of sub must check.
void State::Resolve() {
  for (auto& [name, type] : types) {
    for (auto& f : type->fields) {
      f.sub = (f.type == kMessage || f.type == kEnum || f.type == kGroup) ? Find(f.typeName) : nullptr;
    }
  }
}

// Returns the one State of this Lua state, creating it on first use. It lives in a userdata held
// by the registry, so Lua owns the memory and it stays alive until the Lua state closes.
State* GetState(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kStateKey);
  State* s = static_cast<State*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  if (s != nullptr) return s;
  void* mem = lua_newuserdata(L, sizeof(State));
  // Lua only supplies raw memory, so the object is constructed in place and the __gc function has
  // to run the destructor explicitly.
  s = new (mem) State();
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, [](lua_State* LL) -> int {
    static_cast<State*>(lua_touserdata(LL, 1))->~State();
    return 0;
  });
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  lua_setfield(L, LUA_REGISTRYINDEX, kStateKey);
  return s;
}

// Reads a FileDescriptorSet. Files parsed before a fault stay loaded. On failure failedAt is the
// 1-based position near the fault, in keeping with Lua string indexes; on success it is the input
// length.
bool LoadDescriptorSet(lua_State* L, const uint8_t* data, size_t len, size_t* failedAt) {
  State* state = GetState(L);
  Loader loader(state, Reader{data, data + len, data});
  Reader& r = loader.r;
  bool good = true;
  while (good && r.ok && !r.Done()) {
    const uint64_t tag = r.Varint();
    const uint8_t* d; size_t n;
    if (!r.ok) break;
    // Tag 10, that is field 1 with wire type 2: one file description. Other fields are skipped.
    if (tag == ((1 << 3) | 2)) {
      if (!r.Bytes(&d, &n)) break;
      const uint8_t* after = r.p;
      // Kept apart from r.ok because a fault inside a file moves r.p but doesn't mark the outer
      // reader as failed.
      good = loader.File(Reader{d, d + n, data});
      if (good) r.p = after;
    } else if (!r.Skip(static_cast<int>(tag & 7))) {
      break;
    }
  }
  // Runs after a failed load too, since types may already have been added or replaced in place and
  // their fields come with sub not yet linked.
  state->Resolve();
  if (!good || !r.ok) {
    *failedAt = r.Pos() + 1;
    return false;
  }
  *failedAt = len;
  return true;
}

// ---------------------------------------------------------------- values

namespace {

// Interleaves signs so that small negative numbers stay short: 0, -1, 1, -2 become 0, 1, 2, 3. The
// right shift yields all ones for a negative value, and the xor then flips every bit.
uint32_t ZigZag32(int32_t v) { return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31); }
uint64_t ZigZag64(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
// The low bit holds the sign: ~(v & 1) + 1 is all ones when it is set and zero otherwise. For 3
// that gives 1 ^ ~0 = -2.
int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>((v >> 1) ^ (~(v & 1) + 1)); }

// A 64-bit integer for Lua: a number while a double holds it exactly, else "#" and its digits.
void Push64(lua_State* L, State* s, uint64_t v, bool isSigned) {
  const bool neg = isSigned && static_cast<int64_t>(v) < 0;
  // Negating as unsigned also works for the smallest int64, whose magnitude 2^63 has no positive
  // int64 counterpart.
  const uint64_t mag = neg ? ~v + 1 : v;
  // Above 2^53 a double can no longer hold every integer. 9007199254740992 is pushed as a number,
  // 9007199254740993 as the string "#9007199254740993", which ParseInt64String reads back.
  if (s->int64Mode == State::kInt64Number && mag <= (uint64_t{1} << 53)) {
    lua_pushnumber(L, neg ? -static_cast<double>(mag) : static_cast<double>(mag));
    return;
  }
  char buf[32];
  if (s->int64Mode == State::kInt64Hex) {
    std::snprintf(buf, sizeof buf, "#%s0x%llx", neg ? "-" : "", static_cast<unsigned long long>(mag));
  } else {
    std::snprintf(buf, sizeof buf, "#%s%llu", neg ? "-" : "", static_cast<unsigned long long>(mag));
  }
  lua_pushstring(L, buf);
}

// Accepts an optional "#", an optional sign, then decimal or 0x digits, up to the very end of the
// string. "#-5" gives the two's complement bits of -5. With no digits, as in "#", "-" or "0x", or
// with a stray character, it returns false and leaves out unset.
bool ParseInt64String(const char* s, size_t n, uint64_t* out) {
  size_t i = 0;
  if (i < n && s[i] == '#') ++i;
  bool neg = false;
  if (i < n && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  int base = 10;
  if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) { base = 16; i += 2; }
  if (i >= n) return false;
  uint64_t v = 0;
  for (; i < n; ++i) {
    int d;
    const char c = s[i];
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    const uint64_t next = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    // Tests before v is updated whether v * base + d would pass the 64-bit maximum. The product
    // above may already have wrapped, but as unsigned arithmetic that is harmless because it is
    // then thrown away.
    if (v > (UINT64_MAX - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
    v = next;
  }
  *out = neg ? ~v + 1 : v;
  return true;
}

// ---------------------------------------------------------------- decoding

struct Decoder {
  lua_State* L;
  State* s;
  const uint8_t* begin;

  [[noreturn]] void Fail(const Reader& r, const char* what) {
    luaL_error(L, "bad argument #2 to 'pb.decode' (%s at offset %d)", what, static_cast<int>(r.Pos()));
    __builtin_unreachable();
  }

  // Pushes one scalar read with the field's type.
  void PushScalar(Reader& r, const FieldDesc& f) {
    switch (f.type) {
      case kDouble: { const uint64_t v = r.Fixed64(); double d; std::memcpy(&d, &v, 8); lua_pushnumber(L, d); break; }
      case kFloat: { const uint32_t v = r.Fixed32(); float d; std::memcpy(&d, &v, 4); lua_pushnumber(L, d); break; }
      case kInt64: Push64(L, s, r.Varint(), true); break;
      case kUint64: Push64(L, s, r.Varint(), false); break;
      // A negative int32 travels as a sign-extended 64-bit varint of ten bytes; keeping the low 32
      // bits gives the value back.
      case kInt32: lua_pushnumber(L, static_cast<int32_t>(r.Varint())); break;
      case kFixed64: Push64(L, s, r.Fixed64(), false); break;
      case kFixed32: lua_pushnumber(L, r.Fixed32()); break;
      case kBool: lua_pushboolean(L, r.Varint() != 0); break;
      case kUint32: lua_pushnumber(L, static_cast<uint32_t>(r.Varint())); break;
      case kEnum: PushEnum(f, static_cast<int32_t>(r.Varint())); break;
      case kSfixed32: lua_pushnumber(L, static_cast<int32_t>(r.Fixed32())); break;
      case kSfixed64: Push64(L, s, r.Fixed64(), true); break;
      case kSint32: lua_pushnumber(L, static_cast<int32_t>(UnZigZag(static_cast<uint32_t>(r.Varint())))); break;
      case kSint64: Push64(L, s, static_cast<uint64_t>(UnZigZag(r.Varint())), true); break;
      default: lua_pushnil(L); break;
    }
    if (!r.ok) Fail(r, "truncated value");
  }

  // A number without a known name is pushed as a number, so values added to the enum by a newer
  // sender aren't lost.
  void PushEnum(const FieldDesc& f, int32_t v) {
    if (s->enumAsName && f.sub != nullptr) {
      auto it = f.sub->enumByNumber.find(v);
      if (it != f.sub->enumByNumber.end()) {
        lua_pushlstring(L, it->second.data(), it->second.size());
        return;
      }
    }
    lua_pushnumber(L, v);
  }

  // Pushes the value of one occurrence of field f (wire type already matched).
  void PushValue(Reader& r, const FieldDesc& f, int depth) {
    if (f.type == kString || f.type == kBytes) {
      const uint8_t* d; size_t n;
      if (!r.Bytes(&d, &n)) Fail(r, "truncated string");
      lua_pushlstring(L, reinterpret_cast<const char*>(d), n);
    } else if (f.type == kMessage) {
      const uint8_t* d; size_t n;
      if (!r.Bytes(&d, &n)) Fail(r, "truncated message");
      // The sub-reader ends at the payload's end, so a faulty nested message can't read into its
      // parent's fields.
      Reader sub{d, d + n, begin};
      lua_newtable(L);
      if (f.sub != nullptr && f.sub->kind != Type::kEnumType) Message(sub, *f.sub, depth + 1);
    } else if (f.type == kGroup) {
      lua_newtable(L);
      // A group's length isn't known in advance, so its reader shares the parent's end. Message
      // stops at the matching end tag, and the parent then continues from there.
      Reader sub{r.p, r.end, begin};
      if (f.sub != nullptr) Message(sub, *f.sub, depth + 1, f.number);
      r.p = sub.p;
    } else {
      PushScalar(r, f);
    }
  }

  // Fills in absent fields that are neither repeated, messages, groups nor oneof members. A
  // default in a oneof would make it look as if that member had been sent. idx must be an absolute
  // stack index, because values are pushed while it is in use.
  void Defaults(const Type& t, int idx) {
    for (const auto& f : t.fields) {
      if (f.label == kRepeated || f.type == kMessage || f.type == kGroup || f.oneof >= 0) continue;
      lua_pushlstring(L, f.name.data(), f.name.size());
      lua_rawget(L, idx);
      const bool set = !lua_isnil(L, -1);
      lua_pop(L, 1);
      if (set) continue;
      lua_pushlstring(L, f.name.data(), f.name.size());
      PushDefault(L, s, f);
      lua_rawset(L, idx);
    }
  }

  // Decodes the fields of t from r into the table on top of the stack. A group
  // ends at its end tag (endGroup is its field number), a message at r.end.
  void Message(Reader& r, const Type& t, int depth, int32_t endGroup = 0) {
    if (depth > kMaxDepth) Fail(r, "message nested too deep");
    if (!lua_checkstack(L, 8)) Fail(r, "out of stack");
    // The target table's absolute index. Each field leaves the stack at this height again, which
    // is what keeps long messages within the slots reserved above.
    const int idx = lua_gettop(L);
    while (!r.Done()) {
      const uint64_t tag = r.Varint();
      if (!r.ok) Fail(r, "truncated tag");
      const int wire = static_cast<int>(tag & 7);
      const uint64_t number = tag >> 3;
      if (wire == 4) {
        // Clearing endGroup records that the group was closed; if the loop ends by running out of
        // input instead, the check after it reports an unterminated group.
        if (endGroup != 0 && number == static_cast<uint64_t>(endGroup)) { endGroup = 0; break; }
        Fail(r, "unexpected end of group");
      }
      const FieldDesc* f = number <= INT32_MAX ? t.FieldByNumber(static_cast<int32_t>(number)) : nullptr;
      // A known number with an unexpected wire type is skipped like an unknown field. A repeated
      // packable field is also accepted with wire type 2, so packed data decodes whether or not
      // the descriptor declares it packed.
      if (f == nullptr || (wire != WireOf(f->type) && !(wire == 2 && f->label == kRepeated && IsPackable(f->type)))) {
        if (number == 0 || !r.Skip(wire)) Fail(r, "bad field");
        continue;
      }
      if (t.kind == Type::kMapType) {  // a map entry: key and value go straight into the parent
        PushValue(r, *f, depth);
        lua_rawseti(L, idx, f->number);
        continue;
      }
      lua_pushlstring(L, f->name.data(), f->name.size());
      if (f->label != kRepeated) {
        PushValue(r, *f, depth);
        lua_rawset(L, idx);
        continue;
      }
      // The name stays below the list. If the table has no list yet, one is created and stored
      // under that name at once, and a copy is left on top. An existing list is kept, so later
      // occurrences append, also to a list already present in a table the caller passed to
      // pb.decode.
      lua_pushvalue(L, -1);
      lua_rawget(L, idx);
      if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -2);
        lua_pushvalue(L, -2);
        lua_rawset(L, idx);
      }
      const int list = lua_gettop(L);
      if (f->sub != nullptr && f->sub->kind == Type::kMapType) {
        MapEntry(r, *f, list, depth);
      } else if (wire == 2 && IsPackable(f->type)) {
        const uint8_t* d; size_t n;
        if (!r.Bytes(&d, &n)) Fail(r, "truncated packed field");
        Reader packed{d, d + n, begin};
        // Continues after the present length, because the values of one field may be spread over
        // several packed blocks and single entries.
        int i = static_cast<int>(lua_objlen(L, list));
        while (!packed.Done()) {
          PushScalar(packed, *f);
          lua_rawseti(L, list, ++i);
        }
      } else {
        PushValue(r, *f, depth);
        lua_rawseti(L, list, static_cast<int>(lua_objlen(L, list)) + 1);
      }
      lua_settop(L, idx);
    }
    if (endGroup != 0) Fail(r, "unterminated group");
    // Map entries get neither defaults nor a hook here; MapEntry fills in a missing key or value
    // itself.
    if (t.kind == Type::kMapType) return;
    if (s->UseDefaults(t)) Defaults(t, idx);
    // Runs after the defaults, so the hook sees a completed table, and inner messages have had
    // theirs before the outer one. A non-nil result takes the table's place, both in the parent
    // and as the result of pb.decode.
    if (s->enableHooks && t.hookRef != LUA_NOREF) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, t.hookRef);
      lua_pushvalue(L, idx);
      lua_call(L, 1, 1);
      if (!lua_isnil(L, -1)) lua_replace(L, idx);
      lua_settop(L, idx);
    }
  }

  // One map entry: decoded into a scratch table {[1]=key, [2]=value}, then set in the map.
  void MapEntry(Reader& r, const FieldDesc& f, int map, int depth) {
    const uint8_t* d; size_t n;
    if (!r.Bytes(&d, &n)) Fail(r, "truncated map entry");
    Reader sub{d, d + n, begin};
    lua_createtable(L, 2, 0);
    Message(sub, *f.sub, depth + 1);
    const int entry = lua_gettop(L);
    const FieldDesc* key = f.sub->FieldByNumber(1);
    const FieldDesc* value = f.sub->FieldByNumber(2);
    lua_rawgeti(L, entry, 1);
    // The format allows a sender to leave out a key or value that holds its default, so {value =
    // 5} on a string map is stored under "".
    if (lua_isnil(L, -1) && key != nullptr) { lua_pop(L, 1); PushDefault(L, s, *key, true); }
    lua_rawgeti(L, entry, 2);
    if (lua_isnil(L, -1) && value != nullptr) {
      lua_pop(L, 1);
      // An absent message value becomes an empty table, since setting nil would drop the key from
      // the map.
      if (value->type == kMessage && value->sub != nullptr) {
        lua_newtable(L);
        if (s->UseDefaults(*value->sub)) Defaults(*value->sub, lua_gettop(L));
      } else {
        PushDefault(L, s, *value, true);
      }
    }
    // A nil key would make lua_rawset raise an error, so such an entry is dropped. If a key comes
    // twice, the later value replaces the earlier one.
    if (!lua_isnil(L, -2)) lua_rawset(L, map);
    lua_settop(L, entry - 1);
  }
};

// ---------------------------------------------------------------- encoding

struct Encoder {
  lua_State* L;
  State* s;
  std::string out;

  [[noreturn]] void Fail(const char* what) {
    luaL_error(L, "bad argument #2 to 'pb.encode' (%s)", what);
    __builtin_unreachable();
  }
  [[noreturn]] void FieldFail(const FieldDesc& f, const char* expected, int idx) {
    // The formatted text stays on the Lua stack, which keeps the pointer valid while Fail builds
    // the final message from it.
    Fail(lua_pushfstring(L, "%s expected for field '%s', got %s", expected, f.name.c_str(), luaL_typename(L, idx)));
  }

  void Varint(uint64_t v) {
    while (v >= 0x80) { out.push_back(static_cast<char>(v | 0x80)); v >>= 7; }
    out.push_back(static_cast<char>(v));
  }
  void Fixed32(uint32_t v) { char b[4]; std::memcpy(b, &v, 4); out.append(b, 4); }
  void Fixed64(uint64_t v) { char b[8]; std::memcpy(b, &v, 8); out.append(b, 8); }
  void Tag(int32_t number, int wire) { Varint((static_cast<uint64_t>(number) << 3) | static_cast<uint64_t>(wire)); }

  // Room for a length in front of what follows; Close writes it and moves the body.
  size_t Open() { out.push_back(0); return out.size(); }
  // start is the position just behind the one-byte placeholder. A body under 128 bytes needs no
  // move. For 300 bytes the length is AC 02, so the placeholder is replaced by two bytes and the
  // body shifts by one. Inner lengths close before outer ones, and they only move bytes behind the
  // outer start, so that position remains right.
  void Close(size_t start) {
    const size_t len = out.size() - start;
    if (len < 0x80) { out[start - 1] = static_cast<char>(len); return; }
    char buf[10];
    size_t n = 0;
    uint64_t v = len;
    while (v >= 0x80) { buf[n++] = static_cast<char>(v | 0x80); v >>= 7; }
    buf[n++] = static_cast<char>(v);
    out.replace(start - 1, 1, buf, n);
  }

  // Also takes a string when strtod consumes all of it: "1.5" is accepted, "12abc" and "" raise
  // the field error.
  double Number(const FieldDesc& f, int idx) {
    if (lua_type(L, idx) == LUA_TNUMBER) return lua_tonumber(L, idx);
    if (lua_type(L, idx) == LUA_TSTRING) {
      size_t n;
      const char* str = lua_tolstring(L, idx, &n);
      char* end = nullptr;
      const double d = std::strtod(str, &end);
      if (n > 0 && end == str + n) return d;
    }
    FieldFail(f, "number", idx);
  }

  // Returns the value as 64 raw bits, negatives in two's complement, and leaves narrowing to the
  // caller. Strings go through ParseInt64String, so the "#" form made by decoding can be encoded
  // again without loss. Fractions are cut towards zero: -1.5 becomes -1.
  uint64_t Integer(const FieldDesc& f, int idx) {
    if (lua_type(L, idx) == LUA_TSTRING) {
      size_t n;
      const char* str = lua_tolstring(L, idx, &n);
      uint64_t v;
      if (ParseInt64String(str, n, &v)) return v;
      FieldFail(f, "integer", idx);
    }
    if (lua_type(L, idx) != LUA_TNUMBER) FieldFail(f, "number", idx);
    const double d = lua_tonumber(L, idx);
    if (!std::isfinite(d)) FieldFail(f, "finite number", idx);
    // Converting an out-of-range double to an integer is undefined in C++, so both ends are
    // clamped first. The upper literal rounds to 2^64 as a double, hence the >= comparison.
    if (d < 0) return d <= -9223372036854775808.0 ? uint64_t{1} << 63 : ~static_cast<uint64_t>(-d) + 1;
    return d >= 18446744073709551615.0 ? UINT64_MAX : static_cast<uint64_t>(d);
  }

  // Whether a proto3 field holds its zero value and so is left out.
  bool IsZero(const FieldDesc& f, int idx) {
    switch (lua_type(L, idx)) {
      case LUA_TBOOLEAN: return !lua_toboolean(L, idx);
      // Negative zero compares equal to 0 but has different bits, so it is not treated as zero and
      // gets written.
      case LUA_TNUMBER: return lua_tonumber(L, idx) == 0 && !std::signbit(lua_tonumber(L, idx));
      case LUA_TSTRING: {
        size_t n;
        const char* str = lua_tolstring(L, idx, &n);
        if (f.type == kString || f.type == kBytes) return n == 0;
        if (f.type == kEnum && f.sub != nullptr) {
          auto it = f.sub->enumByName.find(std::string(str, n));
          return it != f.sub->enumByName.end() && it->second == 0;
        }
        uint64_t v;
        return ParseInt64String(str, n, &v) && v == 0;
      }
      default: return false;
    }
  }

  // Writes the value without a tag, so the same code serves single fields and the elements of a
  // packed block.
  void Scalar(const FieldDesc& f, int idx) {
    switch (f.type) {
      case kDouble: { const double d = Number(f, idx); uint64_t v; std::memcpy(&v, &d, 8); Fixed64(v); break; }
      case kFloat: { const float d = static_cast<float>(Number(f, idx)); uint32_t v; std::memcpy(&v, &d, 4); Fixed32(v); break; }
      case kInt64: case kUint64: Varint(Integer(f, idx)); break;
      // Sign-extended to 64 bits as the format requires for int32, so -1 takes ten bytes. The
      // sint32 case below uses zigzag instead and needs one.
      case kInt32: Varint(static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(Integer(f, idx))))); break;
      case kUint32: Varint(static_cast<uint32_t>(Integer(f, idx))); break;
      case kFixed64: case kSfixed64: Fixed64(Integer(f, idx)); break;
      case kFixed32: case kSfixed32: Fixed32(static_cast<uint32_t>(Integer(f, idx))); break;
      case kSint32: Varint(ZigZag32(static_cast<int32_t>(Integer(f, idx)))); break;
      case kSint64: Varint(ZigZag64(static_cast<int64_t>(Integer(f, idx)))); break;
      case kBool:
        if (lua_type(L, idx) == LUA_TBOOLEAN) Varint(lua_toboolean(L, idx) ? 1 : 0);
        else if (lua_type(L, idx) == LUA_TNUMBER) Varint(lua_tonumber(L, idx) != 0 ? 1 : 0);
        else FieldFail(f, "boolean", idx);
        break;
      case kEnum:
        if (lua_type(L, idx) == LUA_TSTRING && f.sub != nullptr) {
          size_t n;
          const char* str = lua_tolstring(L, idx, &n);
          auto it = f.sub->enumByName.find(std::string(str, n));
          if (it == f.sub->enumByName.end()) {
            // A string that names no enum value may still be a number in text form, such as "3" or
            // "#3".
            uint64_t v;
            if (!ParseInt64String(str, n, &v)) {
              Fail(lua_pushfstring(L, "unknown enum value '%s' for field '%s'", str, f.name.c_str()));
            }
            Varint(static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(v))));
          } else {
            Varint(static_cast<uint64_t>(static_cast<int64_t>(it->second)));
          }
        } else {
          Varint(static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(Integer(f, idx)))));
        }
        break;
      default: break;
    }
  }

  // Writes one tagged occurrence of a field, without looking at its label or at implicit presence;
  // Message decides beforehand whether and how often to call it.
  void Value(const FieldDesc& f, int idx, int depth) {
    if (f.type == kString || f.type == kBytes) {
      if (lua_type(L, idx) != LUA_TSTRING && lua_type(L, idx) != LUA_TNUMBER) FieldFail(f, "string", idx);
      // A number converts on a copy: idx may be a key lua_next still walks.
      lua_pushvalue(L, idx);
      size_t n;
      const char* str = lua_tolstring(L, -1, &n);
      Tag(f.number, 2);
      Varint(n);
      out.append(str, n);
      lua_pop(L, 1);
    } else if (f.type == kMessage) {
      if (!lua_istable(L, idx)) FieldFail(f, "table", idx);
      Tag(f.number, 2);
      const size_t start = Open();
      if (f.sub != nullptr) Message(*f.sub, idx, depth + 1);
      Close(start);
    } else if (f.type == kGroup) {
      if (!lua_istable(L, idx)) FieldFail(f, "table", idx);
      Tag(f.number, 3);
      if (f.sub != nullptr) Message(*f.sub, idx, depth + 1);
      Tag(f.number, 4);
    } else {
      Tag(f.number, WireOf(f.type));
      Scalar(f, idx);
    }
  }

  void Message(const Type& t, int idx, int depth) {
    // This limit also ends the walk when a Lua table contains itself through a recursive message
    // type.
    if (depth > kMaxDepth) Fail("message nested too deep");
    if (!lua_checkstack(L, 8)) Fail("out of stack");
    // A relative index would point elsewhere after the first push, so it is made absolute.
    if (idx < 0) idx = lua_gettop(L) + idx + 1;
    for (size_t i : t.sorted) {
      const FieldDesc& f = t.fields[i];
      lua_pushlstring(L, f.name.data(), f.name.size());
      // Reads with metamethods, so fields supplied through __index are encoded too. List elements
      // and map pairs below are read raw.
      lua_gettable(L, idx);
      const int v = lua_gettop(L);
      if (lua_isnil(L, v)) { lua_pop(L, 1); continue; }
      if (f.label != kRepeated) {
        if (!(f.implicitPresence && IsZero(f, v))) Value(f, v, depth);
      } else if (f.sub != nullptr && f.sub->kind == Type::kMapType) {
        if (!lua_istable(L, v)) FieldFail(f, "table", v);
        const FieldDesc* key = f.sub->FieldByNumber(1);
        const FieldDesc* value = f.sub->FieldByNumber(2);
        if (key == nullptr || value == nullptr) Fail("map entry without key or value");
        lua_pushnil(L);
        // Each pair becomes a message with the key as field 1 and the value as field 2. For a map
        // from string to int32 in field 5, {a = 1} gives 2A 05 0A 01 61 10 01. Zero keys and
        // values are written out, as Value is called without the IsZero test.
        while (lua_next(L, v) != 0) {
          Tag(f.number, 2);
          const size_t start = Open();
          Value(*key, v + 1, depth);
          Value(*value, v + 2, depth + 1);
          Close(start);
          // Drops the value but leaves the key, which lua_next needs to find the following pair.
          lua_pop(L, 1);
        }
      } else {
        if (!lua_istable(L, v)) FieldFail(f, "table", v);
        const int n = static_cast<int>(lua_objlen(L, v));
        // A packed block has one tag and one length for all elements: field 4 with {3, 270} gives
        // 22 03 03 8E 02. An empty list writes nothing, not even a tag.
        if (f.packed && n > 0) {
          Tag(f.number, 2);
          const size_t start = Open();
          for (int k = 1; k <= n; ++k) {
            lua_rawgeti(L, v, k);
            Scalar(f, v + 1);
            lua_pop(L, 1);
          }
          Close(start);
        } else {
          for (int k = 1; k <= n; ++k) {
            lua_rawgeti(L, v, k);
            Value(f, v + 1, depth);
            lua_pop(L, 1);
          }
        }
      }
      lua_settop(L, v - 1);
    }
  }
};

}  // namespace

// The default of a field as Lua sees it: proto2's declared default, else zero,
// "", false or the enum's first value.
void PushDefault(lua_State* L, State* s, const FieldDesc& f, bool forMap) {
  (void)forMap;
  const std::string& d = f.defaultValue;
  switch (f.type) {
    case kString: case kBytes: lua_pushlstring(L, d.data(), d.size()); return;
    case kBool: lua_pushboolean(L, d == "true"); return;
    case kEnum: {
      if (f.sub == nullptr) { lua_pushnumber(L, 0); return; }
      std::string name = d;
      // Without a declared default an enum falls back to its first declared value, which in proto2
      // need not be the number 0.
      if (name.empty() && !f.sub->enumOrder.empty()) name = f.sub->enumOrder.front().first;
      auto it = f.sub->enumByName.find(name);
      const int32_t v = it == f.sub->enumByName.end() ? 0 : it->second;
      if (s->enumAsName && it != f.sub->enumByName.end()) lua_pushlstring(L, name.data(), name.size());
      else lua_pushnumber(L, v);
      return;
    }
    case kInt64: case kSint64: case kSfixed64: case kUint64: case kFixed64: {
      uint64_t v = 0;
      if (!d.empty()) ParseInt64String(d.data(), d.size(), &v);
      // Only uint64 and fixed64 are shown as unsigned; for the others the top bit is a sign.
      Push64(L, s, v, f.type != kUint64 && f.type != kFixed64);
      return;
    }
    case kMessage: case kGroup: lua_pushnil(L); return;
    default:
      if (d.empty()) lua_pushnumber(L, 0);
      else if (d == "inf") lua_pushnumber(L, HUGE_VAL);
      else if (d == "-inf") lua_pushnumber(L, -HUGE_VAL);
      else if (d == "nan") lua_pushnumber(L, NAN);
      else lua_pushnumber(L, std::strtod(d.c_str(), nullptr));
      return;
  }
}

// Looks up the type named by an argument and raises a Lua error if it is unknown, so the result is
// never null.
Type* CheckType(lua_State* L, const char* fn, int arg) {
  size_t n;
  const char* name = CheckString(L, fn, arg, &n);
  Type* t = GetState(L)->Find(std::string_view(name, n));
  if (t == nullptr) ArgError(L, fn, arg, lua_pushfstring(L, "type '%s' does not exist", name));
  return t;
}

// Descriptors stay put while encode or decode walks them (a hook may call back into pb).
struct Busy {
  // A counter, not a flag, because a decode hook may itself call pb.encode or pb.decode, and the
  // end of the inner call must not release the outer one.
  State* s;
  explicit Busy(State* st) : s(st) { ++s->busy; }
  ~Busy() { --s->busy; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
};

// Guards operations that change descriptors. Loading a type again replaces its contents in place,
// which would pull the field list away from under an encode or decode that is still walking it.
void CheckNotBusy(lua_State* L, const char* fn) {
  if (GetState(L)->busy > 0) luaL_error(L, "pb.%s cannot run while pb.encode or pb.decode is running", fn);
}

int Encode(lua_State* L) {
  Type* t = CheckType(L, "encode", 1);
  if (t->kind == Type::kEnumType) ArgError(L, "encode", 1, "message type expected");
  if (!lua_istable(L, 2)) ArgError(L, "encode", 2, lua_pushfstring(L, "table expected, got %s", luaL_typename(L, 2)));
  // Drops surplus arguments so that the stack starts at a known height; the message table is then
  // at index 2.
  lua_settop(L, 2);
  Encoder e{L, GetState(L), {}};
  Busy busy(e.s);
  e.Message(*t, 2, 0);
  lua_pushlstring(L, e.out.data(), e.out.size());
  return 1;
}

int Decode(lua_State* L) {
  Type* t = CheckType(L, "decode", 1);
  if (t->kind == Type::kEnumType) ArgError(L, "decode", 1, "message type expected");
  size_t len = 0;
  const char* data = "";
  // A missing or nil buffer counts as an empty message, which still goes through defaults and the
  // hook.
  if (!lua_isnoneornil(L, 2)) data = CheckString(L, "decode", 2, &len);
  if (!lua_isnoneornil(L, 3) && !lua_istable(L, 3)) {
    ArgError(L, "decode", 3, lua_pushfstring(L, "table expected, got %s", luaL_typename(L, 3)));
  }
  // Brings the stack to exactly three slots, padding with nil. The input string remains at index
  // 2, which keeps the bytes behind p alive during decoding, and the target table at index 3 is on
  // top, where Message expects it.
  lua_settop(L, 3);
  if (lua_isnil(L, 3)) {
    lua_pop(L, 1);
    lua_newtable(L);
  }
  const uint8_t* p = reinterpret_cast<const uint8_t*>(data);
  Reader r{p, p + len, p};
  Decoder d{L, GetState(L), p};
  Busy busy(d.s);
  d.Message(r, *t, 0);
  return 1;
}

// A damaged descriptor set raises no error: the script gets false and the position near the fault,
// or true and the input length.
int Load(lua_State* L) {
  size_t len;
  const char* data = CheckString(L, "load", 1, &len);
  CheckNotBusy(L, "load");
  size_t pos = 0;
  const bool ok = LoadDescriptorSet(L, reinterpret_cast<const uint8_t*>(data), len, &pos);
  lua_pushboolean(L, ok);
  lua_pushnumber(L, static_cast<double>(pos));
  return 2;
}

}  // namespace lua_pb

extern "C" int luaopen_pb(lua_State* L) {
  lua_pb::GetState(L);
  lua_newtable(L);
  lua_pb::RegisterApi(L);
  // Opened into the globals like the other directly opened libraries.
  lua_pushvalue(L, -1);
  lua_setglobal(L, "pb");
  // Entering the table under _LOADED makes require("pb") return this same table instead of
  // searching for a module.
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_pushvalue(L, -2);
  lua_setfield(L, -2, "pb");
  lua_pop(L, 1);
  return 1;
}
