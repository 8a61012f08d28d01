/*
 * Keeps one process-wide map from shader name and pass to a CPU function. Register, Unregister and
 * Has edit or query it, while Run looks up the material's shader name and calls the match with the
 * buffers.
 */
#include "engine/render/ShaderPassFunctions.h"

#include <map>
#include <utility>

#include "engine/Material.h"
#include "engine/Shader.h"

namespace engine {
namespace {

// The function-local static is built on first use, so even a static initialiser elsewhere can
// register a function.
std::map<std::pair<std::string, int>, ShaderPassFunctions::Function, std::less<>>& Table() {
  static std::map<std::pair<std::string, int>, ShaderPassFunctions::Function, std::less<>> table;
  return table;
}

}  // namespace

void ShaderPassFunctions::Register(std::string shaderName, int pass, Function function) {
  Table()[{std::move(shaderName), pass}] = std::move(function);
}

void ShaderPassFunctions::Unregister(std::string_view shaderName, int pass) {
  Table().erase({std::string(shaderName), pass});
}

bool ShaderPassFunctions::Has(std::string_view shaderName, int pass) {
  return Table().contains({std::string(shaderName), pass});
}

bool ShaderPassFunctions::Run(Material* material, int pass, RenderTexture* source, RenderTexture* target) {
  if (!material || !target || !material->shader()) return false;
  auto it = Table().find({material->shader()->Name(), pass});
  if (it == Table().end()) return false;
  // The copy also keeps the callable alive if it replaces or unregisters itself.
  const Function function = it->second;  // the function may register others
  function(*material, source, *target);
  return true;
}

}  // namespace engine
