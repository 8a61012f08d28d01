// ImageSprite: shows a sprite-frame animation (AnimSprite) through the
// ImageEx on its object. The image draws with its own copy of the skin's
// material; each frame change writes the frame's atlas placement into it
// ("_Position"), and every frame the animation's scale, offset and mirroring
// go onto the rectangle. Everything but Position and Size needs Init first.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Vector.h"
#include "fx/sprite/AnimSprite.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Lumora::GameFramework {

class ImageEx;

class ImageSprite : public engine::Behaviour {
 public:
  static constexpr const char* Property_Position = "_Position";
  static constexpr const char* Property_Color = "_Color";
  static constexpr float PerUnit = 100.0f;

  ImageSprite() = default;
  std::string TypeName() const override { return "ImageSprite"; }

  // Binds a new animation for the key's data (from RenderAnimModule's sprite
  // configuration); throws when the key has no data. `skin` is not used.
  void Init(engine::Material* mat, const std::string& key, const std::string& skin);
  void ChangeVisible(bool visible);
  void ChangeLayer(int layer);
  void UpdateColor();
  void Play(const std::string& anim, bool loop);
  void SetSpeed(float speed);
  void SetAngle(float angle);
  void SetDefaultAnimation(const std::string& anim);
  void Stop();
  void Resume();
  float GetAnimLength(const std::string& anim);

  const engine::Vector3& Position() const { return mPosition; }
  void SetPosition(const engine::Vector3& position) { mPosition = position; }
  engine::Vector2 Size() const;
  void SetSize(const engine::Vector2& size);
  std::string AnimName();

  bool mIsInit = false;
  engine::Ref<ImageEx> mImage;
  std::shared_ptr<AnimSprite> mAnim;
  engine::Ref<engine::GameObject> mGo;
  engine::Ref<engine::RectTransform> mTran;
  engine::Ref<engine::Material> mMat;
  int animIndex = -1;
  bool isMirror = false;
  SpriteAnimData::SpriteSkinItem* mSkin = nullptr;  // the animation's skin
  engine::Vector3 spritePosition;
  engine::Vector3 mPosition;

 protected:
  void Start() override;
  void Update() override;

 private:
  // The animation, held by the caller for its call; throws before Init.
  std::shared_ptr<AnimSprite> Anim(const char* operation);
};

}  // namespace Lumora::GameFramework
