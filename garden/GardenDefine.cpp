/*
 * Builds the template path for a tree's state by cutting three digits out of the base file name
 * and formatting them back with a stage number.
 */
#include "garden/GardenDefine.h"

#include <fmt/format.h>

#include <cctype>

#include "core/Debuger.h"

namespace Lumora::GameFramework {

std::string GardenDefine::GetTreePathByState(int32_t state, const std::string& path, bool useModel) {
  const size_t slash = path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  for (size_t at = name.find("tree"); at != std::string::npos; at = name.find("tree")) name.erase(at, 4);
  // The length test comes first so that the three reads stay inside the name. The casts are needed
  // because isdigit is undefined for negative char values.
  if (name.size() < 3 || !std::isdigit(static_cast<unsigned char>(name[0])) ||
      !std::isdigit(static_cast<unsigned char>(name[1])) || !std::isdigit(static_cast<unsigned char>(name[2]))) {
    Debuger::LogErrorFormat("树的模板路径无效: {0}", {engine::FormatArg(path)});
    return {};
  }
  // "tree203.prefab" has been cut to "203", so a = 2 and b = 3; state 0 then gives
  // "tree2031.prefab" as a model and state 2 gives "tree2032_sprite.prefab" as a sprite.
  const int a = name[0] - '0';
  const int b = (name[1] - '0') * 10 + (name[2] - '0');
  if (useModel) return fmt::format("{}/tree{}{:02}{}.prefab", folder, a, b, state == 0 ? 1 : state);
  return fmt::format("{}/tree{}{:02}{}_sprite.prefab", folder, a, b, state == 0 ? 1 : 2);
}

}  // namespace Lumora::GameFramework
