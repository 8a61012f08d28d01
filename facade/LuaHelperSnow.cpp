#include <cstdint>
#include <span>

#include "facade/LuaHelper.h"
#include "render/scene/InteractiveSnow.h"

namespace Lumora::GameFramework {

bool LuaHelper::InteractiveSnowInit(const std::string& byteBuf, engine::GameObject* obj1, engine::GameObject* obj2) {
  InteractiveSnow* snow = InteractiveSnow::Instance();
  if (!snow) return false;
  snow->InitData(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(byteBuf.data()), byteBuf.size()), obj1,
                 obj2);
  return true;
}

bool LuaHelper::SetInteractiveSnowScale(float scale) {
  InteractiveSnow* snow = InteractiveSnow::Instance();
  if (!snow) return false;
  snow->SetMeshScale(scale);
  return true;
}

}  // namespace Lumora::GameFramework
