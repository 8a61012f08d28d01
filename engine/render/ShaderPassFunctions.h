// C++ stand-ins for shader passes whose output is read back: a function
// registered for (shader name, pass) runs on the CPU buffers whenever a draw
// or blit with that shader's material and pass reaches a render texture.
// Without one, a draw is only recorded.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Material;
class RenderTexture;

class ShaderPassFunctions {
 public:
  // target is the texture drawn into; source is null for draws.
  using Function = std::function<void(Material& material, RenderTexture* source, RenderTexture& target)>;
  // Replaces any function of that shader and pass.
  static void Register(std::string shaderName, int pass, Function function);
  static void Unregister(std::string_view shaderName, int pass);
  static bool Has(std::string_view shaderName, int pass);
  // Runs the function for the material's shader and pass; false without one
  // (or without a target).
  static bool Run(Material* material, int pass, RenderTexture* source, RenderTexture* target);
};

}  // namespace engine
