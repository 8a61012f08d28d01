// The animator: one interface (Animator) and its headless implementation,
// which keeps layer 0's state and records what it was asked. A controller
// (RuntimeAnimatorController) holds the clips; every animator using it sees
// the same clips, events included. Headless, every clip is a state of its
// own name; SetTrigger(name) plays that state from 0. The animator advances
// in the engine's animation phase and sends the events it passes to its
// object's receivers (engine/AnimationEvent.h).
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/AnimationPhase.h"
#include "engine/Asset.h"
#include "engine/Component.h"

namespace engine {

class RuntimeAnimatorController final : public Asset {
 public:
  static RuntimeAnimatorController* Create(std::string name = {});
  // Adds a clip (a copy); the returned clip is the one every user shares.
  AnimationClip* AddClip(const AnimationClip& clip);
  // In the order added.
  std::vector<AnimationClip*> animationClips() const;
  AnimationClip* FindClip(const std::string& name) const;
  // The live controller of that name, or null.
  static RuntimeAnimatorController* FindLive(const std::string& name);

 private:
  friend class Asset;
  explicit RuntimeAnimatorController(std::string name) : Asset(std::move(name)) {}
  std::vector<std::unique_ptr<AnimationClip>> m_clips;
};

struct AnimatorStateInfo {
  std::string name;
  // Cycles played: 1.5 is halfway through the second cycle of a looping clip.
  float normalizedTime = 0.0f;
  float length = 0.0f;
  float speed = 1.0f;
  float speedMultiplier = 1.0f;
  bool loop = false;
  bool IsName(const std::string& stateName) const { return name == stateName; }
};

struct AnimatorClipInfo {
  AnimationClip* clip = nullptr;
  float weight = 1.0f;
};

class Animator : public Behaviour, public AnimatedBehaviour {
 public:
  static constexpr float kDefaultTime = -std::numeric_limits<float>::infinity();

  std::string TypeName() const override { return "Animator"; }
  // "controller": {"name", "clips": [{"name", "length", "loop", "events":
  // [{"time", "functionName", "stringParameter"}]}]}; animators naming the
  // same live controller share it.
  void Transfer(Serializer& s) override;

  RuntimeAnimatorController* runtimeAnimatorController() const { return m_controller.Get(); }
  void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);
  float speed() const { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }
  // A controller is set and the object is active: the state can be read.
  bool hasBoundPlayables() const;
  int layerCount() const { return 1; }

  // Plays the state of that name (layer 0 or -1); the default time starts
  // it from 0. An unknown name changes nothing.
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = kDefaultTime);
  void SetTrigger(const std::string& name);
  // Fades into the state over a share of its length; headless, the state
  // plays from 0 at once and the duration is kept (tests read it).
  void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1);
  float lastCrossFadeDuration() const { return m_lastCrossFade; }
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
  // The state's speed and multiplier (both 1 unless set).
  void SetStateSpeed(float speed, float multiplier = 1.0f);

  // What was played, in order: the state names (tests).
  const std::vector<std::string>& plays() const { return m_plays; }
  const std::vector<std::string>& triggers() const { return m_triggers; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void AdvanceAnimation(float dt) override;

 private:
  Ref<RuntimeAnimatorController> m_controller;
  AnimationClip* m_clip = nullptr;
  float m_normalizedTime = 0.0f;
  float m_speed = 1.0f;
  float m_stateSpeed = 1.0f;
  float m_multiplier = 1.0f;
  bool m_fresh = false;
  float m_lastCrossFade = 0.0f;
  std::vector<std::string> m_plays;
  std::vector<std::string> m_triggers;
};

}  // namespace engine
