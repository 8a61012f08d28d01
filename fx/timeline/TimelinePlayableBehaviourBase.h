// The base of the custom clip behaviours: start, frame and end reach the
// subclass only while active; the behaviour is itself a notification (id
// "Behaviour") pushed to the graph's first output at start or end when asked.
// Also the two small templates every custom track is made of: the clip asset
// (a template behaviour, copied into each built graph) and the track.
#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/PlayableBehaviour.h"
#include "engine/Serializer.h"
#include "engine/TimelineAsset.h"

namespace engine {
class GameObject;
}

namespace Lumora::GameFramework {

class TimelinePlayableBehaviourBase : public engine::PlayableBehaviour, public engine::INotification {
 public:
  std::string propertyName = "Behaviour";
  bool isPlaying = false;
  bool isActive = true;
  bool isNotifyOnPlayStart = false;
  bool isNotifyOnPlayEnd = false;
  std::string otherFlag;

  std::string id() const override { return propertyName; }

  void OnBehaviourPlay(engine::TimelinePlayable& playable, const engine::FrameData& info) final;
  void ProcessFrame(engine::TimelinePlayable& playable, const engine::FrameData& info,
                    engine::Object* playerData) final;
  void OnBehaviourPause(engine::TimelinePlayable& playable, const engine::FrameData& info) final;

  virtual void OnPlayStart(engine::TimelinePlayable& /*playable*/, const engine::FrameData& /*info*/) {}
  virtual void OnPlayEnd(engine::TimelinePlayable& /*playable*/, const engine::FrameData& /*info*/) {}
  virtual void OnPlayUpdate(engine::TimelinePlayable& /*playable*/, const engine::FrameData& /*info*/,
                            engine::Object* /*playerData*/) {}

  // The template's fields as clip data carries them.
  virtual void Transfer(engine::Serializer& s);

 private:
  void Notify(const engine::TimelinePlayable& playable);
};

// The bound object as a T: the object itself, or T on a bound scene object.
template <typename T>
T* BoundAs(engine::Object* playerData);

// For tracks that act once per clip start: the bound target, found on first
// use and kept in `target`; null while unbound (tried again next frame) and
// once `done` is set, which it sets when it hands the target out.
template <typename T>
T* BindOnce(engine::Ref<T>& target, bool& done, engine::Object* playerData);

// A clip asset holding its template behaviour B.
template <typename B>
class TimelineBehaviourAsset : public engine::PlayableAsset {
 public:
  B template_;
  std::unique_ptr<engine::PlayableBehaviour> CreatePlayable(engine::PlayableDirector& /*director*/,
                                                            engine::GameObject* /*owner*/) override {
    return std::make_unique<B>(template_);
  }
  void Transfer(engine::Serializer& s) override { template_.Transfer(s); }
};

// A track whose clips are assets of type A.
template <typename A>
class TimelineTrackOf : public engine::TrackAsset {
 public:
  using AssetType = A;
  std::shared_ptr<engine::PlayableAsset> CreateClipAsset() override { return std::make_shared<A>(); }
};

}  // namespace Lumora::GameFramework

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

template <typename T>
T* BoundAs(engine::Object* playerData) {
  if (auto* typed = dynamic_cast<T*>(playerData)) return typed;
  if (auto* go = dynamic_cast<engine::GameObject*>(playerData)) return go->GetComponent<T>();
  return nullptr;
}

template <typename T>
T* BindOnce(engine::Ref<T>& target, bool& done, engine::Object* playerData) {
  if (done) return nullptr;
  if (!target) target = engine::Ref<T>(BoundAs<T>(playerData));
  T* bound = target.Get();
  if (bound) done = true;
  return bound;
}

}  // namespace Lumora::GameFramework
