#include "net/rpc/ErrorRecorder.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "luabind/Error.h"

namespace com::tdnn::common {

std::string ExceptionFullText(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string text = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  text += ": ";
  text += e.what();
  if (const auto* lua = dynamic_cast<const cobalt::lua::LuaException*>(&e);
      lua && !lua->Traceback().empty()) {
    text += "\n";
    text += lua->Traceback();
  }
  return text;
}

}  // namespace com::tdnn::common
