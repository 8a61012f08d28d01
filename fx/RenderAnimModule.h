// RenderAnimModule: sprite-frame animation. Registered by the module
// framework; it holds the sprite-animation configuration (data by key), the
// shared sprite mesh and whether sprites are drawn instanced.
#pragma once

#include <memory>
#include <string>

#include "core/ModuleBase.h"
#include "engine/Mesh.h"
#include "fx/sprite/SpriteAnimConfig.h"

namespace Lumora::GameFramework {

class RenderAnimModule : public Lumora::GameFramework::ModuleBase<RenderAnimModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.RenderAnimModule")

 public:
  void InitData(std::shared_ptr<SpriteAnimConfig> config, engine::Mesh* mesh, bool enableInstance);
  // Whether the configuration has data for the key.
  bool ExistSprite(const std::string& key) const;
  // The data for the key; null when there is none.
  std::shared_ptr<SpriteAnimData> GetSpriteData(const std::string& key) const;

  const std::shared_ptr<SpriteAnimConfig>& config() const { return m_config; }
  engine::Mesh* spriteMesh() const { return m_mesh.Get(); }
  bool enableInstance = false;

 private:
  std::shared_ptr<SpriteAnimConfig> m_config;
  engine::Ref<engine::Mesh> m_mesh;
};

}  // namespace Lumora::GameFramework
