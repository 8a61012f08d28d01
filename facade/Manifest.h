// The exported type tree as one ordered, checked-in list: every module,
// type, delegate constructor and preload that LuaBinder::Bind registers, in
// registration order, with the base type of each class. Types of the engine
// and of packages carry the names this program gives them. A type is bound
// to native code by its binder (the export areas); a listed type without one
// is registered as an empty class or enumeration until its native side lands.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "luabind/Registry.h"

namespace Lumora::GameFramework::LuaExport {

enum class EntryKind : uint8_t {
  Module,       // opens a module (name "" is the root)
  End,          // closes the innermost module
  Class,        // a class in the current module
  Enum,         // an enumeration in the current module
  Delegate,     // a delegate constructor in the current module
  Preload,      // a class bound on first require of its full path
  PreloadEnum,  // an enumeration bound on first require
};

struct ManifestEntry {
  EntryKind kind;
  cobalt::lua::Origin origin;
  std::string_view name;  // Preload entries: the full path
  std::string_view base;  // classes: the full name of the base type, or empty
};

std::span<const ManifestEntry> Manifest();

const char* EntryKindName(EntryKind kind);

}  // namespace Lumora::GameFramework::LuaExport
