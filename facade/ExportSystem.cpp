// Exported delegate constructors over the language library's action,
// predicate, comparison and function delegates, and its lists of longs and
// strings. Delegates over types that do not exist yet are Lua-only until
// their types land.
#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/KeyCode.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"
#include "engine/ui/EventData.h"
#include "facade/Exports.h"
#include "facade/ListBinder.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

// Each Delegate call ties a C++ signature to the name a script uses to construct it. The two are
// written separately, so they must be kept in step by hand. The name lists the parameter types in
// order: Action returns nothing, Predicate_X is bool(X), and Comparison_X is int(X, X).
void ExportSystem(BinderTable& b) {
  b.Delegate<void()>("System.Action");
  // In these names "object" stands for const std::any&, the one parameter type here that can carry
  // a value of varying type.
  b.Delegate<void(const std::any&)>("System.Action_object");
  b.Delegate<void(int)>("System.Action_int");
  b.Delegate<void(const std::string&)>("System.Action_string");
  b.Delegate<void(float, float)>("System.Action_float_float");
  b.Delegate<bool(int)>("System.Predicate_int");
  b.Delegate<int(int, int)>("System.Comparison_int");
  // Func names put the return type last. Func_int_int is therefore int(int), not a function of two
  // ints, and Func_bool takes nothing and returns bool.
  b.Delegate<int(int)>("System.Func_int_int");
  b.Delegate<void(float)>("System.Action_float");
  b.Delegate<void(bool)>("System.Action_bool");
  b.Delegate<void(const std::string&, bool)>("System.Action_string_bool");
  b.Delegate<void(const std::string&, const std::string&, int)>("System.Action_string_string_int");
  b.Delegate<void(int, int, int, const std::string&, const std::string&)>("System.Action_int_int_int_string_string");
  b.Delegate<void(int, int, int, int, const std::string&, const std::string&, const std::string&)>(
      "System.Action_int_int_int_int_string_string_string");
  b.Delegate<void(bool, bool)>("System.Action_bool_bool");
  b.Delegate<void(bool, int, int)>("System.Action_bool_int_int");
  b.Delegate<void(float, float, float, float, float, float, float)>(
      "System.Action_float_float_float_float_float_float_float");
  b.Delegate<void(float, const std::any&)>("System.Action_float_object");
  // "long" is int64_t throughout, kept apart from the int forms because a value above 2147483647
  // does not fit a 32-bit int.
  b.Delegate<bool(int64_t)>("System.Predicate_long");
  b.Delegate<void(int64_t)>("System.Action_long");
  b.Delegate<int(int64_t, int64_t)>("System.Comparison_long");
  b.Delegate<bool(const std::string&)>("System.Predicate_string");
  b.Delegate<int(const std::string&, const std::string&)>("System.Comparison_string");
  // The signature equals that of Predicate_string, yet it has its own entry because scripts look
  // delegates up by name, not by signature.
  b.Delegate<bool(const std::string&)>("System.Func_string_bool");
  b.Delegate<bool()>("System.Func_bool");
  b.Delegate<void(int, int)>("System.Action_int_int");
  b.Delegate<void(int, const std::string&)>("System.Action_int_string");

  // Vectors, colours and key codes are passed by value, textures and sprites as plain pointers.
  // The signature itself therefore gives a callback no ownership of a texture or sprite.
  b.Delegate<void(engine::Vector2)>("System.Action_engine_Vector2");
  b.Delegate<void(engine::Texture2D*)>("System.Action_engine_Texture2D");
  b.Delegate<void(bool, engine::Sprite*)>("System.Action_bool_engine_Sprite");
  b.Delegate<void(const std::string&, engine::Vector3, engine::Vector3)>(
      "System.Action_string_engine_Vector3_engine_Vector3");
  b.Delegate<void(const engine::PointerEventData&)>("System.Action_engine_EventSystems_PointerEventData");
  b.Delegate<void(engine::Color)>("System.Action_engine_Color");
  b.Delegate<void(engine::Vector3)>("System.Action_engine_Vector3");
  b.Delegate<void(engine::Vector3, const std::any&)>("System.Action_engine_Vector3_object");
  b.Delegate<void(engine::KeyCode)>("System.Action_engine_KeyCode");

  // The element type comes from the template argument and the script name from the string, so a
  // new list needs both to agree.
  AddList<int64_t>(b, "System.Collections.Generic.List_long");
  AddList<std::string>(b, "System.Collections.Generic.List_string");
}

}  // namespace Lumora::GameFramework::LuaExport
