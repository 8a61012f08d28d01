// A record the scripts create to describe one Lua value for display.
#pragma once

#include <string>

namespace Lumora::GameFramework {

class LuaValueInfo {
 public:
  std::string name;
  std::string valueType;
  std::string valueStr;  // the value as text
  bool isValue = false;  // a plain value, not a table or a reference
};

}  // namespace Lumora::GameFramework
