#include "lua/LuaFunction.h"

namespace Lumora::GameFramework {

std::shared_ptr<LuaFunction> LuaFunction::FromNative(Body body) {
  struct Native : LuaFunction {};
  auto f = std::make_shared<Native>();
  f->m_body = std::move(body);
  return f;
}

}  // namespace Lumora::GameFramework
