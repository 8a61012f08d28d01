#include "fx/RenderAnimModule.h"

namespace Lumora::GameFramework {

void RenderAnimModule::InitData(std::shared_ptr<SpriteAnimConfig> config, engine::Mesh* mesh, bool instance) {
  m_config = std::move(config);
  m_mesh = mesh;
  enableInstance = instance;
}

bool RenderAnimModule::ExistSprite(const std::string& key) const { return GetSpriteData(key) != nullptr; }

std::shared_ptr<SpriteAnimData> RenderAnimModule::GetSpriteData(const std::string& key) const {
  return m_config ? m_config->Find(key) : nullptr;
}

}  // namespace Lumora::GameFramework
