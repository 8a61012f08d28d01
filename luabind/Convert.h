// How the exported API moves native values across: Convert<T> pushes a T,
// reads one (ArgumentError when the Lua value does not fit) and tells whether
// a Lua value fits (for overload choice). It extends Marshal (Stack.h):
//   engine objects (T*, Ref<T>)    handle boxes (Registry.h); a destroyed
//                                  object reads as null
//   exported enumerations          boxes; numbers are read too, and boxes are
//                                  read where integers are expected
//   exported classes               shared_ptr<T>: shared; T* / T&: borrowed;
//                                  values: copied (value classes) or shared
//   std::function<Sig>             delegates (Delegate.h); Lua functions are read
//   ArrayRef<E>                    shared arrays (Array.h)
//   std::vector / std::array / maps  tables, element by element
//   std::any                       the box of an exported type, else Marshal's
//   Color, Quaternion, Vector2Int/3Int  tables by value, like the vectors (a
//                                  colour field that is missing reads as 0)
//   RaycastHit, RaycastHit2D       tables by value, the collider as its handle
//   anything else                  an opaque box that only native code reads
#pragma once

#include <fmt/format.h>

#include <any>
#include <array>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Ray.h"
#include "engine/Vector.h"
#include "luabind/Array.h"
#include "luabind/Delegate.h"
#include "luabind/Error.h"
#include "luabind/LuaTable.h"
#include "luabind/Registry.h"
#include "luabind/Stack.h"

namespace cobalt::lua {

// ---------------------------------------------------------------- value tables

template <>
struct Marshal<engine::Color> {
  static void Push(lua_State* L, const engine::Color& c) {
    lua_createtable(L, 0, 4);
    detail::SetField(L, "r", c.r);
    detail::SetField(L, "g", c.g);
    detail::SetField(L, "b", c.b);
    detail::SetField(L, "a", c.a);
  }
  static engine::Color Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) detail::ThrowExpected(L, index, "Color");
    index = detail::AbsIndex(L, index);
    return {detail::GetFloatField(L, index, "r"), detail::GetFloatField(L, index, "g"),
            detail::GetFloatField(L, index, "b"), detail::GetFloatField(L, index, "a")};
  }
};

template <>
struct Marshal<engine::Quaternion> {
  static void Push(lua_State* L, const engine::Quaternion& q) {
    lua_createtable(L, 0, 4);
    detail::SetField(L, "x", q.x);
    detail::SetField(L, "y", q.y);
    detail::SetField(L, "z", q.z);
    detail::SetField(L, "w", q.w);
  }
  static engine::Quaternion Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) detail::ThrowExpected(L, index, "Quaternion");
    index = detail::AbsIndex(L, index);
    return {detail::GetVectorField(L, index, "x", "Quaternion"), detail::GetVectorField(L, index, "y", "Quaternion"),
            detail::GetVectorField(L, index, "z", "Quaternion"), detail::GetVectorField(L, index, "w", "Quaternion")};
  }
};

// A ray as { origin = {x, y, z}, direction = {x, y, z} }; the direction is normalised on the way in.
template <>
struct Marshal<engine::Ray> {
  static void Push(lua_State* L, const engine::Ray& r) {
    lua_createtable(L, 0, 2);
    Marshal<engine::Vector3>::Push(L, r.origin);
    lua_setfield(L, -2, "origin");
    Marshal<engine::Vector3>::Push(L, r.direction);
    lua_setfield(L, -2, "direction");
  }
  static engine::Ray Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) detail::ThrowExpected(L, index, "Ray");
    index = detail::AbsIndex(L, index);
    lua_getfield(L, index, "origin");
    lua_getfield(L, index, "direction");
    if (!lua_istable(L, -2) || !lua_istable(L, -1)) {
      lua_pop(L, 2);
      detail::ThrowExpected(L, index, "Ray");
    }
    const engine::Vector3 origin = Marshal<engine::Vector3>::Get(L, -2);
    const engine::Vector3 direction = Marshal<engine::Vector3>::Get(L, -1);
    lua_pop(L, 2);
    return engine::Ray(origin, direction);
  }
};

}  // namespace cobalt::lua

namespace engine {
struct RaycastHit;
struct RaycastHit2D;
}  // namespace engine

namespace cobalt::lua {

// Physics hits as { collider = handle, transform = handle, point = vector,
// distance = d }; collider and transform are nil for no hit. Out of line
// (Convert.cpp), so that only the physics exports see the colliders.
template <>
struct Marshal<engine::RaycastHit> {
  static void Push(lua_State* L, const engine::RaycastHit& hit);
  static engine::RaycastHit Get(lua_State* L, int index);
};

template <>
struct Marshal<engine::RaycastHit2D> {
  static void Push(lua_State* L, const engine::RaycastHit2D& hit);
  static engine::RaycastHit2D Get(lua_State* L, int index);
};

template <>
struct Marshal<engine::Vector2Int> {
  static void Push(lua_State* L, const engine::Vector2Int& v) {
    lua_createtable(L, 0, 2);
    detail::SetField(L, "x", static_cast<float>(v.x));
    detail::SetField(L, "y", static_cast<float>(v.y));
  }
  static engine::Vector2Int Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) detail::ThrowExpected(L, index, "Vector2Int");
    index = detail::AbsIndex(L, index);
    return {detail::GetIntField(L, index, "x", "Vector2Int"), detail::GetIntField(L, index, "y", "Vector2Int")};
  }
};

template <>
struct Marshal<engine::Vector3Int> {
  static void Push(lua_State* L, const engine::Vector3Int& v) {
    lua_createtable(L, 0, 3);
    detail::SetField(L, "x", static_cast<float>(v.x));
    detail::SetField(L, "y", static_cast<float>(v.y));
    detail::SetField(L, "z", static_cast<float>(v.z));
  }
  static engine::Vector3Int Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) detail::ThrowExpected(L, index, "Vector3Int");
    index = detail::AbsIndex(L, index);
    return {detail::GetIntField(L, index, "x", "Vector3Int"), detail::GetIntField(L, index, "y", "Vector3Int"),
            detail::GetIntField(L, index, "z", "Vector3Int")};
  }
};

// ---------------------------------------------------------------- traits

template <typename T>
struct Convert;
template <typename E>
struct ArrayOpsOf;

namespace detail {

template <typename T>
concept Marshalled = requires(lua_State* L, const T& v) {
  Marshal<T>::Push(L, v);
  { Marshal<T>::Get(L, 1) } -> std::convertible_to<T>;
};

// Shared pointers other than handles of Lua values (those stay Marshal's).
template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::bool_constant<!std::is_base_of_v<Reference, T>> {};
template <typename T>
struct IsUniquePtr : std::false_type {};
template <typename T, typename D>
struct IsUniquePtr<std::unique_ptr<T, D>> : std::true_type {};
template <typename T>
struct IsEngineRef : std::false_type {};
template <typename T>
struct IsEngineRef<engine::Ref<T>> : std::true_type {};
template <typename T>
struct IsFunction : std::false_type {};
template <typename S>
struct IsFunction<std::function<S>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename E, typename A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <typename T>
struct IsStdArray : std::false_type {};
template <typename E, size_t N>
struct IsStdArray<std::array<E, N>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename E>
struct IsOptional<std::optional<E>> : std::true_type {};
template <typename T>
struct IsMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <typename K, typename V, typename H, typename E, typename A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <typename T>
inline constexpr bool kIsObject = std::is_base_of_v<engine::Object, T>;

// Types that Convert handles itself rather than through Marshal.
template <typename T>
inline constexpr bool kConvertOwn =
    std::is_enum_v<T> || std::is_arithmetic_v<T> || std::is_pointer_v<T> || IsSharedPtr<T>::value ||
    IsUniquePtr<T>::value || IsEngineRef<T>::value || IsFunction<T>::value ||
    (IsVector<T>::value && !std::is_same_v<T, std::vector<uint8_t>>) || IsStdArray<T>::value || IsOptional<T>::value
    || IsMap<T>::value || std::is_same_v<T, std::any>;

}  // namespace detail

// A class type that crosses as a box of its exported class (or opaquely).
template <typename T>
concept BoxedClass = std::is_class_v<T> && !detail::kConvertOwn<T> && !detail::Marshalled<T>;

// Whether a non-const T& parameter is an in-out value (returned as an extra
// result) rather than an object the call works on.
template <typename T>
concept InOutValue = !BoxedClass<T> && !std::is_pointer_v<T> && !detail::kIsObject<T>;

template <typename T>
void PushValue(lua_State* L, const T& value) {
  Convert<T>::Push(L, value);
}

// Cold paths, out of line (Convert.cpp): one copy instead of one per type.
namespace detail {
// The exported name of the native type in slot, or "native value".
std::string LabelOfSlot(lua_State* L, int slot);
[[noreturn]] void ThrowWrongType(lua_State* L, int index, int slot);
[[noreturn]] void ThrowWrongBox(lua_State* L, int index, const std::string& expected);
[[noreturn]] void RethrowArgument(int index, const ArgumentError& e);
// For setters, called as __newindex (target, key, value): the error names
// the property ("bad value for engine.Transform.position (...)").
[[noreturn]] void RethrowValue(lua_State* L, const std::string& detail);
[[noreturn]] void ThrowOwnerDestroyed(lua_State* L, int slot);
[[noreturn]] void ThrowBadSelf(lua_State* L, int index, int slot);
[[noreturn]] void ThrowSelfDestroyed(const BoxHeader* box);
[[noreturn]] void ThrowNilArgument(lua_State* L, int index, int slot);
// Pushes the message of a C++ exception raised inside a native function.
void PushErrorMessage(lua_State* L, const std::exception& e);
// The reference or value class bound to exactly the dynamic type, when its
// declared native bases lead to base (any bound class when base is null).
ClassInfo* DerivedClassOf(Registry& r, std::type_index dynamicType, const ClassInfo* base);

// Runs a native function body; a C++ exception becomes a Lua error raised
// once the exception is gone. LuaJIT's own errors pass through.
template <typename Body>
int Guard(lua_State* L, Body&& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    PushErrorMessage(L, e);
  }
  return lua_error(L);
}
}  // namespace detail

namespace detail {
template <typename T>
T ReadArgumentChecked(lua_State* L, int index) {
  try {
    return Convert<T>::Get(L, index);
  } catch (const ArgumentError& e) {
    detail::RethrowArgument(index, e);
  }
}
}  // namespace detail

// Reads argument index; errors name the argument. A floating-point argument
// that reads as non-zero (a number, or a numeric string) needs no checks: the
// one call is made here, in the caller.
template <typename T>
T ReadArgument(lua_State* L, int index) {
  if constexpr (std::is_floating_point_v<T>) {
    if (const double d = lua_tonumber(L, index); d != 0) return static_cast<T>(d);
  }
  return detail::ReadArgumentChecked<T>(L, index);
}

namespace detail {

// The native object of a handle: null for nil or a destroyed object.
template <typename T>
[[gnu::noinline]] T* ObjectAt(lua_State* L, int index) {
  if (lua_isnoneornil(L, index)) return nullptr;
  Registry& r = Registry::Of(L);
  auto* box = ToBoxOf<ObjectBox>(L, index, BoxKind::Object);
  if (!box) {
    if (auto* op = ToBoxOf<OpaqueBox>(L, index, BoxKind::Opaque)) {
      if (auto* p = std::any_cast<T*>(&op->value)) return *p;
    }
    ThrowWrongType(L, index, TypeSlot<T>());
  }
  if (!box->IsAlive()) return nullptr;
  ClassInfo* want = r.Find<T>();
  if (want && box->cls == want) return static_cast<T*>(box->ptr);
  if (auto* typed = dynamic_cast<T*>(box->ptr)) return typed;
  ThrowWrongType(L, index, TypeSlot<T>());
}

// The native value of a shared box as T (walking declared native bases).
template <typename T>
T* SharedPtrOf(SharedBox* box) {
  const int slot = TypeSlot<T>();
  void* p = box->ptr;
  for (ClassInfo* c = box->cls; c; c = c->base) {
    if (c->slot == slot) return static_cast<T*>(p);
    if (!c->toBase) break;
    p = c->toBase(p);
  }
  return nullptr;
}

template <typename T>
[[gnu::noinline]] T* SharedAt(lua_State* L, int index, SharedBox** boxOut = nullptr) {
  if (lua_isnoneornil(L, index)) return nullptr;
  if (auto* box = ToBoxOf<SharedBox>(L, index, BoxKind::Shared)) {
    if (!box->IsAlive()) ThrowOwnerDestroyed(L, TypeSlot<T>());
    if (T* p = SharedPtrOf<T>(box)) {
      if (boxOut) *boxOut = box;
      return p;
    }
  }
  if (auto* op = ToBoxOf<OpaqueBox>(L, index, BoxKind::Opaque)) {
    if (auto* p = std::any_cast<T*>(&op->value)) return *p;
    if (auto* p = std::any_cast<std::shared_ptr<T>>(&op->value)) return p->get();
    if (auto* p = std::any_cast<T>(&op->value)) return p;
  }
  ThrowWrongType(L, index, TypeSlot<T>());
}

template <typename T>
bool IsBoxOf(lua_State* L, int index) {
  BoxHeader* h = ToBox(L, index);
  if (!h) return false;
  if (h->kind == BoxKind::Object) {
    auto* box = static_cast<ObjectBox*>(h);
    if constexpr (kIsObject<T>) {
      return !box->IsAlive() || dynamic_cast<T*>(box->ptr) != nullptr;
    } else {
      return false;
    }
  }
  if (h->kind == BoxKind::Shared) return SharedPtrOf<T>(static_cast<SharedBox*>(h)) != nullptr;
  if (h->kind == BoxKind::Opaque) {
    const auto& v = static_cast<OpaqueBox*>(h)->value;
    return v.type() == typeid(T*) || v.type() == typeid(T) || v.type() == typeid(std::shared_ptr<T>);
  }
  return false;
}

// A value of an exported class as a box of its own: a copy.
template <typename T>
[[gnu::noinline]] void PushCopy(lua_State* L, const T& value) {
  Registry& r = Registry::Of(L);
  if constexpr (std::is_copy_constructible_v<T>) {
    ClassInfo* cls = r.Find<T>();
    if (cls) {
      auto copy = std::make_shared<T>(value);
      void* p = copy.get();
      r.PushShared(L, cls, std::move(copy), p);
    } else {
      r.PushOpaque(L, std::any(value));
    }
  } else {
    static_assert(std::is_copy_constructible_v<T>, "a value crossing by copy must be copyable");
  }
}

}  // namespace detail

// What keeps a borrowed value valid: the box it came from.
struct Borrow {
  std::shared_ptr<void> keep;
  const engine::Object* owner = nullptr;
  bool hasOwnerId = false;
  engine::ObjectId ownerId;
};

// A reference into a native object: borrowed for reference classes (valid
// while its owner lives), copied for value classes and everything else.
template <typename T>
void PushReference(lua_State* L, T& ref, const Borrow& borrow) {
  using D = std::remove_cv_t<T>;
  if constexpr (BoxedClass<D>) {
    Registry& r = Registry::Of(L);
    ClassInfo* cls = r.Find<D>();
    if (cls && cls->kind == ClassKind::Reference) {
      void* p = const_cast<D*>(&ref);
      std::shared_ptr<void> keep = borrow.keep ? std::shared_ptr<void>(borrow.keep, p) : nullptr;
      r.PushShared(L, cls, std::move(keep), p, borrow.owner);
      if (borrow.hasOwnerId && !borrow.owner) {
        auto* box = static_cast<SharedBox*>(lua_touserdata(L, -1));
        box->hasOwner = true;
        box->owner = borrow.ownerId;
      }
      return;
    }
    detail::PushCopy<D>(L, ref);
  } else {
    Convert<D>::Push(L, ref);
  }
}

// ---------------------------------------------------------------- Convert

// Marshal's own types (strings, vectors, value tables, handles of Lua values).
template <typename T>
requires(!detail::kConvertOwn<T> && detail::Marshalled<T>) struct Convert<T> {
  static void Push(lua_State* L, const T& v) { Marshal<T>::Push(L, v); }
  static T Get(lua_State* L, int index) { return Marshal<T>::Get(L, index); }
  static bool Accepts(lua_State* L, int index) {
    const int t = lua_type(L, index);
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                  std::is_same_v<T, std::u16string> || std::is_same_v<T, FilePath>) {
      // Overloads tell strings from numbers; a lone string parameter still reads numbers.
      return t == LUA_TSTRING;
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
      return t == LUA_TSTRING;
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
      return t == LUA_TNIL || t == LUA_TNONE;
    } else if constexpr (requires { Marshal<T>::kType; }) {
      return t == LUA_TNIL || t == LUA_TNONE || t == Marshal<T>::kType;
    } else {
      return t == LUA_TTABLE;
    }
  }
};

template <>
struct Convert<bool> {
  static void Push(lua_State* L, bool v) { lua_pushboolean(L, v ? 1 : 0); }
  static bool Get(lua_State* L, int index) { return Marshal<bool>::Get(L, index); }
  static bool Accepts(lua_State* L, int index) {
    const int t = lua_type(L, index);
    return t == LUA_TBOOLEAN || t == LUA_TNIL || t == LUA_TNONE;
  }
};

// Numbers; enumeration boxes are read as their value.
template <typename T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) struct Convert<T> {
  static void Push(lua_State* L, T v) { Marshal<T>::Push(L, v); }
  static T Get(lua_State* L, int index) {
    if constexpr (std::is_floating_point_v<T>) {
      // Only a number or a numeric string reads as non-zero, and the rest
      // would read those the same: one call for the common case.
      if (const double d = lua_tonumber(L, index); d != 0) return static_cast<T>(d);
    }
    if (auto* box = ToBoxOf<EnumBox>(L, index, BoxKind::Enum)) return static_cast<T>(box->value);
    return Marshal<T>::Get(L, index);
  }
  static bool Accepts(lua_State* L, int index) {
    const int t = lua_type(L, index);
    if (t == LUA_TNUMBER) return true;
    if (t == kTypeCData) return std::is_integral_v<T>;  // a boxed integer; its value is checked when read
    return ToBoxOf<EnumBox>(L, index, BoxKind::Enum) != nullptr;
  }
};

template <typename T>
requires std::is_enum_v<T>
struct Convert<T> {
  using U = std::underlying_type_t<T>;
  static void Push(lua_State* L, T v) {
    Registry& r = Registry::Of(L);
    if (ClassInfo* cls = r.Find<T>()) {
      r.PushEnum(L, *cls, static_cast<int64_t>(v));
    } else {
      Marshal<U>::Push(L, static_cast<U>(v));
    }
  }
  static T Get(lua_State* L, int index) {
    if (auto* box = ToBoxOf<EnumBox>(L, index, BoxKind::Enum)) {
      ClassInfo* want = Registry::Of(L).Find<T>();
      if (want && box->cls != want) detail::ThrowWrongBox(L, index, want->fullName);
      return static_cast<T>(box->value);
    }
    if (lua_type(L, index) != LUA_TNUMBER) detail::ThrowWrongType(L, index, TypeSlot<T>());
    return static_cast<T>(Marshal<U>::Get(L, index));
  }
  static bool Accepts(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TNUMBER) return true;
    auto* box = ToBoxOf<EnumBox>(L, index, BoxKind::Enum);
    return box && box->cls == Registry::Of(L).Find<T>();
  }
};

// Text pointers stay strings.
template <typename C>
requires(std::is_same_v<std::remove_cv_t<C>, char>) struct Convert<C*> {
  static void Push(lua_State* L, const char* v) { Marshal<const char*>::Push(L, v); }
  static C* Get(lua_State* L, int index) { return const_cast<C*>(Marshal<const char*>::Get(L, index)); }
  static bool Accepts(lua_State* L, int index) {
    const int t = lua_type(L, index);
    return t == LUA_TSTRING || t == LUA_TNIL || t == LUA_TNONE;
  }
};

// Engine objects.
template <typename T>
requires detail::kIsObject<std::remove_cv_t<T>>
struct Convert<T*> {
  using D = std::remove_cv_t<T>;
  static void Push(lua_State* L, T* v) { Registry::Of(L).PushObject(L, const_cast<D*>(v)); }
  static T* Get(lua_State* L, int index) { return detail::ObjectAt<D>(L, index); }
  static bool Accepts(lua_State* L, int index) { return lua_isnoneornil(L, index) || detail::IsBoxOf<D>(L, index); }
};

template <typename T>
struct Convert<engine::Ref<T>> {
  static void Push(lua_State* L, const engine::Ref<T>& v) { Registry::Of(L).PushObject(L, v.Get()); }
  static engine::Ref<T> Get(lua_State* L, int index) { return engine::Ref<T>(detail::ObjectAt<T>(L, index)); }
  static bool Accepts(lua_State* L, int index) { return Convert<T*>::Accepts(L, index); }
};

// Pointers to other native values: borrowed boxes (or opaque ones).
template <typename T>
requires(!detail::kIsObject<std::remove_cv_t<T>> && !std::is_same_v<std::remove_cv_t<T>, char> && !std::is_void_v<T> &&
         !std::is_function_v<T>) struct Convert<T*> {
  using D = std::remove_cv_t<T>;
  static void Push(lua_State* L, T* v) {
    if (!v) {
      lua_pushnil(L);
      return;
    }
    Registry& r = Registry::Of(L);
    ClassInfo* cls = r.Find<D>();
    if constexpr (std::is_polymorphic_v<D>) {
      // A base pointer to a value whose own type is bound pushes as that
      // type, so that scripts read its fields (an event handed on as its base).
      if (typeid(*v) != typeid(D)) {
        if (ClassInfo* own = detail::DerivedClassOf(r, typeid(*v), cls)) {
          r.PushShared(L, own, nullptr, const_cast<void*>(dynamic_cast<const void*>(v)));
          return;
        }
      }
    }
    if (cls) {
      r.PushShared(L, cls, nullptr, const_cast<D*>(v));
    } else {
      r.PushOpaque(L, std::any(const_cast<D*>(v)));
    }
  }
  static T* Get(lua_State* L, int index) { return detail::SharedAt<D>(L, index); }
  static bool Accepts(lua_State* L, int index) { return lua_isnoneornil(L, index) || detail::IsBoxOf<D>(L, index); }
};

// Shared native values. Handles of Lua values (Reference.h) stay handles.
template <typename T>
requires(!std::is_base_of_v<Reference, T>) struct Convert<std::shared_ptr<T>> {
  using D = std::remove_cv_t<T>;
  static void Push(lua_State* L, const std::shared_ptr<T>& v) {
    if (!v) {
      lua_pushnil(L);
      return;
    }
    Registry& r = Registry::Of(L);
    if constexpr (IsArray<D>::value) {
      PushArray(L, std::const_pointer_cast<D>(v));
    } else if constexpr (detail::kIsObject<D>) {
      r.PushObject(L, const_cast<D*>(v.get()));
    } else {
      if (ClassInfo* cls = r.Find<D>()) {
        void* p = const_cast<D*>(v.get());
        r.PushShared(L, cls, std::const_pointer_cast<D>(v), p);
      } else {
        r.PushOpaque(L, std::any(std::shared_ptr<T>(v)));
      }
    }
  }
  static std::shared_ptr<T> Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return nullptr;
    if constexpr (IsArray<D>::value) {
      return ReadArray<typename D::value_type>(L, index);
    } else {
      if (auto* op = ToBoxOf<OpaqueBox>(L, index, BoxKind::Opaque)) {
        if (auto* p = std::any_cast<std::shared_ptr<T>>(&op->value)) return *p;
      }
      SharedBox* box = nullptr;
      D* p = detail::SharedAt<D>(L, index, &box);
      if (box && box->keep) return std::shared_ptr<T>(box->keep, p);
      throw ArgumentError("a shared " + detail::LabelOfSlot(L, TypeSlot<D>()) + " expected, got a borrowed one");
    }
  }
  static bool Accepts(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return true;
    if constexpr (IsArray<D>::value) {
      return lua_istable(L, index) || ToBoxOf<ArrayBox>(L, index, BoxKind::Array);
    } else {
      return detail::IsBoxOf<D>(L, index);
    }
  }

  template <typename E>
  static std::shared_ptr<Array<E>> ReadArray(lua_State* L, int index) {
    if (auto* box = ToBoxOf<ArrayBox>(L, index, BoxKind::Array)) {
      if (box->ops->arrayType == typeid(Array<E>)) return std::static_pointer_cast<Array<E>>(box->array);
      throw ArgumentError(fmt::format("{} array expected, got {} array", ArrayElementName<E>(), box->ops->elementName));
    }
    if (!lua_istable(L, index)) detail::ThrowExpected(L, index, "array or table");
    auto items = Convert<std::vector<E>>::Get(L, index);
    return MakeArray<E>(std::move(items));
  }
  static void PushArray(lua_State* L, std::shared_ptr<D> array) {
    using E = typename D::value_type;
    Registry& r = Registry::Of(L);
    auto* box = static_cast<ArrayBox*>(lua_newuserdata(L, sizeof(ArrayBox)));
    new (box) ArrayBox();
    box->kind = BoxKind::Array;
    box->array = std::move(array);
    box->ops = &ArrayOpsOf<E>::Ops();
    r.PushArrayMeta(L);
    lua_setmetatable(L, -2);
  }
};

template <typename T, typename Del>
struct Convert<std::unique_ptr<T, Del>> {
  static void Push(lua_State* L, std::unique_ptr<T, Del>& v) {
    Convert<std::shared_ptr<T>>::Push(L, std::shared_ptr<T>(std::move(v)));
  }
};

// Delegates.
template <typename R, typename... A>
struct Convert<std::function<R(A...)>> {
  using Fn = std::function<R(A...)>;
  static void Push(lua_State* L, const Fn& f);
  static Fn Get(lua_State* L, int index);
  static bool Accepts(lua_State* L, int index) {
    const int t = lua_type(L, index);
    return t == LUA_TNIL || t == LUA_TNONE || t == LUA_TFUNCTION || ToBoxOf<DelegateBox>(L, index, BoxKind::Delegate);
  }
};

// Lists and fixed arrays: tables from 1.
template <typename E, typename A>
requires(!std::is_same_v<E, uint8_t>) struct Convert<std::vector<E, A>> {
  static void Push(lua_State* L, const std::vector<E, A>& v) {
    if (!lua_checkstack(L, 4)) throw LuaException("Lua stack overflow");
    lua_createtable(L, static_cast<int>(v.size()), 0);
    for (size_t i = 0; i < v.size(); ++i) {
      Convert<E>::Push(L, v[i]);
      lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
  }
  static std::vector<E, A> Get(lua_State* L, int index) {
    if (auto* box = ToBoxOf<ArrayBox>(L, index, BoxKind::Array)) {
      if (box->ops->arrayType == typeid(Array<E>)) {
        const auto& a = *static_cast<const Array<E>*>(box->array.get());
        return std::vector<E, A>(a.begin(), a.end());
      }
    }
    if (!lua_istable(L, index)) detail::ThrowExpected(L, index, "table");
    index = detail::AbsIndex(L, index);
    const size_t n = lua_objlen(L, index);
    std::vector<E, A> out;
    out.reserve(n);
    for (size_t i = 1; i <= n; ++i) {
      lua_rawgeti(L, index, static_cast<int>(i));
      try {
        out.push_back(Convert<E>::Get(L, -1));
      } catch (...) {
        lua_pop(L, 1);
        throw;
      }
      lua_pop(L, 1);
    }
    return out;
  }
  static bool Accepts(lua_State* L, int index) {
    return lua_istable(L, index) || ToBoxOf<ArrayBox>(L, index, BoxKind::Array);
  }
};

template <typename E, size_t N>
struct Convert<std::array<E, N>> {
  static void Push(lua_State* L, const std::array<E, N>& v) {
    lua_createtable(L, static_cast<int>(N), 0);
    for (size_t i = 0; i < N; ++i) {
      Convert<E>::Push(L, v[i]);
      lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
  }
  static std::array<E, N> Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) detail::ThrowExpected(L, index, "table");
    index = detail::AbsIndex(L, index);
    std::array<E, N> out{};
    for (size_t i = 0; i < N; ++i) {
      lua_rawgeti(L, index, static_cast<int>(i + 1));
      try {
        if (!lua_isnil(L, -1)) out[i] = Convert<E>::Get(L, -1);
      } catch (...) {
        lua_pop(L, 1);
        throw;
      }
      lua_pop(L, 1);
    }
    return out;
  }
  static bool Accepts(lua_State* L, int index) { return lua_istable(L, index); }
};

template <typename M>
requires detail::IsMap<M>::value struct Convert<M> {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  static void Push(lua_State* L, const M& m) {
    if (!lua_checkstack(L, 6)) throw LuaException("Lua stack overflow");
    lua_createtable(L, 0, static_cast<int>(m.size()));
    for (const auto& [k, v] : m) {
      Convert<K>::Push(L, k);
      Convert<V>::Push(L, v);
      lua_rawset(L, -3);
    }
  }
  static M Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) detail::ThrowExpected(L, index, "table");
    index = detail::AbsIndex(L, index);
    M out;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
      try {
        out.emplace(Convert<K>::Get(L, -2), Convert<V>::Get(L, -1));
      } catch (...) {
        lua_pop(L, 2);
        throw;
      }
      lua_pop(L, 1);
    }
    return out;
  }
  static bool Accepts(lua_State* L, int index) { return lua_istable(L, index); }
};

template <typename E>
struct Convert<std::optional<E>> {
  static void Push(lua_State* L, const std::optional<E>& v) {
    if (v) {
      Convert<E>::Push(L, *v);
    } else {
      lua_pushnil(L);
    }
  }
  static std::optional<E> Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return std::nullopt;
    return Convert<E>::Get(L, index);
  }
  static bool Accepts(lua_State* L, int index) { return lua_isnoneornil(L, index) || Convert<E>::Accepts(L, index); }
};

// Dynamic values: exported types push as their boxes; boxes read back as the
// native value (T* for objects and references, values as themselves).
template <>
struct Convert<std::any> {
  static void Push(lua_State* L, const std::any& v) {
    if (!v.has_value()) {
      lua_pushnil(L);
      return;
    }
    Registry& r = Registry::Of(L);
    if (r.PushAny(L, v)) return;
    if (auto* o = std::any_cast<engine::Object*>(&v)) {
      r.PushObject(L, *o);
      return;
    }
    try {
      Marshal<std::any>::Push(L, v);
    } catch (const ArgumentError&) {
      r.PushOpaque(L, v);
    }
  }
  static std::any Get(lua_State* L, int index) {
    if (BoxHeader* h = ToBox(L, index)) {
      switch (h->kind) {
        case BoxKind::Object: {
          auto* box = static_cast<ObjectBox*>(h);
          if (!box->IsAlive()) return std::any{};
          if (box->cls && box->cls->toAny) return box->cls->toAny(h);
          return std::any(box->ptr);
        }
        case BoxKind::Opaque:
          return static_cast<OpaqueBox*>(h)->value;
        case BoxKind::Delegate: {
          // A typed delegate becomes the std::function of its signature.
          const auto& d = static_cast<DelegateBox*>(h)->d;
          if (d->type && d->type->makeNative) return d->type->makeNative(d);
          return std::any(d);
        }
        case BoxKind::Array:
          return std::any(static_cast<ArrayBox*>(h)->array);
        default:
          if (h->cls && h->cls->toAny) return h->cls->toAny(h);
          throw ArgumentError("this native value has no dynamic form");
      }
    }
    return Marshal<std::any>::Get(L, index);
  }
  static bool Accepts(lua_State*, int) { return true; }
};

// Exported classes by value (and opaque values of the others).
template <typename T>
requires BoxedClass<T>
struct Convert<T> {
  static void Push(lua_State* L, const T& v) { detail::PushCopy<T>(L, v); }
  static T Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) detail::ThrowWrongType(L, index, TypeSlot<T>());
    return *detail::SharedAt<T>(L, index);
  }
  static bool Accepts(lua_State* L, int index) { return detail::IsBoxOf<T>(L, index); }
};

// ---------------------------------------------------------------- arrays

template <typename E>
struct ArrayOpsOf {
  static size_t Length(const void* a) { return static_cast<const Array<E>*>(a)->size(); }
  static void PushAt(lua_State* L, const void* a, size_t i) {
    const E& e = (*static_cast<const Array<E>*>(a))[i];
    Convert<E>::Push(L, e);
  }
  static void SetAt(lua_State* L, void* a, size_t i, int valueIndex) {
    detail::Guard(L, [&] {
      (*static_cast<Array<E>*>(a))[i] = Convert<E>::Get(L, valueIndex);
      return 0;
    });
  }
  static const ArrayOps& Ops() {
    static const ArrayOps ops{ArrayElementName<E>(), &Length, &PushAt, &SetAt, typeid(Array<E>)};
    return ops;
  }
};

// ---------------------------------------------------------------- delegates

// Runs the entries in order; a Lua error comes back as LuaException. The
// delegate is held for the call: an entry may drop the last std::function
// that holds it (a callback that clears itself). Engine objects among the
// arguments reach the later entries as null once one entry destroyed them.
template <typename R, typename... A>
R LuaDelegateInvoker<R(A...)>::operator()(A... args) const {
  constexpr int kResults = std::is_void_v<R> ? 0 : 1;
  std::conditional_t<std::is_void_v<R>, int, std::remove_cvref_t<R>> result{};
  const std::shared_ptr<const DelegateObject> keep = d;
  const std::tuple<detail::HeldArgument<A>...> held{detail::HeldArgument<A>(std::in_place, args)...};
  for (const DelegateEntry& e : keep->entries) {
    if (!e.fn) {
      if (!e.native) continue;
      const auto& f = std::any_cast<const std::function<R(A...)>&>(*e.native);
      if constexpr (std::is_void_v<R>) {
        std::apply([&](const auto&... h) { f(h.Get()...); }, held);
      } else {
        result = std::apply([&](const auto&... h) { return f(h.Get()...); }, held);
      }
      continue;
    }
    if (!e.fn->IsAlive()) continue;
    // The function, its self and the arguments, under the traceback handler.
    detail::ProtectedCall call(*e.fn->Anchor(), static_cast<int>(sizeof...(A)) + 2);
    lua_State* L = call.L();
    e.fn->PushValue(L);
    if (e.self) e.self->PushValue(L);
    std::apply([L](const auto&... h) { (Convert<std::remove_cvref_t<A>>::Push(L, h.Get()), ...); }, held);
    call.Run((e.self ? 1 : 0) + static_cast<int>(sizeof...(A)), kResults);
    if constexpr (!std::is_void_v<R>) {
      if (!lua_isnil(L, -1)) result = Convert<std::remove_cvref_t<R>>::Get(L, -1);
    }
  }
  if constexpr (!std::is_void_v<R>) return result;
}

template <typename Sig>
struct DelegateTypeOf;

template <typename R, typename... A>
struct DelegateTypeOf<R(A...)> {
  static std::any MakeNative(std::shared_ptr<const DelegateObject> d) {
    return std::any(std::function<R(A...)>(LuaDelegateInvoker<R(A...)>{std::move(d)}));
  }
  template <size_t... I>
  static int CallWith(lua_State* L, const std::function<R(A...)>& f, int first, std::index_sequence<I...>) {
    std::tuple<std::remove_cvref_t<A>...> args{ReadArgument<std::remove_cvref_t<A>>(L, first + static_cast<int>(I))...};
    if constexpr (std::is_void_v<R>) {
      std::apply(f, args);
      return 0;
    } else {
      Convert<std::remove_cvref_t<R>>::Push(L, std::apply(f, args));
      return 1;
    }
  }
  static int CallNative(lua_State* L, const std::any& native, int first) {
    return detail::Guard(L, [&] {
      const auto& f = std::any_cast<const std::function<R(A...)>&>(native);
      return CallWith(L, f, first, std::index_sequence_for<A...>{});
    });
  }
  static const DelegateType& Type() {
    static const DelegateType type{&typeid(R(A...)), &MakeNative, &CallNative};
    return type;
  }
};

template <typename R, typename... A>
void Convert<std::function<R(A...)>>::Push(lua_State* L, const Fn& f) {
  if (!f) {
    lua_pushnil(L);
    return;
  }
  if (const auto* inv = f.template target<LuaDelegateInvoker<R(A...)>>()) {
    detail::PushDelegate(L, inv->d);
    return;
  }
  auto d = std::make_shared<DelegateObject>();
  d->type = &DelegateTypeOf<R(A...)>::Type();
  DelegateEntry e;
  e.native = std::make_shared<const std::any>(f);
  d->entries.push_back(std::move(e));
  detail::PushDelegate(L, std::move(d));
}

template <typename R, typename... A>
std::function<R(A...)> Convert<std::function<R(A...)>>::Get(lua_State* L, int index) {
  if (lua_isnoneornil(L, index)) return {};
  std::shared_ptr<const DelegateObject> d;
  if (auto* box = ToBoxOf<DelegateBox>(L, index, BoxKind::Delegate)) {
    d = box->d;
    for (const DelegateEntry& e : d->entries) {
      if (!e.fn && e.native && e.native->type() != typeid(Fn)) {
        throw ArgumentError(fmt::format("delegate {} does not fit this callback", d->name));
      }
    }
  } else if (lua_type(L, index) == LUA_TFUNCTION) {
    d = detail::MakeLuaDelegate(L, index, 0, &DelegateTypeOf<R(A...)>::Type(), "");
  } else {
    detail::ThrowExpected(L, index, "function or delegate");
  }
  return Fn(LuaDelegateInvoker<R(A...)>{std::move(d)});
}

}  // namespace cobalt::lua
