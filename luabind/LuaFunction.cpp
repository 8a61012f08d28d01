/*
 * Builds function handles whose body is C++ and moves dynamically typed values across the Lua
 * boundary. Pushing tries a fixed list of exact native types, while reading switches on the Lua
 * type tag. The two are not symmetric: an int32_t pushed as a number reads back as a double.
 */
#include "luabind/LuaFunction.h"

#include <fmt/format.h>

#include <string_view>
#include <typeinfo>

#include "engine/Vector.h"

namespace Lumora::GameFramework {

std::shared_ptr<LuaFunction> LuaFunction::FromNative(Body body) {
  // No Lua reference is attached; a non-empty body alone makes IsAlive true and routes calls past
  // the Lua stack.
  auto f = std::make_shared<LuaFunction>();
  f->m_body = std::move(body);
  return f;
}

}  // namespace Lumora::GameFramework

namespace cobalt::lua {

namespace {

template <typename T>
bool TryPush(lua_State* L, const std::any& v) {
  // any_cast matches the stored type exactly, with no numeric or derived-to-base conversion, so
  // each accepted type needs its own TryPush.
  if (const T* p = std::any_cast<T>(&v)) {
    Marshal<T>::Push(L, *p);
    return true;
  }
  return false;
}

}  // namespace

void Marshal<std::any>::Push(lua_State* L, const std::any& v) {
  using Lumora::GameFramework::LuaFunction;
  if (!v.has_value()) {
    lua_pushnil(L);
    return;
  }
  // The chain stops at the first match, so one value is pushed. int64_t and long long can be
  // distinct types of equal width, hence both.
  if (TryPush<bool>(L, v) || TryPush<int32_t>(L, v) || TryPush<uint32_t>(L, v) || TryPush<int64_t>(L, v) ||
      TryPush<uint64_t>(L, v) || TryPush<long long>(L, v) || TryPush<unsigned long long>(L, v) ||
      TryPush<int16_t>(L, v) || TryPush<uint16_t>(L, v) || TryPush<int8_t>(L, v) || TryPush<uint8_t>(L, v) ||
      TryPush<float>(L, v) || TryPush<double>(L, v) || TryPush<std::string>(L, v) ||
      TryPush<std::string_view>(L, v) || TryPush<const char*>(L, v) || TryPush<std::u16string>(L, v) ||
      TryPush<std::vector<uint8_t>>(L, v) || TryPush<engine::Vector2>(L, v) || TryPush<engine::Vector3>(L, v) ||
      TryPush<engine::Vector4>(L, v) || TryPush<std::shared_ptr<LuaFunction>>(L, v) ||
      TryPush<std::shared_ptr<Function>>(L, v) || TryPush<std::shared_ptr<Table>>(L, v) ||
      TryPush<std::nullptr_t>(L, v)) {
    return;
  }
  // Reached with nothing pushed.
  throw ArgumentError(fmt::format("a value of type {} cannot be passed to Lua", v.type().name()));
}

std::any Marshal<std::any>::Get(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return {};
    case LUA_TBOOLEAN:
      // The comparison makes the any hold a bool, not lua_toboolean's int.
      return lua_toboolean(L, index) != 0;
    case LUA_TNUMBER:
      return lua_tonumber(L, index);
    case LUA_TSTRING:
      return Marshal<std::string>::Get(L, index);
    case LUA_TTABLE:
      return Marshal<std::shared_ptr<Table>>::Get(L, index);
    case LUA_TFUNCTION:
      return Marshal<std::shared_ptr<Function>>::Get(L, index);
    // Kind 1 is read as signed, 2 as unsigned; other cdata falls through to the throw.
    case kTypeCData: {
      const int kind = detail::BoxKind(L, index);
      if (kind == 1) return detail::GetInt64<int64_t>(L, index);
      if (kind == 2) return detail::GetInt64<uint64_t>(L, index);
      break;
    }
    default:
      break;
  }
  throw ArgumentError(fmt::format("a Lua {} has no native value", detail::TypeNameAt(L, index)));
}

}  // namespace cobalt::lua
