/*
 * Drives clip animation, skeleton animation, touch gesture records and particle settings for
 * callers that hold a bare component pointer. Pointers normally pass through Need, which yields
 * the reference the calls work on. Many skeleton functions come in pairs: the overload taking a
 * transform looks up the skeleton component on the same game object, does nothing if there is
 * none, and otherwise forwards to the overload that does the work. Playback requests test a name
 * against the skeleton data before touching the track, and the UI ones finish by setting the
 * freeze flag. Nothing is kept here between calls; the changes live in the components passed in.
 */
#include "facade/EngineExtension.h"

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/ParticleSystem.h"
#include "engine/gesture/TouchGestures.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonImage.h"

namespace Lumora::GameFramework {

namespace {

using engine::RectTransform;
using engine::SkeletonAnimation;
using engine::SkeletonImage;

// Looks on the transform's own game object, not on its children or parents. The result is null
// when the object has no such component, so callers test it before use.
SkeletonImage* UISkeleton(RectTransform* cmpt) {
  return EngineExtension::Need(cmpt).gameObject()->GetComponent<SkeletonImage>();
}

SkeletonAnimation* SceneSkeleton(engine::Transform* cmpt) {
  return EngineExtension::Need(cmpt).gameObject()->GetComponent<SkeletonAnimation>();
}

// Missing skeleton data counts as an unknown name. Playback functions ask this first because
// handing the track an unknown name throws instead of being ignored.
bool Has(const engine::SkeletonParts& parts, const std::string& name) {
  return parts.skeletonData() && parts.skeletonData()->FindAnimation(name);
}

}  // namespace

// ---------------------------------------------------------------- legacy animation and animator

engine::AnimationState* EngineExtension::GetState(engine::Animation* animation, const std::string& name) {
  return Need(animation).GetState(name);
}

void EngineExtension::PlayAnimByName(engine::Animation* animation, const std::string& name) {
  Need(animation).Play(name);
}

// A null animation is skipped here, unlike in the neighbouring functions, which go through Need.
void EngineExtension::Play(engine::Animation* animation, const std::string& name, float time) {
  if (animation) animation->PlayAt(name, time);
}

void EngineExtension::SetSpeed(engine::Animation* animation, float speed) {
  // Speed is stored per state, so the whole set is walked; states that had different speeds end up
  // with the same one.
  for (engine::AnimationState* state : Need(animation).States()) state->SetSpeed(speed);
}

// Gives the length of the named clip, not the current playback position, and 0 for an unknown
// clip, so a caller dividing by the result has to handle 0.
float EngineExtension::GetAnimationTime(engine::Animation* animation, const std::string& clipName) {
  const engine::AnimationClip* clip = Need(animation).GetClip(clipName);
  return clip ? clip->length() : 0.0f;
}

bool EngineExtension::OnCheckPlayingState(engine::Animator* animator, int layIndex,
                                          const std::string& playingStateName) {
  return Need(animator).GetCurrentAnimatorStateInfo(layIndex).IsName(playingStateName);
}

// The layer index is ignored: clips are listed per controller, so the search covers the whole
// controller.
engine::AnimationClip* EngineExtension::GetClip(engine::Animator* animator, int /*layIndex*/,
                                                const std::string& clipName) {
  return GetClip(animator, clipName);
}

engine::AnimationClip* EngineExtension::GetClip(engine::Animator* animator, const std::string& clipName) {
  engine::RuntimeAnimatorController* controller = Need(animator).runtimeAnimatorController();
  if (!controller) return nullptr;
  // The first clip with a matching name wins; a later one of the same name cannot be reached
  // through this function.
  for (engine::AnimationClip* clip : controller->animationClips()) {
    if (clip->name() == clipName) return clip;
  }
  return nullptr;
}

float EngineExtension::GetClipLength(engine::Animator* animator, int layIndex, const std::string& clipName) {
  const engine::AnimationClip* clip = GetClip(animator, layIndex, clipName);
  return clip ? clip->length() : 0.0f;
}

float EngineExtension::GetAnimationTime(engine::Animator* animator, const std::string& clipName) {
  // The 0 has no effect on the result, because the lookup underneath ignores the layer.
  return GetClipLength(animator, 0, clipName);
}

// ---------------------------------------------------------------- skeletons

void EngineExtension::InitSkeleton(SkeletonImage* target) {
  // Runs both halves of the component's frame step at once with zero elapsed time, so the pose is
  // brought up to date without moving the animation forward. Update comes first because LateUpdate
  // works from the pose it leaves.
  Need(target).Update(0.0f);
  target->LateUpdate();
}

void EngineExtension::InitSkeleton(RectTransform* cmpt) {
  if (SkeletonImage* s = UISkeleton(cmpt)) InitSkeleton(s);
}

void EngineExtension::InitSkeleton(SkeletonAnimation* target) { Need(target).Update(0.0f); }

void EngineExtension::InitSkeleton(Transform* cmpt) {
  if (SkeletonAnimation* s = SceneSkeleton(cmpt)) InitSkeleton(s);
}

void EngineExtension::PlaySpecifySkeletonAnimation(SkeletonImage* target, const std::string& animationName,
                                                   bool isLoop, bool isPlay) {
  // An unknown name leaves both the current track and the freeze flag as they were.
  if (!Has(Need(target), animationName)) return;
  target->animationState()->SetAnimation(0, animationName, isLoop);
  // With isPlay false the animation is already on track 0 but stands still until
  // PlaySkeletonAnimation lifts the freeze.
  target->SetFreeze(!isPlay);
}

void EngineExtension::PlaySpecifySkeletonAnimation(RectTransform* cmpt, const std::string& animationName, bool isLoop,
                                                   bool isPlay) {
  if (SkeletonImage* s = UISkeleton(cmpt)) PlaySpecifySkeletonAnimation(s, animationName, isLoop, isPlay);
}

// isPlay has no effect for scene skeletons: the animation is set on track 0 whatever is passed,
// also when the call comes through the Transform overload.
void EngineExtension::PlaySpecifySkeletonAnimation(SkeletonAnimation* target, const std::string& animationName,
                                                   bool isLoop, bool /*isPlay*/) {
  if (!Has(Need(target), animationName)) return;
  target->animationState()->SetAnimation(0, animationName, isLoop);
}

void EngineExtension::PlaySpecifySkeletonAnimation(Transform* cmpt, const std::string& animationName, bool isLoop,
                                                   bool isPlay) {
  if (SkeletonAnimation* s = SceneSkeleton(cmpt)) PlaySpecifySkeletonAnimation(s, animationName, isLoop, isPlay);
}

void EngineExtension::PlayThenLoopSkeletonAnimation(SkeletonImage* target, const std::string& animName,
                                                    const std::string& animLoopName, bool isPlay) {
  if (!Has(Need(target), animName)) return;
  engine::SkeletalAnimationState& state = *target->animationState();
  // Both animations go on track 0: this call replaces what was playing, then the loop is queued
  // behind it. In the opposite order the queued loop would be thrown away.
  state.SetAnimation(0, animName, false);
  // An unknown loop name throws here, before the freeze flag.
  state.AddAnimation(0, animLoopName, true, 0.0f);
  target->SetFreeze(!isPlay);
}

void EngineExtension::PlayThenLoopSkeletonAnimation(RectTransform* cmpt, const std::string& animName,
                                                    const std::string& animLoopName, bool isPlay) {
  if (SkeletonImage* s = UISkeleton(cmpt)) PlayThenLoopSkeletonAnimation(s, animName, animLoopName, isPlay);
}

void EngineExtension::PlayThenLoopSkeletonAnimationEx(SkeletonImage* target, const std::string& animName,
                                                      const std::string& animLoopName, bool isPlay) {
  // The loop is mandatory and the first animation optional. Without the loop nothing changes; with
  // both, they play in sequence; with the loop alone, it starts at once and repeats.
  if (!Has(Need(target), animLoopName)) return;
  if (Has(*target, animName)) {
    PlayThenLoopSkeletonAnimation(target, animName, animLoopName, isPlay);
    return;
  }
  target->animationState()->SetAnimation(0, animLoopName, true);
  target->SetFreeze(!isPlay);
}

void EngineExtension::PlayThenLoopSkeletonAnimationEx(RectTransform* cmpt, const std::string& animName,
                                                      const std::string& animLoopName, bool isPlay) {
  if (SkeletonImage* s = UISkeleton(cmpt)) PlayThenLoopSkeletonAnimationEx(s, animName, animLoopName, isPlay);
}

// Pauses or resumes by the freeze flag alone; the track is not touched.
void EngineExtension::PlaySkeletonAnimation(SkeletonImage* target, bool isPlay) { Need(target).SetFreeze(!isPlay); }

void EngineExtension::PlaySkeletonAnimation(RectTransform* cmpt, bool isPlay) {
  if (SkeletonImage* s = UISkeleton(cmpt)) PlaySkeletonAnimation(s, isPlay);
}

void EngineExtension::ResetSkeletonAnimation(SkeletonImage* target) {
  // Slots return to the setup pose and the tracks are emptied, but bones are not reset and the
  // freeze flag stays. Either part may be null, so they are tested separately.
  if (engine::Skeleton* skeleton = Need(target).skeleton()) skeleton->SetSlotsToSetupPose();
  if (engine::SkeletalAnimationState* state = target->animationState()) state->ClearTracks();
}

void EngineExtension::ResetSkeletonAnimation(RectTransform* cmpt) {
  if (SkeletonImage* s = UISkeleton(cmpt)) ResetSkeletonAnimation(s);
}

void EngineExtension::SetSkeletonPlaySpeed(SkeletonImage* target, float timeScale) {
  Need(target).SetTimeScale(timeScale);
}

void EngineExtension::SetSkeletonPlaySpeed(RectTransform* cmpt, float timeScale) {
  if (SkeletonImage* s = UISkeleton(cmpt)) SetSkeletonPlaySpeed(s, timeScale);
}

void EngineExtension::SetSkeletonColor(SkeletonImage* target, const engine::Color& color) {
  Need(target).SetColor(color);
}

void EngineExtension::SetSkeletonColor(RectTransform* cmpt, const engine::Color& color) {
  if (SkeletonImage* s = UISkeleton(cmpt)) SetSkeletonColor(s, color);
}

void EngineExtension::SetSkeletonColorAlpha(SkeletonImage* target, float alpha) {
  // Copies the current colour and swaps just the alpha, so the tint survives: (1, 0.5, 0, 1) with
  // alpha 0.3 becomes (1, 0.5, 0, 0.3).
  engine::Color c = Need(target).color();
  c.a = alpha;
  target->SetColor(c);
}

void EngineExtension::SetSkeletonColorAlpha(RectTransform* cmpt, float alpha) {
  if (SkeletonImage* s = UISkeleton(cmpt)) SetSkeletonColorAlpha(s, alpha);
}

void EngineExtension::SetSkeletonSkin(RectTransform* cmpt, const std::string& skinName) {
  SkeletonImage* s = UISkeleton(cmpt);
  if (!s || !s->skeleton() || skinName.empty()) return;
  s->skeleton()->SetSkin(skinName);
  // A new skin does not by itself replace the attachments already showing; resetting the slots
  // picks them up from it. The reset also wipes what the running animation had set on the slots,
  // hence the Apply that follows.
  s->skeleton()->SetSlotsToSetupPose();
  s->animationState()->Apply(*s->skeleton());
}

// ---------------------------------------------------------------- gesture records

void EngineExtension::GetGesturePos(const engine::gesture::Gesture& gesture, float& x, float& y) {
  x = gesture.position.x;
  y = gesture.position.y;
}

void EngineExtension::GetGestureDeltaPos(const engine::gesture::Gesture& gesture, float& x, float& y) {
  x = gesture.deltaPosition.x;
  y = gesture.deltaPosition.y;
}

engine::GameObject* EngineExtension::GetPickedObject(const engine::gesture::Gesture& gesture) {
  return gesture.pickedObject.Get();
}

int EngineExtension::GetGestureSwipe(const engine::gesture::Gesture& gesture) {
  const int swipe = static_cast<int>(gesture.swipe);
  // Values from 1 to 9 pass through and the rest become 0: 4 gives 4, while 10 and -1 give 0.
  return swipe >= 1 && swipe <= 9 ? swipe : 0;
}

// ---------------------------------------------------------------- particles

void EngineExtension::SetParticleSystemStartColor(engine::ParticleSystem* particle, const engine::Color& c) {
  // Replaces the start colour and keeps no copy, so a caller who wants the old one back has to
  // read it beforehand.
  Need(particle).main().SetStartColor(c);
}

void EngineExtension::SetMaxParticles(engine::ParticleSystem* particle, int maxParticles) {
  Need(particle).main().SetMaxParticles(maxParticles);
}

void EngineExtension::SetParticleRadius(engine::ParticleSystem* particle, float radius) {
  Need(particle).shape().SetRadius(radius);
}

}  // namespace Lumora::GameFramework
