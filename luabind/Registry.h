// The exported type registry of one Lua state: the module tree, the class
// tables of exported native types, enumerations, delegate constructors and
// preloads, and the userdata through which native values reach the scripts.
//
// Index: kinds and records; TypeSlot; userdata boxes; ClassInfo; Registry.
//
// Userdata kinds (every box starts with BoxHeader):
//   ObjectBox   an engine object as a handle (pointer, id + generation). A
//               destroyed object keeps its box but reads as destroyed: member
//               access raises "... has been destroyed", native parameters get
//               null, tostring gives "null". `obj == nil` stays false in Lua
//               (userdata never equals nil), so scripts test
//                   if IsNull(obj) then ... end
//               which is true for nil and for a destroyed object. One box per
//               live object, so handles compare and key tables by identity.
//   SharedBox   a native value of a reference class (shared ownership, or
//               borrowed from an owner object that must still be alive), or a
//               copy of a value class.
//   EnumBox     a boxed enumeration value; also accepted where an integer is.
//   DelegateBox a delegate made by a delegate constructor (Delegate.h).
//   ArrayBox    a shared native array (Array.h), indexed from 0.
//   OpaqueBox   a native value of a type that is not exported; it can only be
//               handed back to native code.
//
// Class tables: what scripts see as a class is an empty table whose metatable
// reads from the class's member table: its methods (own, inherited and the
// extension helpers attached to it), "New" where constructible, enumeration
// values, and nested types and delegates under their names; then static
// getters. A write goes through a static setter; one that would replace
// what the class exports (or set a getter-only static) raises an error, and
// any other name is the script's own and lands in the class table itself.
// Instances look members up in flattened getter/setter tables and the member
// table.
//
// Classes are built when first touched: until then the class table's and the
// instances' metatables hold stand-ins that build the class (its base first,
// then members left for later by the binder, then the flattening) and redo
// the access, so a class no script reaches costs only its tables. A build
// that fails leaves the class raising that failure on every access. The
// instances' metatable is made with the first instance pushed.
//
// Enumerations too: their values are known at once (enumValues), but their
// boxes, the values' metatable and IntToEnum are made when a script first
// touches the class table or native code first pushes one of its values, so
// a value pushed before any touch is the very box scripts then read.
#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "luabind/Error.h"
#include "luabind/LuaApi.h"

namespace cobalt::lua {

class Registry;
struct ClassInfo;
struct DelegateType;
struct DelegateObject;

enum class ClassKind : uint8_t {
  Placeholder,  // listed, but no native type bound yet
  Static,       // static members only
  Object,       // engine objects (handles)
  Reference,    // native objects shared with or borrowed by Lua
  Value,        // copied on every crossing
  Enum,
};

// Who a type belongs to: the program, the engine, or a package.
enum class Origin : uint8_t { Own, Engine, Package };

enum class MemberKind : uint8_t {
  Method,
  StaticMethod,
  Property,
  StaticProperty,
  Field,
  StaticField,
  Event,
  Indexer,
  Constructor,
  EnumValue,
  Extension,
};

const char* MemberKindName(MemberKind kind);
const char* ClassKindName(ClassKind kind);

struct MemberRecord {
  std::string name;
  MemberKind kind;
  bool canRead = false;
  bool canWrite = false;
};

// A process-wide number per C++ type, for constant-time class lookups.
int NextTypeSlot();
template <typename T>
int TypeSlot() {
  static const int slot = NextTypeSlot();
  return slot;
}

// ---------------------------------------------------------------- boxes

enum class BoxKind : uint8_t { Object = 1, Shared, Enum, Delegate, Array, Opaque, Event };

inline constexpr uint32_t kBoxMagic = 0xC0BA17B0u;

struct BoxHeader {
  uint32_t magic = kBoxMagic;
  BoxKind kind;
  ClassInfo* cls = nullptr;
};

struct ObjectBox : BoxHeader {
  engine::Object* ptr = nullptr;
  engine::ObjectId id;
  bool IsAlive() const { return engine::ObjectTable::IsAlive(id); }
};

struct SharedBox : BoxHeader {
  std::shared_ptr<void> keep;  // empty for borrowed values
  void* ptr = nullptr;         // the value, as its class's native type
  bool hasOwner = false;       // borrowed from an engine object
  engine::ObjectId owner;
  bool IsAlive() const { return !hasOwner || engine::ObjectTable::IsAlive(owner); }
};

struct EnumBox : BoxHeader {
  int64_t value = 0;
};

struct OpaqueBox : BoxHeader {
  std::any value;
};

struct DelegateBox : BoxHeader {
  std::shared_ptr<const DelegateObject> d;
};

// Element access of a shared native array, by element type (Convert.h).
struct ArrayOps {
  const char* elementName;
  size_t (*length)(const void* array);
  void (*push)(lua_State* L, const void* array, size_t i);
  void (*set)(lua_State* L, void* array, size_t i, int valueIndex);
  const std::type_info& arrayType;
};

struct ArrayBox : BoxHeader {
  std::shared_ptr<void> array;
  const ArrayOps* ops = nullptr;
};

// Add, remove and clear of a native event member (ClassBuilder.h).
struct EventOps {
  void (*add)(lua_State* L, void* target, int valueIndex);
  void (*remove)(lua_State* L, void* target, int valueIndex);
  void (*clear)(void* target);
  int (*count)(const void* target);
};

struct EventBox : BoxHeader {
  void* target = nullptr;
  std::shared_ptr<void> keep;
  bool hasOwner = false;
  engine::ObjectId owner;
  const EventOps* ops = nullptr;
  std::string name;
  bool IsAlive() const { return !hasOwner || engine::ObjectTable::IsAlive(owner); }
};

// Our box at index, or null for any other value (foreign userdata included).
BoxHeader* ToBox(lua_State* L, int index);
template <typename B>
B* ToBoxOf(lua_State* L, int index, BoxKind kind) {
  BoxHeader* h = ToBox(L, index);
  return h && h->kind == kind ? static_cast<B*>(h) : nullptr;
}

// ---------------------------------------------------------------- members

// Reads the arguments (self at 1 for instance members) and pushes results.
using Invoker = int (*)(lua_State* L, const void* data);
// Whether the Lua value at index fits one parameter type.
using AcceptFn = bool (*)(lua_State* L, int index);

struct Overload {
  Invoker invoke = nullptr;
  const void* data = nullptr;  // default arguments, when the member has any
  int minArgs = 0;             // Lua arguments, self included
  int maxArgs = 0;
  // One check per Lua argument position from 1 (self included), for the
  // choice between overloads; none accepts anything.
  const AcceptFn* accepts = nullptr;
  // The same positions checked the way the values will be read: a vector
  // table has every field of its type (a 2-vector table is no 3-vector).
  // Null: as `accepts`.
  const AcceptFn* exact = nullptr;
  int acceptCount = 0;
  // The whole call as one function of its own (inside the entry bracket),
  // for an overload that needs no data: what Lua is given when the name has
  // no other overload, saving the upvalue and the indirect call. May be null.
  lua_CFunction direct = nullptr;

  bool Accepts(lua_State* L, int nargs) const { return Check(accepts, L, nargs); }
  bool AcceptsExactly(lua_State* L, int nargs) const { return Check(exact ? exact : accepts, L, nargs); }

 private:
  bool Check(const AcceptFn* checks, lua_State* L, int nargs) const {
    const int n = nargs < acceptCount ? nargs : acceptCount;
    for (int i = 0; i < n; ++i) {
      if (!checks[i](L, i + 1)) return false;
    }
    return true;
  }
};

struct MethodSet {
  std::string name;
  std::vector<const Overload*> overloads;
};

// Native types as keys, hashed from their names a word at a time: cheaper
// than std::hash over long mangled names, and equal types have equal names.
struct TypeHash {
  size_t operator()(std::type_index type) const noexcept;
};

// ---------------------------------------------------------------- classes

struct ClassInfo {
  std::string name;      // the Lua name in its module
  std::string fullName;  // module path and name ("engine.Transform")
  std::string baseName;  // full name of the base type, empty for none
  Origin origin = Origin::Own;
  ClassKind kind = ClassKind::Placeholder;
  ClassInfo* base = nullptr;
  Registry* registry = nullptr;
  int depth = 0;
  bool finalized = false;
  bool built = false;     // members complete and flattened (Registry::Build)
  bool building = false;  // its build is running
  std::string buildError;  // why its build failed; it raises this from then on
  // Position in Registry::Classes(), and how many classes were registered when
  // it was finalized: what its extension helpers may see as their own class.
  size_t index = 0;
  size_t horizon = SIZE_MAX;
  // Members a binder left for the first touch (run by Build, then dropped).
  std::function<void(Registry& r, lua_State* L, ClassInfo& cls)> addMembers;

  // The native type, when one is bound.
  int slot = -1;
  std::type_index nativeType = typeid(void);
  // Object kinds: whether an object is of the native type.
  bool (*isInstance)(engine::Object*) = nullptr;
  // Reference and value kinds: a pointer to the native type as the base's.
  void* (*toBase)(void*) = nullptr;
  // typeid of a pointer to the native type (derivation tests for extensions).
  const std::type_info* pointerType = nullptr;
  // The value at a box as a dynamic value of the native type (T* for objects
  // and references, T for values and enumerations).
  std::any (*toAny)(const BoxHeader*) = nullptr;

  // Lua registry references.
  int classRef = LUA_NOREF;        // the class table, as scripts see it
  int membersRef = LUA_NOREF;      // what the class exports, behind it
  int metaRef = LUA_NOREF;         // metatable of instances (or of enumeration values), made on first need
  int gettersRef = LUA_NOREF;      // instance getters (flattened)
  int settersRef = LUA_NOREF;      // instance setters (flattened)
  int staticGetRef = LUA_NOREF;    // static getters (flattened)
  int staticSetRef = LUA_NOREF;    // static setters (flattened)
  int enumByValueRef = LUA_NOREF;  // enumerations: value -> canonical box

  lua_CFunction indexGet = nullptr;  // obj[key] for keys that are no member
  lua_CFunction indexSet = nullptr;
  bool indexByString = false;  // the indexer takes string keys too

  std::vector<MemberRecord> members;  // own members in registration order
  std::map<std::string, MethodSet*, std::less<>> ownMethods;
  std::map<std::string, MethodSet*, std::less<>> methods;  // flattened
  std::vector<std::pair<std::string, int64_t>> enumValues;
  size_t enumBoxed = 0;  // how many of enumValues have their boxes yet

  bool IsA(const ClassInfo* other) const {
    for (const ClassInfo* c = this; c; c = c->base) {
      if (c == other) return true;
    }
    return false;
  }
  bool HasNative() const { return slot >= 0; }
  const MemberRecord* FindMember(std::string_view member) const;
};

// What Bind registered, in order, for the tree dump.
struct DumpRecord {
  enum class Kind : uint8_t { Module, EndModule, Class, Delegate, Preload } kind;
  std::string fullName;
  Origin origin = Origin::Own;
  ClassInfo* cls = nullptr;
  const DelegateType* delegate = nullptr;
};

// ---------------------------------------------------------------- registry

class Registry {
 public:
  // The registry of L's state, made (empty) on first use. It lives in the
  // state and goes with it.
  static Registry& Of(lua_State* L);
  static Registry* Find(lua_State* L);

  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;
  ~Registry();

  // Room for about this many more registrations (classes, modules,
  // delegates), so that making them neither rehashes nor regrows a lookup.
  void Reserve(size_t entries);

  // ---- module scopes: a module is a table under its name in the enclosing
  // one; "" is the root (the global table). An existing table is reused (a
  // class table doubles as the module of its nested types).
  void BeginModule(lua_State* L, std::string_view name);
  void EndModule(lua_State* L);
  // Opens every module of a dotted path from the root; returns how many to end.
  int OpenModulePath(lua_State* L, std::string_view path);
  const std::string& ModulePath() const;
  bool InModule() const { return !m_modules.empty(); }

  // ---- classes and enumerations in the current module. BeginClass puts the
  // class table in place (a name held by a value other than a table fails),
  // EndClass lists it.
  ClassInfo& BeginClass(lua_State* L, std::string_view name, std::string_view baseFullName, Origin origin,
                        ClassKind kind);
  void EndClass(lua_State* L, ClassInfo& cls);
  void AddEnumValue(lua_State* L, ClassInfo& cls, std::string_view name, int64_t value);

  // Binds the class to native type T (its slot and type); done by builders.
  void BindNative(ClassInfo& cls, int slot, std::type_index type);

  // Members. Getters and setters are plain C functions called with the
  // instance (or the class table) at 1 and, for setters, the value at 3.
  void AddGetter(lua_State* L, ClassInfo& cls, std::string_view name, lua_CFunction getter, bool isStatic);
  void AddSetter(lua_State* L, ClassInfo& cls, std::string_view name, lua_CFunction setter, bool isStatic);
  void AddMemberRecord(ClassInfo& cls, std::string_view name, MemberKind kind, bool canRead, bool canWrite);
  // Adds one overload of a method (or of "New"); overloads of a name are
  // tried in the order added.
  void AddOverload(ClassInfo& cls, std::string_view name, const Overload& overload, MemberKind kind);
  // A value kept while the registry lives (default arguments of overloads).
  const void* Keep(std::shared_ptr<const void> value);

  // Links the bases of every class not finalized yet; each is built on its
  // first touch. Classes registered later (preloads) are finalized when they
  // are registered.
  void Finalize(lua_State* L);
  // Builds a finalized class now (nothing for one built already): its base,
  // its pending members, the flattening. Throws LuaException when that fails
  // (again on every later call) or when the class is being built already.
  // Leaves L's stack as it was.
  void Build(lua_State* L, ClassInfo& cls);

  // ---- delegate constructors in the current module.
  void AddDelegate(lua_State* L, std::string_view name, const DelegateType* type, Origin origin);

  // ---- preloads: package.preload[path] registers the type on first require.
  using PreloadOpen = std::function<void(lua_State* L, Registry& registry)>;
  void BeginPreload(lua_State* L);
  void AddPreload(lua_State* L, std::string_view fullPath, PreloadOpen open);
  void EndPreload(lua_State* L);

  // ---- lookups
  ClassInfo* BySlot(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < m_bySlot.size() ? m_bySlot[slot] : nullptr;
  }
  template <typename T>
  ClassInfo* Find() const {
    return BySlot(TypeSlot<T>());
  }
  ClassInfo* ByFullName(std::string_view fullName) const;
  ClassInfo* ByNativeType(std::type_index type) const;
  // The most derived exported class of an object's dynamic type, or null.
  ClassInfo* ClassOfObject(engine::Object* object);
  // The class named by a class table or a type name at index, or null.
  ClassInfo* ClassOfToken(lua_State* L, int index) const;
  // Every class, with the members its binder left for later added first, so
  // that member records are complete (the flattening still waits for a touch).
  const std::deque<ClassInfo>& Classes();
  const std::vector<DumpRecord>& Records() const { return m_records; }
  const std::vector<std::string>& PreloadPaths() const { return m_preloadPaths; }

  // ---- pushing and reading boxes
  // An engine object as its handle; nil for null or destroyed objects.
  void PushObject(lua_State* L, engine::Object* object);
  // A native value of class cls: shared (keep set), or borrowed from owner.
  void PushShared(lua_State* L, ClassInfo* cls, std::shared_ptr<void> keep, void* ptr,
                  const engine::Object* owner = nullptr);
  void PushEnum(lua_State* L, ClassInfo& cls, int64_t value);
  void PushOpaque(lua_State* L, std::any value);
  // Dynamic values of exported native types (T*, shared_ptr<T>, values,
  // enumerations) push as their boxes; builders register one pusher per type.
  using AnyPusher = void (*)(lua_State* L, const std::any& value);
  void AddAnyPusher(std::type_index type, AnyPusher pusher);
  // False when no pusher knows the value's type.
  bool PushAny(lua_State* L, const std::any& value);
  // Metatables of the built-in box kinds.
  void PushDelegateMeta(lua_State* L) const { lua_rawgeti(L, LUA_REGISTRYINDEX, m_delegateMetaRef); }
  void PushArrayMeta(lua_State* L) const { lua_rawgeti(L, LUA_REGISTRYINDEX, m_arrayMetaRef); }
  void PushEventMeta(lua_State* L) const { lua_rawgeti(L, LUA_REGISTRYINDEX, m_eventMetaRef); }

  // ---- the registration being made, for failure reports.
  const std::string& Current() const { return m_current; }
  void SetCurrent(std::string_view name) { m_current.assign(name.data(), name.size()); }

 private:
  explicit Registry(lua_State* L);
  static int Gc(lua_State* L);

  void FinalizeClass(lua_State* L, ClassInfo& cls);
  void PushInstanceMeta(lua_State* L, ClassInfo& cls);
  void SetInstanceAccessors(lua_State* L, ClassInfo& cls);
  void BoxEnumValues(lua_State* L, ClassInfo& cls);
  void SetEnumAccessors(lua_State* L, ClassInfo& cls);
  void AddPendingMembers(lua_State* L, ClassInfo& cls);
  void SetAccessors(lua_State* L, ClassInfo& cls);
  void EnsureTables(lua_State* L, ClassInfo& cls);
  void Flatten(lua_State* L, ClassInfo& cls);
  void PushMethodFunction(lua_State* L, const MethodSet& set);
  void RawSetClassField(lua_State* L, ClassInfo& cls, std::string_view name);
  MethodSet* NewMethodSet(std::string_view name);

  struct Module {
    int ref;  // the module table
    std::string path;
  };
  struct Preload {
    std::string path;
    PreloadOpen open;
  };
  static int PreloadLoader(lua_State* L);

  std::vector<Module> m_modules;
  std::deque<ClassInfo> m_classes;
  std::vector<ClassInfo*> m_bySlot;
  // Names are views of the classes' own (m_classes never moves them).
  std::unordered_map<std::string_view, ClassInfo*> m_byFullName;
  std::unordered_map<std::type_index, ClassInfo*, TypeHash> m_byNative;
  std::unordered_map<std::type_index, ClassInfo*, TypeHash> m_byDynamicType;
  std::unordered_map<const void*, ClassInfo*> m_byTable;      // class table -> class
  std::unordered_map<std::string_view, ClassInfo*> m_byShortName;  // first registered wins
  std::unordered_map<std::type_index, AnyPusher, TypeHash> m_anyPushers;
  std::vector<ClassInfo*> m_objectClasses;  // object kinds with a native type
  std::deque<Overload> m_overloads;
  std::deque<MethodSet> m_methodSets;
  std::vector<std::shared_ptr<const void>> m_kept;
  std::deque<Preload> m_preloads;
  std::vector<std::string> m_preloadPaths;
  std::vector<DumpRecord> m_records;
  std::string m_current;
  int m_preloadTableRef = LUA_NOREF;
  lua_State* m_mainL = nullptr;  // the thread the registry was made on, kept alive
  int m_mainRef = LUA_NOREF;
  int m_indexKeyRef = LUA_NOREF;  // "__index" and "__newindex", interned once
  int m_newIndexKeyRef = LUA_NOREF;
  int m_lazyClassIndexRef = LUA_NOREF;  // the stand-ins of classes not built yet
  int m_lazyClassNewIndexRef = LUA_NOREF;
  int m_lazyInstanceIndexRef = LUA_NOREF;
  int m_lazyInstanceNewIndexRef = LUA_NOREF;
  int m_instanceToStringRef = LUA_NOREF;
  int m_instanceEqRef = LUA_NOREF;
  int m_boxGcRef = LUA_NOREF;

  int m_objectCacheRef = LUA_NOREF;  // weak: lightuserdata(object) -> box
  int m_objectMetaRef = LUA_NOREF;   // objects without an exported class
  int m_sharedMetaRef = LUA_NOREF;   // shared values without a class
  int m_opaqueMetaRef = LUA_NOREF;
  int m_delegateMetaRef = LUA_NOREF;
  int m_arrayMetaRef = LUA_NOREF;
  int m_eventMetaRef = LUA_NOREF;
};

// Metamethods shared by the box kinds (Registry.cpp, Delegate.cpp, Convert.h).
namespace detail {
int BoxGc(lua_State* L);
// Each pushes a new metatable for its box kind.
void MakeDelegateMeta(lua_State* L);
void MakeArrayMeta(lua_State* L);
void MakeEventMeta(lua_State* L);
// Pushes the Lua constructor of a delegate type: (f) or (f, self).
void PushDelegateConstructor(lua_State* L, const DelegateType* type, const std::string& fullName);
// Raises the error of a member that is not there ("X has no member y").
[[noreturn]] void ThrowNoMember(const ClassInfo* cls, lua_State* L, int keyIndex, bool write);
// Raises the error of a write to a getter without a setter ("X.y is read-only").
[[noreturn]] void ThrowReadOnly(const ClassInfo* cls, lua_State* L, int keyIndex);
// The full name of the class of the instance or class table at index, for
// messages; "native value" when there is none.
std::string ClassNameAt(lua_State* L, int index);
}  // namespace detail

}  // namespace cobalt::lua
