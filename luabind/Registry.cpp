#include "luabind/Registry.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <typeinfo>
#include <unordered_set>

#include "engine/Object.h"
#include "luabind/Delegate.h"
#include "luabind/EntryPoint.h"

namespace cobalt::lua {

namespace {

constexpr const char* kRegistryKey = "cobalt.lua.registry";

// The registry last looked up, for the hot path of every conversion. Cleared
// when that registry's state closes.
thread_local lua_State* t_lastL = nullptr;
thread_local Registry* t_last = nullptr;

int NewTable(lua_State* L) {
  lua_newtable(L);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

void PushRef(lua_State* L, int ref) { lua_rawgeti(L, LUA_REGISTRYINDEX, ref); }

// luaL_error never returns; saying so lets the compiler see that a failed
// check ends the call.
template <typename... Args>
[[noreturn]] void RaiseError(lua_State* L, const char* format, Args... args) {
  luaL_error(L, format, args...);
  std::abort();  // luaL_error does not return
}

std::string KeyText(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TSTRING) return lua_tostring(L, index);
  if (lua_type(L, index) == LUA_TNUMBER) return fmt::format("{}", lua_tonumber(L, index));
  return std::string("(") + luaL_typename(L, index) + ")";
}

// ---- instances

// Looks the key (stack slot 2) up in the accessor table at `table` (an
// upvalue or stack index): a C function found there is called on the stack
// cut to `top`, its result count in *results. False, with the stack as it
// was, when there is none.
[[gnu::always_inline]] inline bool CallAccessor(lua_State* L, int table, int top, int* results) {
  lua_pushvalue(L, 2);
  lua_rawget(L, table);
  if (!lua_iscfunction(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  lua_CFunction accessor = lua_tocfunction(L, -1);
  lua_settop(L, top);
  *results = accessor(L);
  return true;
}

// (self, key): getters, then the member table, then the indexer. classOf()
// gives the class, asked only past the accessors (the hot path).
template <typename ClassOf>
[[gnu::always_inline]] inline int IndexInstance(lua_State* L, ClassOf classOf, int getters, int members) {
  if (int n; CallAccessor(L, getters, 1, &n)) return n;
  lua_pushvalue(L, 2);
  lua_rawget(L, members);
  if (!lua_isnil(L, -1)) return 1;
  const ClassInfo* cls = classOf();
  if (cls->indexGet && (cls->indexByString || lua_type(L, 2) != LUA_TSTRING)) {
    lua_settop(L, 2);
    return cls->indexGet(L);
  }
  return 1;
}

// __index of a built class. Upvalues: getters, the member table, the class.
int InstanceIndex(lua_State* L) {
  return IndexInstance(
      L, [L] { return static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(3))); }, lua_upvalueindex(1),
      lua_upvalueindex(2));
}

// Whether the table at registry reference ref holds the key at keyIndex.
bool Holds(lua_State* L, int ref, int keyIndex) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  lua_pushvalue(L, keyIndex);
  lua_rawget(L, -2);
  const bool held = !lua_isnil(L, -1);
  lua_pop(L, 2);
  return held;
}

// (self, key, value): setters, then the indexer; anything else fails.
template <typename ClassOf>
[[gnu::always_inline]] inline int NewIndexInstance(lua_State* L, ClassOf classOf, int setters) {
  if (int n; CallAccessor(L, setters, 3, &n)) return n;
  const ClassInfo* cls = classOf();
  if (cls->indexSet && (cls->indexByString || lua_type(L, 2) != LUA_TSTRING)) {
    lua_settop(L, 3);
    return cls->indexSet(L);
  }
  if (Holds(L, cls->gettersRef, 2)) detail::ThrowReadOnly(cls, L, 2);
  detail::ThrowNoMember(cls, L, 2, true);
}

// __newindex of a built class. Upvalues: setters, the class.
int InstanceNewIndex(lua_State* L) {
  return NewIndexInstance(
      L, [L] { return static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(2))); }, lua_upvalueindex(1));
}

// Class tables. Reads find the member table through __index (a table, so
// the VM follows it without a call) and then, through the member table's
// own metatable (set in Flatten when there are any), the static getters.
// Only writes run code.
//
// That last __index is a Lua function over the class's flattened static
// getters' table, not a C function: the VM (and the JIT) finds the getter by
// the key with no call through the C API, and the getter, an entry point of
// its own, runs as a tail call in the function's place, so its errors carry
// the reader's position and tracebacks show no frame of ours. Other keys
// read as nil. One chunk per state makes these functions.
constexpr const char* kStaticIndexKey = "cobalt.lua.static_index";
constexpr const char kStaticIndexChunk[] =
    "local getters = ... "
    "return function(_, key) local get = getters[key] if get then return get() end return nil end";

// Pushes the __index of a member table whose static getters' table is at
// registry reference gettersRef.
void PushStaticIndex(lua_State* L, int gettersRef) {
  lua_getfield(L, LUA_REGISTRYINDEX, kStaticIndexKey);
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    if (luaL_loadbuffer(L, kStaticIndexChunk, sizeof kStaticIndexChunk - 1, "=static getters") != 0) {
      std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
      lua_pop(L, 1);
      throw LuaException("the static getters' index does not load: " + error);
    }
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kStaticIndexKey);
  }
  PushRef(L, gettersRef);
  lua_call(L, 1, 1);
}

// A write of a key the member table holds (the value at valueIndex) would
// replace it for every script: refused, naming the class and the member.
[[noreturn]] void ThrowReplace(const ClassInfo* cls, lua_State* L, int keyIndex, int valueIndex) {
  const bool isMethod = lua_type(L, keyIndex) == LUA_TSTRING && cls->methods.count(lua_tostring(L, keyIndex)) != 0;
  const char* what = "is exported";
  if (ToBoxOf<EnumBox>(L, valueIndex, BoxKind::Enum)) {
    what = "is an enumeration value";
  } else if (lua_isfunction(L, valueIndex) && (isMethod || cls->kind == ClassKind::Enum)) {
    what = "is a method";
  }
  {
    const std::string message =
        fmt::format("{}.{} {} and cannot be replaced", cls->fullName, KeyText(L, keyIndex), what);
    luaL_where(L, 1);
    lua_pushlstring(L, message.data(), message.size());
  }
  lua_concat(L, 2);
  lua_error(L);
  std::abort();  // lua_error does not return
}

// Refuses a write (class, key, value) that would replace an exported member
// (the member table at `members`); otherwise the name is the script's own
// and goes into the class table.
int SetOwnName(lua_State* L, const ClassInfo* cls, int members) {
  lua_pushvalue(L, 2);
  lua_rawget(L, members);
  if (!lua_isnil(L, -1)) ThrowReplace(cls, L, 2, -1);
  lua_settop(L, 3);
  lua_rawset(L, 1);
  return 0;
}

// (class, key, value): a static setter, a refusal for a getter without one
// or for what the class exports, else the script's own name.
template <typename ClassOf>
[[gnu::always_inline]] inline int NewIndexClass(lua_State* L, ClassOf classOf, int setters, int getters,
                                                int members) {
  if (int n; CallAccessor(L, setters, 3, &n)) return n;
  const ClassInfo* cls = classOf();
  lua_pushvalue(L, 2);
  lua_rawget(L, getters);
  if (!lua_isnil(L, -1)) detail::ThrowReadOnly(cls, L, 2);
  lua_pop(L, 1);
  return SetOwnName(L, cls, members);
}

// __newindex of a built class table. Upvalues: static setters, static
// getters, the member table, the class.
int ClassNewIndex(lua_State* L) {
  return NewIndexClass(
      L, [L] { return static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(4))); }, lua_upvalueindex(1),
      lua_upvalueindex(2), lua_upvalueindex(3));
}

// ---- stand-ins until a class is built: one function each, shared by every
// class, which builds the class of its table or instance and then does what
// the built class's metamethod does, in its own frame, so errors keep the
// script's position. Only a class not finalized yet stays unbuilt.

// Builds the class; a failure becomes a Lua error. Whether it is built.
bool EnsureBuilt(lua_State* L, ClassInfo* cls) {
  detail::Protect(L, [L, cls] {
    cls->registry->Build(L, *cls);
    return 0;
  });
  return cls->built;
}

// Drops what a stand-in pushed below its n results, above its args.
int KeepResults(lua_State* L, int n, int args) {
  for (int extra = lua_gettop(L) - n - args; extra > 0; --extra) lua_remove(L, args + 1);
  return n;
}

ClassInfo* ClassOfTable(lua_State* L) {
  Registry* r = Registry::Find(L);
  return r ? r->ClassOfToken(L, 1) : nullptr;
}

ClassInfo* ClassOfInstance(lua_State* L) {
  BoxHeader* h = ToBox(L, 1);
  return h ? h->cls : nullptr;
}

int LazyClassIndex(lua_State* L) {
  ClassInfo* cls = ClassOfTable(L);
  if (!cls) {
    lua_pushnil(L);
    return 1;
  }
  const bool built = EnsureBuilt(L, cls);
  lua_settop(L, 2);
  PushRef(L, cls->membersRef);
  lua_pushvalue(L, 2);
  lua_rawget(L, -2);
  if (!built || !lua_isnil(L, -1) || lua_type(L, 2) != LUA_TSTRING) return KeepResults(L, 1, 2);
  // What the member table's metatable answers (PushStaticIndex), in this
  // frame, so errors keep the reader's position.
  PushRef(L, cls->staticGetRef);
  lua_pushvalue(L, 2);
  lua_rawget(L, -2);
  if (lua_CFunction getter = lua_tocfunction(L, -1)) {
    lua_settop(L, 2);
    return KeepResults(L, getter(L), 2);
  }
  lua_pushnil(L);
  return KeepResults(L, 1, 2);
}

int LazyClassNewIndex(lua_State* L) {
  ClassInfo* cls = ClassOfTable(L);
  lua_settop(L, 3);
  if (!cls || !EnsureBuilt(L, cls)) {
    lua_rawset(L, 1);
    return 0;
  }
  if (cls->kind == ClassKind::Enum) {
    PushRef(L, cls->membersRef);
    return KeepResults(L, SetOwnName(L, cls, 4), 3);
  }
  PushRef(L, cls->staticSetRef);
  PushRef(L, cls->staticGetRef);
  PushRef(L, cls->membersRef);
  return KeepResults(L, NewIndexClass(L, [cls] { return cls; }, 4, 5, 6), 3);
}

int LazyInstanceIndex(lua_State* L) {
  ClassInfo* cls = ClassOfInstance(L);
  lua_settop(L, 2);
  if (!cls || !EnsureBuilt(L, cls)) {
    lua_pushnil(L);
    return 1;
  }
  PushRef(L, cls->gettersRef);
  PushRef(L, cls->membersRef);
  return KeepResults(L, IndexInstance(L, [cls] { return cls; }, 3, 4), 2);
}

int LazyInstanceNewIndex(lua_State* L) {
  ClassInfo* cls = ClassOfInstance(L);
  lua_settop(L, 3);
  if (!cls || !EnsureBuilt(L, cls)) detail::ThrowNoMember(cls, L, 2, true);
  PushRef(L, cls->settersRef);
  return KeepResults(L, NewIndexInstance(L, [cls] { return cls; }, 4), 3);
}

// The same for enumerations, which have no statics. Upvalues: the member
// table, the class.
int EnumClassNewIndex(lua_State* L) {
  return SetOwnName(L, static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(2))), lua_upvalueindex(1));
}

const char* ObjectName(const ObjectBox* box) { return box->IsAlive() ? box->ptr->Name().c_str() : nullptr; }

int InstanceToString(lua_State* L) {
  BoxHeader* h = ToBox(L, 1);
  const ClassInfo* cls = h ? h->cls : nullptr;
  const char* type = cls ? cls->fullName.c_str() : "native";
  if (h && h->kind == BoxKind::Object) {
    const char* name = ObjectName(static_cast<ObjectBox*>(h));
    if (!name) {
      lua_pushliteral(L, "null");
    } else {
      lua_pushfstring(L, "%s (%s)", name, type);
    }
    return 1;
  }
  if (h && h->kind == BoxKind::Shared) {
    // A class with ToString answers with it.
    lua_getfield(L, 1, "ToString");
    if (lua_isfunction(L, -1)) {
      lua_pushvalue(L, 1);
      lua_call(L, 1, 1);
      return 1;
    }
    lua_pop(L, 1);
    lua_pushfstring(L, "%s: %p", type, static_cast<SharedBox*>(h)->ptr);
    return 1;
  }
  lua_pushfstring(L, "%s: %p", type, lua_topointer(L, 1));
  return 1;
}

int InstanceEq(lua_State* L) {
  BoxHeader* a = ToBox(L, 1);
  BoxHeader* b = ToBox(L, 2);
  bool equal = false;
  if (a && b && a->kind == b->kind) {
    switch (a->kind) {
      case BoxKind::Object: {
        auto* x = static_cast<ObjectBox*>(a);
        auto* y = static_cast<ObjectBox*>(b);
        equal = x->ptr == y->ptr && x->id == y->id;
        break;
      }
      case BoxKind::Shared:
        equal = static_cast<SharedBox*>(a)->ptr == static_cast<SharedBox*>(b)->ptr;
        break;
      case BoxKind::Enum:
        equal = a->cls == b->cls && static_cast<EnumBox*>(a)->value == static_cast<EnumBox*>(b)->value;
        break;
      default:
        equal = a == b;
        break;
    }
  }
  lua_pushboolean(L, equal);
  return 1;
}

// ---- enumerations

int EnumToInt(lua_State* L) {
  auto* box = ToBoxOf<EnumBox>(L, 1, BoxKind::Enum);
  if (!box) return luaL_error(L, "ToInt: an enumeration value expected");
  lua_pushnumber(L, static_cast<double>(box->value));
  return 1;
}

const std::string* EnumName(const EnumBox* box) {
  for (const auto& [name, value] : box->cls->enumValues) {
    if (value == box->value) return &name;
  }
  return nullptr;
}

int EnumToString(lua_State* L) {
  auto* box = ToBoxOf<EnumBox>(L, 1, BoxKind::Enum);
  if (!box) return luaL_error(L, "ToString: an enumeration value expected");
  if (const std::string* name = EnumName(box)) {
    lua_pushlstring(L, name->data(), name->size());
  } else {
    lua_pushfstring(L, "%d", static_cast<int>(box->value));
  }
  return 1;
}

int EnumIndex(lua_State* L) {
  const char* key = lua_tostring(L, 2);
  if (key && std::string_view(key) == "ToInt") {
    lua_pushcfunction(L, &EntryPoint<&EnumToInt>);
    return 1;
  }
  if (key && std::string_view(key) == "ToString") {
    lua_pushcfunction(L, &EntryPoint<&EnumToString>);
    return 1;
  }
  if (key && std::string_view(key) == "value__") return EnumToInt(L);
  lua_pushnil(L);
  return 1;
}

int EnumNewIndex(lua_State* L) { return luaL_error(L, "enumeration values are read-only"); }

// Class.IntToEnum(n): the named value when there is one, else a new box.
int IntToEnum(lua_State* L) {
  auto* cls = static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  const double d = luaL_checknumber(L, 1);
  if (!detail::FitsInteger<int64_t>(d)) {
    {
      const std::string got = detail::NumberText(d);
      luaL_where(L, 1);
      lua_pushfstring(L, "IntToEnum: integer expected, got %s", got.c_str());
    }
    lua_concat(L, 2);
    return lua_error(L);
  }
  cls->registry->PushEnum(L, *cls, static_cast<int64_t>(d));
  return 1;
}

// ---- objects without an exported class

int PlainObjectIndex(lua_State* L) {
  auto* box = ToBoxOf<ObjectBox>(L, 1, BoxKind::Object);
  const char* key = lua_tostring(L, 2);
  if (box && key && std::string_view(key) == "name") {
    if (!box->IsAlive()) return luaL_error(L, "the object has been destroyed");
    lua_pushstring(L, box->ptr->Name().c_str());
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

int OpaqueToString(lua_State* L) {
  auto* box = ToBoxOf<OpaqueBox>(L, 1, BoxKind::Opaque);
  lua_pushfstring(L, "native value (%s): %p", box ? box->value.type().name() : "?", lua_topointer(L, 1));
  return 1;
}

int OpaqueIndex(lua_State* L) {
  lua_pushnil(L);
  return 1;
}

// IsNull(x): nil, or an engine object that has been destroyed.
int IsNull(lua_State* L) {
  if (lua_isnoneornil(L, 1)) {
    lua_pushboolean(L, 1);
    return 1;
  }
  BoxHeader* h = ToBox(L, 1);
  bool dead = false;
  if (h && h->kind == BoxKind::Object) dead = !static_cast<ObjectBox*>(h)->IsAlive();
  if (h && h->kind == BoxKind::Shared) dead = !static_cast<SharedBox*>(h)->IsAlive();
  lua_pushboolean(L, dead);
  return 1;
}

// ---- methods

int CallSingle(lua_State* L) {
  auto* ov = static_cast<const Overload*>(lua_touserdata(L, lua_upvalueindex(1)));
  return ov->invoke(L, ov->data);
}

int CallOverloaded(lua_State* L) {
  auto* set = static_cast<const MethodSet*>(lua_touserdata(L, lua_upvalueindex(1)));
  const int nargs = lua_gettop(L);
  // First the first overload the values fit as they will be read, then (as
  // before) the first that takes their kinds, whose reading then names what
  // is wrong. So a 2-vector table is not taken by an earlier 3-vector form.
  for (const Overload* ov : set->overloads) {
    if (nargs < ov->minArgs || nargs > ov->maxArgs) continue;
    if (!ov->AcceptsExactly(L, nargs)) continue;
    return ov->invoke(L, ov->data);
  }
  for (const Overload* ov : set->overloads) {
    if (nargs < ov->minArgs || nargs > ov->maxArgs) continue;
    if (!ov->Accepts(L, nargs)) continue;
    return ov->invoke(L, ov->data);
  }
  return detail::Protect(L, [&]() -> int {
    std::string types;
    for (int i = 1; i <= nargs; ++i) {
      if (i > 1) types += ", ";
      types += detail::TypeNameAt(L, i);
    }
    throw ArgumentError(fmt::format("no overload of '{}' takes ({})", set->name, types));
  });
}

template <lua_CFunction F>
void SetFunctionField(lua_State* L, const char* name) {
  lua_pushcfunction(L, &EntryPoint<F>);
  lua_setfield(L, -2, name);
}

template <lua_CFunction F>
void SetFinalizer(lua_State* L) {
  lua_pushcfunction(L, &GcEntryPoint<F>);
  lua_setfield(L, -2, "__gc");
}

// ---- arrays: 0-based like the native arrays, Length, ToTable, #

ArrayBox* CheckArray(lua_State* L, int index) {
  auto* box = ToBoxOf<ArrayBox>(L, index, BoxKind::Array);
  if (!box) RaiseError(L, "an array expected");
  return box;
}

size_t ArrayIndex(lua_State* L, const ArrayBox* box, int keyIndex) {
  const double d = lua_tonumber(L, keyIndex);
  const size_t n = box->ops->length(box->array.get());
  if (d < 0 || d >= static_cast<double>(n) || d != static_cast<double>(static_cast<size_t>(d))) {
    RaiseError(L, "array index %f out of range (length %d)", d, static_cast<int>(n));
  }
  return static_cast<size_t>(d);
}

int ArrayToTable(lua_State* L) {
  ArrayBox* box = CheckArray(L, 1);
  const size_t n = box->ops->length(box->array.get());
  lua_createtable(L, static_cast<int>(n), 0);
  for (size_t i = 0; i < n; ++i) {
    box->ops->push(L, box->array.get(), i);
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  return 1;
}

int ArrayLen(lua_State* L) {
  ArrayBox* box = CheckArray(L, 1);
  lua_pushnumber(L, static_cast<double>(box->ops->length(box->array.get())));
  return 1;
}

int ArrayIndexMeta(lua_State* L) {
  ArrayBox* box = CheckArray(L, 1);
  if (lua_type(L, 2) == LUA_TNUMBER) {
    box->ops->push(L, box->array.get(), ArrayIndex(L, box, 2));
    return 1;
  }
  const char* key = lua_tostring(L, 2);
  if (key && std::string_view(key) == "Length") return ArrayLen(L);
  if (key && std::string_view(key) == "ToTable") {
    lua_pushcfunction(L, &EntryPoint<&ArrayToTable>);
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

int ArrayNewIndexMeta(lua_State* L) {
  ArrayBox* box = CheckArray(L, 1);
  if (lua_type(L, 2) != LUA_TNUMBER) return luaL_error(L, "arrays take number indices");
  box->ops->set(L, box->array.get(), ArrayIndex(L, box, 2), 3);
  return 0;
}

int ArrayToString(lua_State* L) {
  ArrayBox* box = CheckArray(L, 1);
  lua_pushfstring(L, "%s[%d]", box->ops->elementName, static_cast<int>(box->ops->length(box->array.get())));
  return 1;
}

int ArrayEq(lua_State* L) {
  auto* a = ToBoxOf<ArrayBox>(L, 1, BoxKind::Array);
  auto* b = ToBoxOf<ArrayBox>(L, 2, BoxKind::Array);
  lua_pushboolean(L, a && b && a->array == b->array);
  return 1;
}

// ---- events: ev + f, ev - f, ev:Add(f), ev:Remove(f), ev:Clear(), ev:Count()

EventBox* CheckEvent(lua_State* L, int index) {
  auto* box = ToBoxOf<EventBox>(L, index, BoxKind::Event);
  if (!box) RaiseError(L, "an event expected");
  if (!box->IsAlive()) RaiseError(L, "the owner of event %s has been destroyed", box->name.c_str());
  return box;
}

int EventAddOrRemove(lua_State* L, bool add) {
  const int evIndex = ToBoxOf<EventBox>(L, 1, BoxKind::Event) ? 1 : 2;
  EventBox* box = CheckEvent(L, evIndex);
  const int valueIndex = evIndex == 1 ? 2 : 1;
  if (add) {
    box->ops->add(L, box->target, valueIndex);
  } else {
    box->ops->remove(L, box->target, valueIndex);
  }
  lua_pushvalue(L, evIndex);
  return 1;
}

int EventAdd(lua_State* L) { return EventAddOrRemove(L, true); }
int EventRemove(lua_State* L) { return EventAddOrRemove(L, false); }

int EventClear(lua_State* L) {
  EventBox* box = CheckEvent(L, 1);
  box->ops->clear(box->target);
  return 0;
}

int EventCount(lua_State* L) {
  EventBox* box = CheckEvent(L, 1);
  lua_pushnumber(L, box->ops->count(box->target));
  return 1;
}

int EventIndexMeta(lua_State* L) {
  const char* key = lua_tostring(L, 2);
  const std::string_view k = key ? key : "";
  if (k == "Add")
    lua_pushcfunction(L, &EntryPoint<&EventAdd>);
  else if (k == "Remove")
    lua_pushcfunction(L, &EntryPoint<&EventRemove>);
  else if (k == "Clear")
    lua_pushcfunction(L, &EntryPoint<&EventClear>);
  else if (k == "Count")
    lua_pushcfunction(L, &EntryPoint<&EventCount>);
  else
    lua_pushnil(L);
  return 1;
}

int EventToString(lua_State* L) {
  auto* box = ToBoxOf<EventBox>(L, 1, BoxKind::Event);
  lua_pushfstring(L, "event %s", box ? box->name.c_str() : "?");
  return 1;
}

}  // namespace

int NextTypeSlot() {
  static std::atomic<int> next{0};
  return next++;
}

const char* MemberKindName(MemberKind kind) {
  switch (kind) {
    case MemberKind::Method:
      return "method";
    case MemberKind::StaticMethod:
      return "static method";
    case MemberKind::Property:
      return "property";
    case MemberKind::StaticProperty:
      return "static property";
    case MemberKind::Field:
      return "field";
    case MemberKind::StaticField:
      return "static field";
    case MemberKind::Event:
      return "event";
    case MemberKind::Indexer:
      return "indexer";
    case MemberKind::Constructor:
      return "constructor";
    case MemberKind::EnumValue:
      return "value";
    case MemberKind::Extension:
      return "extension";
  }
  return "?";
}

const char* ClassKindName(ClassKind kind) {
  switch (kind) {
    case ClassKind::Placeholder:
      return "placeholder";
    case ClassKind::Static:
      return "static";
    case ClassKind::Object:
      return "object";
    case ClassKind::Reference:
      return "reference";
    case ClassKind::Value:
      return "value";
    case ClassKind::Enum:
      return "enum";
  }
  return "?";
}

size_t TypeHash::operator()(std::type_index type) const noexcept {
  const char* name = type.name();
  const size_t n = std::strlen(name);
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, name + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  uint64_t rest = 0;
  std::memcpy(&rest, name + i, n - i);
  h = (h ^ rest) * 0xC4CEB9FE1A85EC53ull;
  return static_cast<size_t>(h ^ (h >> 32));
}

const MemberRecord* ClassInfo::FindMember(std::string_view member) const {
  for (const MemberRecord& m : members) {
    if (m.name == member) return &m;
  }
  return nullptr;
}

BoxHeader* ToBox(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA) return nullptr;
  if (lua_objlen(L, index) < sizeof(BoxHeader)) return nullptr;
  auto* h = static_cast<BoxHeader*>(lua_touserdata(L, index));
  return h->magic == kBoxMagic ? h : nullptr;
}

namespace detail {

int BoxGc(lua_State* L) {
  BoxHeader* h = ToBox(L, 1);
  if (!h) return 0;
  switch (h->kind) {
    case BoxKind::Shared:
      static_cast<SharedBox*>(h)->~SharedBox();
      break;
    case BoxKind::Opaque:
      static_cast<OpaqueBox*>(h)->~OpaqueBox();
      break;
    case BoxKind::Delegate:
      static_cast<DelegateBox*>(h)->~DelegateBox();
      break;
    case BoxKind::Array:
      static_cast<ArrayBox*>(h)->~ArrayBox();
      break;
    case BoxKind::Event:
      static_cast<EventBox*>(h)->~EventBox();
      break;
    case BoxKind::Object:
    case BoxKind::Enum:
      break;
  }
  h->magic = 0;
  return 0;
}

void MakeArrayMeta(lua_State* L) {
  lua_newtable(L);
  SetFunctionField<&ArrayIndexMeta>(L, "__index");
  SetFunctionField<&ArrayNewIndexMeta>(L, "__newindex");
  SetFunctionField<&ArrayLen>(L, "__len");
  SetFunctionField<&ArrayToString>(L, "__tostring");
  SetFunctionField<&ArrayEq>(L, "__eq");
  SetFinalizer<&BoxGc>(L);
}

void MakeEventMeta(lua_State* L) {
  lua_newtable(L);
  SetFunctionField<&EventIndexMeta>(L, "__index");
  SetFunctionField<&EventAdd>(L, "__add");
  SetFunctionField<&EventRemove>(L, "__sub");
  SetFunctionField<&EventToString>(L, "__tostring");
  SetFinalizer<&BoxGc>(L);
}

void ThrowNoMember(const ClassInfo* cls, lua_State* L, int keyIndex, bool write) {
  {
    const std::string message = fmt::format("{} has no {}member '{}'", cls ? cls->fullName : "native value",
                                            write ? "writable " : "", KeyText(L, keyIndex));
    luaL_where(L, 1);
    lua_pushlstring(L, message.data(), message.size());
  }
  lua_concat(L, 2);
  lua_error(L);
  std::abort();  // lua_error does not return
}

void ThrowReadOnly(const ClassInfo* cls, lua_State* L, int keyIndex) {
  {
    const std::string message =
        fmt::format("{}.{} is read-only", cls ? cls->fullName : "native value", KeyText(L, keyIndex));
    luaL_where(L, 1);
    lua_pushlstring(L, message.data(), message.size());
  }
  lua_concat(L, 2);
  lua_error(L);
  std::abort();  // lua_error does not return
}

std::string ClassNameAt(lua_State* L, int index) {
  if (BoxHeader* h = ToBox(L, index); h && h->cls) return h->cls->fullName;
  if (Registry* r = Registry::Find(L)) {
    if (ClassInfo* cls = lua_istable(L, index) ? r->ClassOfToken(L, index) : nullptr) return cls->fullName;
  }
  return "native value";
}

}  // namespace detail

// ---------------------------------------------------------------- registry

namespace {

// Only main threads are remembered: a coroutine's address may be reused by
// another state once it is collected, while a main thread lives as long as
// its registry (whose end clears the cache).
void Remember(lua_State* L, Registry* r) {
  const bool isMain = lua_pushthread(L) == 1;
  lua_pop(L, 1);
  if (!isMain) return;
  t_lastL = L;
  t_last = r;
}

}  // namespace

Registry& Registry::Of(lua_State* L) {
  if (L == t_lastL && t_last) return *t_last;
  Registry* r = Find(L);
  if (!r) {
    auto** slot = static_cast<Registry**>(lua_newuserdata(L, sizeof(Registry*)));
    *slot = nullptr;
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, &GcEntryPoint<&Registry::Gc>);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, kRegistryKey);
    r = new Registry(L);
    lua_getfield(L, LUA_REGISTRYINDEX, kRegistryKey);
    *static_cast<Registry**>(lua_touserdata(L, -1)) = r;
    lua_pop(L, 1);
    Remember(L, r);
  }
  return *r;
}

Registry* Registry::Find(lua_State* L) {
  if (L == t_lastL && t_last) return t_last;
  lua_getfield(L, LUA_REGISTRYINDEX, kRegistryKey);
  Registry* r = nullptr;
  if (lua_isuserdata(L, -1)) r = *static_cast<Registry**>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  if (r) Remember(L, r);
  return r;
}

int Registry::Gc(lua_State* L) {
  auto** slot = static_cast<Registry**>(lua_touserdata(L, 1));
  if (slot && *slot) {
    delete *slot;
    *slot = nullptr;
  }
  return 0;
}

void Registry::Reserve(size_t entries) {
  const size_t classes = m_classes.size() + entries;
  m_byFullName.reserve(classes);
  m_byShortName.reserve(classes);
  m_byTable.reserve(classes);
  m_byNative.reserve(classes);
  m_anyPushers.reserve(3 * classes);  // a class's pointer, shared pointer and value
  m_records.reserve(m_records.size() + entries);
}

Registry::~Registry() {
  if (t_last == this) {
    t_last = nullptr;
    t_lastL = nullptr;
  }
}

Registry::Registry(lua_State* L) : m_mainL(L) {
  // Classes() builds on this thread; a coroutine is kept from collection.
  lua_pushthread(L);
  m_mainRef = luaL_ref(L, LUA_REGISTRYINDEX);
  // Metamethods every class shares.
  const auto keep = [L](lua_CFunction f) {
    lua_pushcfunction(L, f);
    return luaL_ref(L, LUA_REGISTRYINDEX);
  };
  lua_pushliteral(L, "__index");
  m_indexKeyRef = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushliteral(L, "__newindex");
  m_newIndexKeyRef = luaL_ref(L, LUA_REGISTRYINDEX);
  m_lazyClassIndexRef = keep(&EntryPoint<&LazyClassIndex>);
  m_lazyClassNewIndexRef = keep(&EntryPoint<&LazyClassNewIndex>);
  m_lazyInstanceIndexRef = keep(&EntryPoint<&LazyInstanceIndex>);
  m_lazyInstanceNewIndexRef = keep(&EntryPoint<&LazyInstanceNewIndex>);
  m_instanceToStringRef = keep(&EntryPoint<&InstanceToString>);
  m_instanceEqRef = keep(&EntryPoint<&InstanceEq>);
  m_boxGcRef = keep(&GcEntryPoint<&detail::BoxGc>);
  // Object handles, one per live object (weak values).
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  m_objectCacheRef = luaL_ref(L, LUA_REGISTRYINDEX);

  lua_newtable(L);
  lua_pushcfunction(L, &EntryPoint<&PlainObjectIndex>);
  lua_setfield(L, -2, "__index");
  SetFunctionField<&InstanceToString>(L, "__tostring");
  SetFunctionField<&InstanceEq>(L, "__eq");
  m_objectMetaRef = luaL_ref(L, LUA_REGISTRYINDEX);

  lua_newtable(L);
  SetFunctionField<&InstanceToString>(L, "__tostring");
  SetFunctionField<&InstanceEq>(L, "__eq");
  SetFinalizer<&detail::BoxGc>(L);
  m_sharedMetaRef = luaL_ref(L, LUA_REGISTRYINDEX);

  lua_newtable(L);
  SetFunctionField<&OpaqueIndex>(L, "__index");
  SetFunctionField<&OpaqueToString>(L, "__tostring");
  SetFinalizer<&detail::BoxGc>(L);
  m_opaqueMetaRef = luaL_ref(L, LUA_REGISTRYINDEX);

  detail::MakeDelegateMeta(L);
  m_delegateMetaRef = luaL_ref(L, LUA_REGISTRYINDEX);
  detail::MakeArrayMeta(L);
  m_arrayMetaRef = luaL_ref(L, LUA_REGISTRYINDEX);
  detail::MakeEventMeta(L);
  m_eventMetaRef = luaL_ref(L, LUA_REGISTRYINDEX);

  lua_pushcfunction(L, &EntryPoint<&IsNull>);
  lua_setglobal(L, "IsNull");
}

// ---- modules

void Registry::BeginModule(lua_State* L, std::string_view name) {
  if (name.empty()) {
    if (!m_modules.empty()) throw LuaException("the root module opens only at the top");
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    m_modules.push_back({luaL_ref(L, LUA_REGISTRYINDEX), ""});
    m_records.push_back({DumpRecord::Kind::Module, "", Origin::Own});
    return;
  }
  if (m_modules.empty()) BeginModule(L, "");
  const Module& outer = m_modules.back();
  std::string path = outer.path.empty() ? std::string(name) : outer.path + "." + std::string(name);
  PushRef(L, outer.ref);
  lua_pushlstring(L, name.data(), name.size());
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
  } else if (!lua_istable(L, -1)) {
    const std::string held = luaL_typename(L, -1);
    lua_pop(L, 2);
    throw LuaException(fmt::format("module {} is taken by a {} value", path, held));
  } else if (auto it = m_byTable.find(lua_topointer(L, -1)); it != m_byTable.end()) {
    // A class's nested types go with its members.
    lua_pop(L, 1);
    PushRef(L, it->second->membersRef);
  }
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pop(L, 1);
  m_modules.push_back({ref, path});
  m_records.push_back({DumpRecord::Kind::Module, path, Origin::Own});
}

void Registry::EndModule(lua_State* L) {
  if (m_modules.empty()) throw LuaException("EndModule without a module");
  luaL_unref(L, LUA_REGISTRYINDEX, m_modules.back().ref);
  m_records.push_back({DumpRecord::Kind::EndModule, m_modules.back().path, Origin::Own});
  m_modules.pop_back();
}

int Registry::OpenModulePath(lua_State* L, std::string_view path) {
  int opened = 0;
  if (m_modules.empty()) {
    BeginModule(L, "");
    ++opened;
  }
  size_t start = 0;
  while (start < path.size()) {
    const size_t dot = path.find('.', start);
    const std::string_view part = path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
    BeginModule(L, part);
    ++opened;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return opened;
}

const std::string& Registry::ModulePath() const {
  static const std::string root;
  return m_modules.empty() ? root : m_modules.back().path;
}

// ---- classes

ClassInfo& Registry::BeginClass(lua_State* L, std::string_view name, std::string_view baseFullName, Origin origin,
                                ClassKind kind) {
  if (m_modules.empty()) BeginModule(L, "");
  std::string fullName = ModulePath().empty() ? std::string(name) : ModulePath() + "." + std::string(name);
  if (m_byFullName.count(fullName)) throw LuaException(fmt::format("type {} is registered twice", fullName));
  const int top = lua_gettop(L);

  // The member table: an existing table under the name is kept (a module of
  // that name may already hold nested types). The class table takes its
  // place below.
  PushRef(L, m_modules.back().ref);
  const int moduleIndex = lua_gettop(L);
  lua_pushlstring(L, name.data(), name.size());
  const int nameIndex = moduleIndex + 1;
  lua_pushvalue(L, nameIndex);
  lua_rawget(L, moduleIndex);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
  } else if (!lua_istable(L, -1)) {
    const std::string held = luaL_typename(L, -1);
    lua_settop(L, top);
    throw LuaException(fmt::format("the name {} is taken by a {} value", fullName, held));
  }
  const int membersIndex = lua_gettop(L);
  lua_newtable(L);
  const int classIndex = lua_gettop(L);

  ClassInfo& cls = m_classes.emplace_back();
  cls.index = m_classes.size() - 1;
  cls.name = std::string(name);
  cls.fullName = std::move(fullName);
  cls.baseName = std::string(baseFullName);
  cls.origin = origin;
  cls.kind = kind;
  cls.registry = this;
  m_byFullName.emplace(cls.fullName, &cls);

  lua_pushvalue(L, classIndex);
  cls.classRef = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushvalue(L, membersIndex);
  cls.membersRef = luaL_ref(L, LUA_REGISTRYINDEX);

  // The class table's metatable: the shared stand-ins until the class is
  // built (SetAccessors, SetEnumAccessors). The instances' metatable waits
  // for the first instance (PushInstanceMeta), an enumeration's values for
  // the first touch (BoxEnumValues).
  lua_createtable(L, 0, 2);
  PushRef(L, m_indexKeyRef);
  PushRef(L, m_lazyClassIndexRef);
  lua_rawset(L, -3);
  PushRef(L, m_newIndexKeyRef);
  PushRef(L, m_lazyClassNewIndexRef);
  lua_rawset(L, -3);
  lua_setmetatable(L, classIndex);

  lua_pushvalue(L, nameIndex);
  lua_pushvalue(L, classIndex);
  lua_rawset(L, moduleIndex);
  m_byTable[lua_topointer(L, classIndex)] = &cls;
  lua_settop(L, top);
  m_current = cls.fullName;
  return cls;
}

void Registry::EndClass(lua_State*, ClassInfo& cls) {
  m_byShortName.try_emplace(cls.name, &cls);
  m_records.push_back({DumpRecord::Kind::Class, cls.fullName, cls.origin, &cls, nullptr});
}

void Registry::AddEnumValue(lua_State* L, ClassInfo& cls, std::string_view name, int64_t value) {
  cls.enumValues.emplace_back(std::string(name), value);
  if (cls.built) BoxEnumValues(L, cls);
}

// The values' metatable, IntToEnum, then a box per value not boxed yet in
// the member table, the first name of a value being its canonical box. A
// value counts once it is in place, so a build stopped by an error goes on
// from there the next time.
void Registry::BoxEnumValues(lua_State* L, ClassInfo& cls) {
  const int top = lua_gettop(L);
  if (cls.metaRef == LUA_NOREF) {
    lua_createtable(L, 0, 4);
    lua_pushcfunction(L, &EntryPoint<&EnumIndex>);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, &EntryPoint<&EnumNewIndex>);
    lua_setfield(L, -2, "__newindex");
    SetFunctionField<&EnumToString>(L, "__tostring");
    SetFunctionField<&InstanceEq>(L, "__eq");
    cls.metaRef = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  if (cls.enumByValueRef == LUA_NOREF) {
    lua_createtable(L, 0, static_cast<int>(cls.enumValues.size()));
    cls.enumByValueRef = luaL_ref(L, LUA_REGISTRYINDEX);
    PushRef(L, cls.membersRef);
    lua_pushlightuserdata(L, &cls);
    lua_pushcclosure(L, &EntryPoint<&IntToEnum>, 1);
    lua_setfield(L, -2, "IntToEnum");
    lua_settop(L, top);
  }
  if (cls.enumBoxed == cls.enumValues.size()) return;
  PushRef(L, cls.membersRef);
  const int members = lua_gettop(L);
  PushRef(L, cls.enumByValueRef);
  const int byValue = members + 1;
  PushRef(L, cls.metaRef);
  const int meta = members + 2;
  while (cls.enumBoxed < cls.enumValues.size()) {
    const auto& [name, value] = cls.enumValues[cls.enumBoxed];
    lua_pushlstring(L, name.data(), name.size());
    auto* box = static_cast<EnumBox*>(lua_newuserdata(L, sizeof(EnumBox)));
    new (box) EnumBox();
    box->kind = BoxKind::Enum;
    box->cls = &cls;
    box->value = value;
    lua_pushvalue(L, meta);
    lua_setmetatable(L, -2);
    lua_pushnumber(L, static_cast<double>(value));
    lua_rawget(L, byValue);
    const bool first = lua_isnil(L, -1);
    lua_pop(L, 1);
    if (first) {
      lua_pushnumber(L, static_cast<double>(value));
      lua_pushvalue(L, -2);
      lua_rawset(L, byValue);
    }
    lua_rawset(L, members);
    cls.members.push_back({name, MemberKind::EnumValue, true, false});
    ++cls.enumBoxed;
  }
  lua_settop(L, top);
}

// The class table reads the values (a table, so the VM follows it without a
// call) and refuses writes of them.
void Registry::SetEnumAccessors(lua_State* L, ClassInfo& cls) {
  const int top = lua_gettop(L);
  PushRef(L, cls.classRef);
  if (lua_getmetatable(L, -1)) {
    PushRef(L, cls.membersRef);
    lua_setfield(L, -2, "__index");
    PushRef(L, cls.membersRef);
    lua_pushlightuserdata(L, &cls);
    lua_pushcclosure(L, &EntryPoint<&EnumClassNewIndex>, 2);
    lua_setfield(L, -2, "__newindex");
  }
  lua_settop(L, top);
}

void Registry::BindNative(ClassInfo& cls, int slot, std::type_index type) {
  cls.slot = slot;
  cls.nativeType = type;
  if (static_cast<size_t>(slot) >= m_bySlot.size()) m_bySlot.resize(slot + 1, nullptr);
  m_bySlot[slot] = &cls;
  m_byNative[type] = &cls;
  if (cls.kind == ClassKind::Object) {
    m_objectClasses.push_back(&cls);
    m_byDynamicType.clear();
  }
}

void Registry::AddMemberRecord(ClassInfo& cls, std::string_view name, MemberKind kind, bool canRead, bool canWrite) {
  for (MemberRecord& m : cls.members) {
    if (m.name == name && m.kind == kind) {
      m.canRead = m.canRead || canRead;
      m.canWrite = m.canWrite || canWrite;
      return;
    }
  }
  cls.members.push_back({std::string(name), kind, canRead, canWrite});
}

void Registry::AddGetter(lua_State* L, ClassInfo& cls, std::string_view name, lua_CFunction getter, bool isStatic) {
  EnsureTables(L, cls);
  PushRef(L, isStatic ? cls.staticGetRef : cls.gettersRef);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushcfunction(L, getter);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

void Registry::AddSetter(lua_State* L, ClassInfo& cls, std::string_view name, lua_CFunction setter, bool isStatic) {
  EnsureTables(L, cls);
  PushRef(L, isStatic ? cls.staticSetRef : cls.settersRef);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushcfunction(L, setter);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

MethodSet* Registry::NewMethodSet(std::string_view name) {
  MethodSet& set = m_methodSets.emplace_back();
  set.name = std::string(name);
  return &set;
}

void Registry::AddOverload(ClassInfo& cls, std::string_view name, const Overload& overload, MemberKind kind) {
  const Overload* ov = &m_overloads.emplace_back(overload);
  auto it = cls.ownMethods.find(name);
  if (it == cls.ownMethods.end()) it = cls.ownMethods.emplace(std::string(name), NewMethodSet(name)).first;
  it->second->overloads.push_back(ov);
  AddMemberRecord(cls, name, kind, true, false);
}

const void* Registry::Keep(std::shared_ptr<const void> value) {
  m_kept.push_back(std::move(value));
  return m_kept.back().get();
}

void Registry::PushMethodFunction(lua_State* L, const MethodSet& set) {
  if (set.overloads.size() == 1 && set.overloads.front()->direct) {
    lua_pushcfunction(L, set.overloads.front()->direct);
  } else if (set.overloads.size() == 1) {
    lua_pushlightuserdata(L, const_cast<Overload*>(set.overloads.front()));
    lua_pushcclosure(L, &EntryPoint<&CallSingle>, 1);
  } else {
    lua_pushlightuserdata(L, const_cast<MethodSet*>(&set));
    lua_pushcclosure(L, &EntryPoint<&CallOverloaded>, 1);
  }
}

void Registry::Finalize(lua_State* L) {
  for (ClassInfo& cls : m_classes) FinalizeClass(L, cls);
}

void Registry::FinalizeClass(lua_State* L, ClassInfo& cls) {
  if (cls.finalized) return;
  cls.finalized = true;
  cls.horizon = m_classes.size();
  if (!cls.baseName.empty()) {
    cls.base = ByFullName(cls.baseName);
    if (!cls.base) throw LuaException(fmt::format("base type {} of {} is not registered", cls.baseName, cls.fullName));
    if (cls.base->kind == ClassKind::Enum)
      throw LuaException(fmt::format("{} derives from an enumeration", cls.fullName));
    FinalizeClass(L, *cls.base);
    cls.depth = cls.base->depth + 1;
  }
}

const std::deque<ClassInfo>& Registry::Classes() {
  for (ClassInfo& cls : m_classes) {
    if (cls.kind == ClassKind::Enum) BoxEnumValues(m_mainL, cls);
    if (cls.addMembers) AddPendingMembers(m_mainL, cls);
  }
  return m_classes;
}

// The pending members are run once: a failure is kept as the class's and
// not retried, since what the binder added before failing stays.
void Registry::AddPendingMembers(lua_State* L, ClassInfo& cls) {
  if (!cls.addMembers) return;
  const auto add = std::move(cls.addMembers);
  cls.addMembers = nullptr;
  const std::string current = std::exchange(m_current, cls.fullName);
  const int top = lua_gettop(L);
  try {
    add(*this, L, cls);
  } catch (const std::exception& e) {
    cls.buildError = fmt::format("building {} failed: {}", cls.fullName, e.what());
    m_current = current;
    lua_settop(L, top);
    throw LuaException(cls.buildError);
  } catch (...) {
    // A Lua error unwinding through the binder: the state resets its stack.
    cls.buildError = fmt::format("building {} failed", cls.fullName);
    m_current = current;
    throw;
  }
  m_current = current;
  lua_settop(L, top);
}

void Registry::Build(lua_State* L, ClassInfo& cls) {
  // An enumeration has no base to link: it builds finalized or not.
  if (cls.built || (!cls.finalized && cls.kind != ClassKind::Enum)) return;
  if (!cls.buildError.empty()) throw LuaException(cls.buildError);
  if (cls.building) throw LuaException(fmt::format("{} is used while it is being built", cls.fullName));
  if (!lua_checkstack(L, 16)) throw LuaException(fmt::format("no stack left to build {}", cls.fullName));
  struct Building {
    ClassInfo& c;
    explicit Building(ClassInfo& cls) : c(cls) { c.building = true; }
    ~Building() { c.building = false; }
  } building(cls);
  const int top = lua_gettop(L);
  if (cls.base) {
    try {
      Build(L, *cls.base);
    } catch (const LuaException& e) {
      if (cls.buildError.empty()) cls.buildError = fmt::format("building {} failed: {}", cls.fullName, e.what());
      throw;
    } catch (...) {
      if (cls.buildError.empty()) cls.buildError = fmt::format("building {} failed with its base", cls.fullName);
      throw;
    }
  }
  if (cls.kind == ClassKind::Enum) {
    BoxEnumValues(L, cls);
    AddPendingMembers(L, cls);
    SetEnumAccessors(L, cls);
  } else {
    AddPendingMembers(L, cls);
    EnsureTables(L, cls);
    Flatten(L, cls);
    SetAccessors(L, cls);
  }
  lua_settop(L, top);
  cls.built = true;
}

// The real access metamethods in place of the stand-ins: class-table reads
// go to the member table (a table, so the VM follows it without a call).
void Registry::SetAccessors(lua_State* L, ClassInfo& cls) {
  const int top = lua_gettop(L);
  PushRef(L, cls.classRef);
  if (lua_getmetatable(L, -1)) {
    PushRef(L, cls.membersRef);
    lua_setfield(L, -2, "__index");
    PushRef(L, cls.staticSetRef);
    PushRef(L, cls.staticGetRef);
    PushRef(L, cls.membersRef);
    lua_pushlightuserdata(L, &cls);
    lua_pushcclosure(L, &EntryPoint<&ClassNewIndex>, 4);
    lua_setfield(L, -2, "__newindex");
  }
  lua_settop(L, top);
  // No instance yet: the metatable is made with the first, built already.
  if (cls.metaRef != LUA_NOREF) {
    PushRef(L, cls.metaRef);
    SetInstanceAccessors(L, cls);
    lua_settop(L, top);
  }
}

// The built class's access metamethods into the instances' metatable on top.
void Registry::SetInstanceAccessors(lua_State* L, ClassInfo& cls) {
  PushRef(L, cls.gettersRef);
  PushRef(L, cls.membersRef);
  lua_pushlightuserdata(L, &cls);
  lua_pushcclosure(L, &EntryPoint<&InstanceIndex>, 3);
  lua_setfield(L, -2, "__index");
  PushRef(L, cls.settersRef);
  lua_pushlightuserdata(L, &cls);
  lua_pushcclosure(L, &EntryPoint<&InstanceNewIndex>, 2);
  lua_setfield(L, -2, "__newindex");
}

// Pushes the instances' metatable, made on the first call: the stand-ins
// while the class is not built, else its own access metamethods.
void Registry::PushInstanceMeta(lua_State* L, ClassInfo& cls) {
  if (cls.metaRef != LUA_NOREF) {
    PushRef(L, cls.metaRef);
    return;
  }
  lua_createtable(L, 0, 6);
  if (cls.built) {
    SetInstanceAccessors(L, cls);
  } else {
    PushRef(L, m_lazyInstanceIndexRef);
    lua_setfield(L, -2, "__index");
    PushRef(L, m_lazyInstanceNewIndexRef);
    lua_setfield(L, -2, "__newindex");
  }
  PushRef(L, m_instanceToStringRef);
  lua_setfield(L, -2, "__tostring");
  PushRef(L, m_instanceEqRef);
  lua_setfield(L, -2, "__eq");
  PushRef(L, m_boxGcRef);
  lua_setfield(L, -2, "__gc");
  lua_pushlstring(L, cls.fullName.data(), cls.fullName.size());
  lua_setfield(L, -2, "__name");
  lua_pushvalue(L, -1);
  cls.metaRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

// Getters and setters, instance and static, each a table; all four at once.
void Registry::EnsureTables(lua_State* L, ClassInfo& cls) {
  if (cls.gettersRef != LUA_NOREF) return;
  cls.gettersRef = NewTable(L);
  cls.settersRef = NewTable(L);
  cls.staticGetRef = NewTable(L);
  cls.staticSetRef = NewTable(L);
}

// Own members first; what the base has and the class lacks is copied. Methods
// of one name merge into one overload set, the class's own overloads first.
void Registry::Flatten(lua_State* L, ClassInfo& cls) {
  const int top = lua_gettop(L);
  cls.methods.clear();
  // Unchanged from the base: its function is shared. Views of the base's keys.
  std::unordered_set<std::string_view> inherited;
  for (const auto& [name, set] : cls.ownMethods) cls.methods[name] = set;
  if (ClassInfo* base = cls.base) {
    const std::pair<int, int> tables[] = {{cls.gettersRef, base->gettersRef},
                                          {cls.settersRef, base->settersRef},
                                          {cls.staticGetRef, base->staticGetRef},
                                          {cls.staticSetRef, base->staticSetRef}};
    for (const auto& [own, fromBase] : tables) {
      if (fromBase == LUA_NOREF) continue;
      PushRef(L, own);
      PushRef(L, fromBase);
      lua_pushnil(L);
      while (lua_next(L, -2) != 0) {
        lua_pushvalue(L, -2);
        lua_rawget(L, -5);
        const bool has = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!has) {
          lua_pushvalue(L, -2);
          lua_pushvalue(L, -2);
          lua_rawset(L, -6);
        }
        lua_pop(L, 1);
      }
      lua_pop(L, 2);
    }
    if (!cls.indexGet) {
      cls.indexGet = base->indexGet;
      cls.indexSet = base->indexSet;
      cls.indexByString = base->indexByString;
    }
    for (const auto& [name, baseSet] : base->methods) {
      if (name == "New") continue;  // constructors are the class's own
      auto own = cls.methods.find(name);
      if (own == cls.methods.end()) {
        cls.methods[name] = baseSet;
        inherited.insert(name);
        continue;
      }
      MethodSet* merged = NewMethodSet(name);
      merged->overloads = own->second->overloads;
      for (const Overload* ov : baseSet->overloads) {
        bool dup = false;
        for (const Overload* have : merged->overloads) dup = dup || have == ov;
        if (!dup) merged->overloads.push_back(ov);
      }
      own->second = merged;
    }
  }
  // Static getters (own and inherited) answer through the member table's
  // metatable; most classes have none and need none.
  PushRef(L, cls.staticGetRef);
  lua_pushnil(L);
  const bool hasStaticGetters = lua_next(L, -2) != 0;
  lua_settop(L, top);
  if (hasStaticGetters) {
    PushRef(L, cls.membersRef);
    lua_createtable(L, 0, 1);
    PushStaticIndex(L, cls.staticGetRef);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
  }
  lua_settop(L, top);
  PushRef(L, cls.membersRef);
  for (const auto& [name, set] : cls.methods) {
    lua_pushlstring(L, name.data(), name.size());
    if (inherited.count(name) != 0) {
      PushRef(L, cls.base->membersRef);
      lua_pushlstring(L, name.data(), name.size());
      lua_rawget(L, -2);
      lua_remove(L, -2);
    } else {
      PushMethodFunction(L, *set);
    }
    lua_rawset(L, -3);
  }
  lua_settop(L, top);
}

// ---- delegates

void Registry::AddDelegate(lua_State* L, std::string_view name, const DelegateType* type, Origin origin) {
  if (m_modules.empty()) BeginModule(L, "");
  std::string fullName = ModulePath().empty() ? std::string(name) : ModulePath() + "." + std::string(name);
  m_current = fullName;
  const int top = lua_gettop(L);
  PushRef(L, m_modules.back().ref);
  lua_pushlstring(L, name.data(), name.size());
  detail::PushDelegateConstructor(L, type, fullName);
  lua_rawset(L, -3);
  lua_settop(L, top);
  m_records.push_back({DumpRecord::Kind::Delegate, std::move(fullName), origin, nullptr, type});
}

// ---- preloads

void Registry::BeginPreload(lua_State* L) {
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "preload");
  if (!lua_istable(L, -1)) {
    lua_settop(L, -3);
    throw LuaException("package.preload is missing");
  }
  m_preloadTableRef = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pop(L, 1);
}

void Registry::AddPreload(lua_State* L, std::string_view fullPath, PreloadOpen open) {
  if (m_preloadTableRef == LUA_NOREF) throw LuaException("AddPreload outside a preload block");
  Preload& p = m_preloads.emplace_back();
  p.path = std::string(fullPath);
  p.open = std::move(open);
  PushRef(L, m_preloadTableRef);
  lua_pushlstring(L, fullPath.data(), fullPath.size());
  lua_pushlightuserdata(L, &p);
  lua_pushcclosure(L, &EntryPoint<&Registry::PreloadLoader>, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  m_preloadPaths.push_back(p.path);
  m_records.push_back({DumpRecord::Kind::Preload, p.path, Origin::Engine});
}

void Registry::EndPreload(lua_State* L) {
  luaL_unref(L, LUA_REGISTRYINDEX, m_preloadTableRef);
  m_preloadTableRef = LUA_NOREF;
}

// require(path): registers the type under its module and returns its table.
int Registry::PreloadLoader(lua_State* L) {
  auto* p = static_cast<Preload*>(lua_touserdata(L, lua_upvalueindex(1)));
  return detail::Protect(L, [L, p] {
    Registry& r = Registry::Of(L);
    // Nothing else is open while scripts run; a failed open leaves none open.
    const size_t depth = r.m_modules.size();
    try {
      p->open(L, r);
    } catch (...) {
      while (r.m_modules.size() > depth) r.EndModule(L);
      throw;
    }
    ClassInfo* cls = r.ByFullName(p->path);
    if (!cls) throw LuaException(fmt::format("preload {} registered no type", p->path));
    PushRef(L, cls->classRef);
    return 1;
  });
}

// ---- lookups

ClassInfo* Registry::ByFullName(std::string_view fullName) const {
  auto it = m_byFullName.find(fullName);
  return it == m_byFullName.end() ? nullptr : it->second;
}

ClassInfo* Registry::ByNativeType(std::type_index type) const {
  auto it = m_byNative.find(type);
  return it == m_byNative.end() ? nullptr : it->second;
}

ClassInfo* Registry::ClassOfObject(engine::Object* object) {
  const std::type_index type = typeid(*object);
  auto it = m_byDynamicType.find(type);
  if (it != m_byDynamicType.end()) return it->second;
  // A class bound to exactly this type wins over any base, however deep the
  // tree places them.
  if (auto exact = m_byNative.find(type); exact != m_byNative.end() && exact->second->kind == ClassKind::Object) {
    m_byDynamicType[type] = exact->second;
    return exact->second;
  }
  ClassInfo* best = nullptr;
  for (ClassInfo* cls : m_objectClasses) {
    if (cls->isInstance && cls->isInstance(object) && (!best || cls->depth > best->depth)) best = cls;
  }
  m_byDynamicType[type] = best;
  return best;
}

ClassInfo* Registry::ClassOfToken(lua_State* L, int index) const {
  if (lua_istable(L, index)) {
    auto it = m_byTable.find(lua_topointer(L, index));
    return it == m_byTable.end() ? nullptr : it->second;
  }
  if (lua_type(L, index) == LUA_TSTRING) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    const std::string_view name(text, length);
    if (ClassInfo* cls = ByFullName(name)) return cls;
    auto it = m_byShortName.find(name);
    return it == m_byShortName.end() ? nullptr : it->second;
  }
  return nullptr;
}

// ---- boxes

void Registry::PushObject(lua_State* L, engine::Object* object) {
  if (!object || !engine::ObjectTable::IsAlive(object->Id())) {
    lua_pushnil(L);
    return;
  }
  PushRef(L, m_objectCacheRef);
  lua_pushlightuserdata(L, object);
  lua_rawget(L, -2);
  if (auto* box = ToBoxOf<ObjectBox>(L, -1, BoxKind::Object)) {
    if (box->ptr == object && box->id == object->Id()) {
      lua_remove(L, -2);
      return;
    }
  }
  lua_pop(L, 1);
  ClassInfo* cls = ClassOfObject(object);
  auto* box = static_cast<ObjectBox*>(lua_newuserdata(L, sizeof(ObjectBox)));
  new (box) ObjectBox();
  box->kind = BoxKind::Object;
  box->cls = cls;
  box->ptr = object;
  box->id = object->Id();
  if (cls) {
    PushInstanceMeta(L, *cls);
  } else {
    PushRef(L, m_objectMetaRef);
  }
  lua_setmetatable(L, -2);
  lua_pushlightuserdata(L, object);
  lua_pushvalue(L, -2);
  lua_rawset(L, -4);
  lua_remove(L, -2);
}

void Registry::PushShared(lua_State* L, ClassInfo* cls, std::shared_ptr<void> keep, void* ptr,
                          const engine::Object* owner) {
  if (!ptr) {
    lua_pushnil(L);
    return;
  }
  auto* box = static_cast<SharedBox*>(lua_newuserdata(L, sizeof(SharedBox)));
  new (box) SharedBox();
  box->kind = BoxKind::Shared;
  box->cls = cls;
  box->keep = std::move(keep);
  box->ptr = ptr;
  if (owner) {
    box->hasOwner = true;
    box->owner = owner->Id();
  }
  if (cls) {
    PushInstanceMeta(L, *cls);
  } else {
    PushRef(L, m_sharedMetaRef);
  }
  lua_setmetatable(L, -2);
}

void Registry::PushEnum(lua_State* L, ClassInfo& cls, int64_t value) {
  // Its boxes first: the value pushed is the one scripts read by name.
  if (!cls.built) [[unlikely]] Build(L, cls);
  PushRef(L, cls.enumByValueRef);
  lua_pushnumber(L, static_cast<double>(value));
  lua_rawget(L, -2);
  if (!lua_isnil(L, -1)) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 2);
  auto* box = static_cast<EnumBox*>(lua_newuserdata(L, sizeof(EnumBox)));
  new (box) EnumBox();
  box->kind = BoxKind::Enum;
  box->cls = &cls;
  box->value = value;
  PushRef(L, cls.metaRef);
  lua_setmetatable(L, -2);
}

void Registry::PushOpaque(lua_State* L, std::any value) {
  auto* box = static_cast<OpaqueBox*>(lua_newuserdata(L, sizeof(OpaqueBox)));
  new (box) OpaqueBox();
  box->kind = BoxKind::Opaque;
  box->value = std::move(value);
  PushRef(L, m_opaqueMetaRef);
  lua_setmetatable(L, -2);
}

void Registry::AddAnyPusher(std::type_index type, AnyPusher pusher) { m_anyPushers[type] = pusher; }

bool Registry::PushAny(lua_State* L, const std::any& value) {
  auto it = m_anyPushers.find(std::type_index(value.type()));
  if (it == m_anyPushers.end()) return false;
  it->second(L, value);
  return true;
}

}  // namespace cobalt::lua
