// ImageEffect: an image that takes its sprite by name through the atlas
// module (the same contract as ImageEx) and, with m_useUV1, writes each
// vertex's place within the rectangle (0..1 both ways) into the second
// texture coordinate set for effect shaders.
#pragma once

#include <string>

#include "assets/ISpriteSetter.h"
#include "engine/ui/Image.h"

namespace Lumora::GameFramework {

class ImageEffect : public engine::Image, public ISpriteSetter {
 public:
  ImageEffect() = default;
  std::string TypeName() const override { return "ImageEffect"; }
  void Transfer(engine::Serializer& s) override;

  bool IsAwake() const override { return m_isAwake; }
  const std::string& SpriteNameForDownload() const override { return m_spriteNameForDownload; }
  void SetSpriteNameForDownload(const std::string& spriteName) override { m_spriteNameForDownload = spriteName; }
  void GetName(std::string& selfName, std::string& parentName) const override;
  using engine::Image::SetSprite;
  void SetSprite(engine::Sprite* sp, const std::string& atlasName) override;
  void SetSpriteName(const std::string& spriteName) override;

  bool m_useUV1 = false;
  std::string m_atlasName;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnPopulateMesh(engine::VertexHelper& vh) override;

 private:
  bool m_isAwake = false;
  std::string m_spriteNameForDownload;
};

}  // namespace Lumora::GameFramework
