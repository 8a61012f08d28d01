#include "core/ConstDefine.h"

namespace Lumora::GameFramework {

const std::vector<std::string>& ConstDefine::EmptyStringArray() {
  static const std::vector<std::string> empty;
  return empty;
}

const engine::Quaternion& ConstDefine::Forward() {
  static const engine::Quaternion forward = engine::Quaternion::Identity();
  return forward;
}

const engine::Quaternion& ConstDefine::Back() {
  static const engine::Quaternion back = engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
  return back;
}

const std::vector<std::string>& ConstDefine::InjectAssemblies() {
  static const std::vector<std::string> assemblies{"CobaltHarbor"};
  return assemblies;
}

}  // namespace Lumora::GameFramework
