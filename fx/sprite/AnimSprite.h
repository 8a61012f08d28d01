// AnimSprite: the sprite-frame animation of one figure: the animation by
// name (looping, stopping at its end, or falling back to the default), the
// facing direction from an angle (equal sectors with a small dead band
// between neighbours, or the clips' own sectors), the frame for the time and
// the position and scales that renderers draw with.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "fx/sprite/AnimBase.h"
#include "fx/sprite/SpriteAnimData.h"

namespace Lumora::GameFramework {

class AnimSprite final : public AnimBase {
 public:
  static constexpr float ANGLE_MAX = 360.0f;
  static constexpr float OFFSET_X = 100.0f;
  static constexpr float OFFSET_Y = 10.0f;
  static constexpr float AngleOffset = 0.5f;

  AnimSprite() = default;

  // Takes the skin and the custom-angle flag from the figure, which must be
  // set first (throws otherwise). The key is not used.
  void Init(const std::string& key) override;
  void SetDefaultAnimation(const std::string& anim) override;
  void Play(const std::string& animName, bool loop) override;
  // With the animation's own loop flag, from normalizedTime (mod 1) of it.
  void Play(const std::string& animName, float normalizedTime);
  void Stop() override { isPlaying = false; }
  void Resume() override { isPlaying = true; }
  void Update(float dt) override { Advance(dt); }
  // Update's body; true when it ran code outside the sprite (a play
  // callback, a fall back to the default, the log of a missing frame) that
  // may have changed other sprites.
  bool Advance(float dt);
  void ReplaceData(AnimBase& anim) override;
  float GetAnimLength(const std::string& anim) override;
  using AnimBase::SetScale;
  void SetScale(float x, float y, float z) override;

  // The direction for the facing; -1 (not applied) for a custom-angle
  // figure whose clips do not cover the angle.
  int SetAngle(const engine::Vector3& direct);
  int SetAngle(float angle);
  void SetFixZ(bool fix, float z) {
    fixZ = fix;
    fixZOffset = z;
  }
  void SetFixAngleCurve(bool fix);
  bool FixAngleCurve() const { return fixAngleCurve; }
  void ResetScale();
  float GetDuration(const std::string& anim) const;
  std::vector<std::string> GetAnimList() const;
  void SetFrameByTime(float time);
  void SetFrameByNormalize(float normalTime);

  // Asks for the three cache lines an update and a frame change read (from
  // OnPlayUpdate's emptiness word on), for loops that walk many sprites.
  void PrefetchFrame() const {
    const char* first = reinterpret_cast<const char*>(&OnPlayUpdate) + kHotLineSkip;
    __builtin_prefetch(first, 1);
    __builtin_prefetch(first + 64, 1);
    __builtin_prefetch(first + 128, 1);
  }
  // Asks for the line an animation's end reads (the emptiness words of
  // OnPlayStart and OnPlayEnd).
  void PrefetchEnd() const { __builtin_prefetch(reinterpret_cast<const char*>(&OnPlayUpdate) + kHotLineSkip - 64); }
  // Whether the next Advance(dt) reaches the end of the animation; reads
  // only the hot lines.
  bool EndsWithin(float dt) const {
    return isPlaying && animData && m_animTime + m_PlaySpeed * dt >= animData->length;
  }
  // OnPlayUpdate's callable storage, before its emptiness word.
  static constexpr size_t kHotLineSkip = 16;

  void SetAnimData(std::shared_ptr<SpriteAnimData> data) { animItem = std::move(data); }
  const std::shared_ptr<SpriteAnimData>& AnimData() const { return animItem; }
  float Angle() const { return mAngle; }
  int Direction() const { return mDirection; }
  int AnimIndex() const { return animIndex; }
  const engine::Vector3& SourceScale() const { return sourceScale; }
  engine::Material* Material() const;
  std::string MaterialName() const;
  std::string Key() const;
  std::string Skin() const;
  float NormalizedTime() const;

  // Read by every frame's update and draw: the rest of the base's hot
  // lines, the flags first in the base's tail padding.
  bool fixSpritePos = false;
  bool fixZ = false;
  int animIndex = -1;
  const SpriteAnimData::AnimData* animData = nullptr;
  const SpriteAnimData::AnimClip* animClip = nullptr;
  const SpriteAnimData::SpriteInfo* animSkinInfo = nullptr;
  // Read when the frame changes (and with the flags above when they are set).
  SpriteAnimData::SpriteSkinItem* animSkin = nullptr;
  engine::Vector2 spriteScale{1.0f, 1.0f};
  engine::Vector3 sourceScale{1.0f, 1.0f, 0.0f};
  float fixZOffset = 0.0f;
  engine::Vector2 spritePos;
  // Its stored pointer ends the hot lines.
  std::shared_ptr<SpriteAnimData> animItem;
  float mAngle = 0.0f;
  int mDirection = 0;
  int mDirectionCount = 0;
  float mAngleSnap = 0.0f;
  bool customAngle = false;
  bool fixAngleCurve = false;
  bool AutoPlayNextAnimation = true;
  engine::AnimationCurve mCurve;

 private:
  void Start(const SpriteAnimData::AnimData* data, const std::string& name, bool loop, float time);
  void ReportStop();
  // False when the frame is missing from the skin (logged).
  bool DoPlay();
  bool ChangeFrame(int index);
  // The time passed the length: loop, stop or fall back to the default;
  // true when it ran a callback or played the default.
  bool ReachEnd(float length);
  void UpdatePosition();
  int CaclDirect(float a) const;
  bool FixOffset(int d) const;
  void SetDirection(int direct, bool force);
};

}  // namespace Lumora::GameFramework
