// RenderAnimModule: the sprite-frame animations the scripts create: it owns
// the live sprites, advances them every frame and has them drawn by the
// instanced renderer or by the fallback one (a scene object per sprite),
// chosen by enableInstance when a sprite is added.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ModuleBase.h"
#include "engine/AnimationCurve.h"
#include "engine/Mesh.h"
#include "fx/sprite/AnimSprite.h"
#include "fx/sprite/SpriteAnimConfig.h"
#include "fx/sprite/SpriteInstAnim.h"
#include "fx/sprite/SpriteRendAnim.h"

namespace Lumora::GameFramework {

class RenderAnimModule : public Lumora::GameFramework::ModuleBase<RenderAnimModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.RenderAnimModule")

 public:
  void UnInit() override;
  void Update(float dt) override;

  void InitData(std::shared_ptr<SpriteAnimConfig> config, engine::Mesh* mesh, bool enable);
  bool ExistSprite(const std::string& key) const;
  // The figure of that key from the configuration; null when there is none.
  std::shared_ptr<SpriteAnimData> GetSpriteData(const std::string& key) const;
  // A new sprite of the figure, drawn by the renderer of the current mode.
  std::shared_ptr<AnimSprite> AddSprite(const std::shared_ptr<SpriteAnimData>& data);
  // Takes the sprite from the renderer that holds it and from the list.
  void RemoveSprite(AnimBase* anim);
  void Clean();
  engine::AnimationCurve GetAngleCurve() const;

  engine::Mesh* SpriteMesh() const { return spriteInstRender.spriteMesh.Get(); }
  void SetSpriteMesh(engine::Mesh* mesh) { spriteInstRender.spriteMesh = mesh; }
  const std::shared_ptr<SpriteAnimConfig>& config() const { return m_config; }
  const std::vector<std::shared_ptr<AnimSprite>>& sprites() const { return spriteList; }

  bool enableInstance = false;
  bool fixSpritePos = false;
  std::vector<std::shared_ptr<AnimSprite>> spriteList;
  SpriteInstAnim spriteInstRender;
  SpriteRendAnim spriteMeshRender;

 private:
  // Drops the list's hold on a sprite; during Update the hold moves to
  // m_released until the pass ends, so a callback that removes the sprite
  // being updated (or cleans the module) cannot destroy it under its own call.
  void Release(std::shared_ptr<AnimSprite>&& anim);

  std::shared_ptr<SpriteAnimConfig> m_config;
  int m_updating = 0;
  std::vector<std::shared_ptr<AnimSprite>> m_released;
};

}  // namespace Lumora::GameFramework
