// A stand-in for the skeletal animation runtime, as far as the client uses
// it: skeleton data (animations with durations and skins, by name), the
// skeleton (its skin and the pose last applied), an animation state with
// numbered tracks (set, queue after, clear), and the two components that
// hold them: SkeletonImage, a UI graphic with a time scale and a freeze
// flag, and SkeletonAnimation, a scene component without a freeze flag.
// Nothing is drawn: a rebuild counts, a pose records the animation and time.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct SkeletalAnimation {
  std::string name;
  float duration = 0.0f;
};

class SkeletonData {
 public:
  void AddAnimation(std::string name, float duration) { m_animations.push_back({std::move(name), duration}); }
  void AddSkin(std::string name) { m_skins.push_back(std::move(name)); }
  // Null for an unknown name.
  const SkeletalAnimation* FindAnimation(const std::string& name) const;
  bool HasSkin(const std::string& name) const;
  const std::vector<SkeletalAnimation>& animations() const { return m_animations; }

 private:
  std::vector<SkeletalAnimation> m_animations;
  std::vector<std::string> m_skins;
};

// The package's error for a name the data does not hold.
class SkeletalError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {}
  const std::string& skinName() const { return m_skin; }
  // Throws SkeletalError for an unknown skin.
  void SetSkin(const std::string& name);
  // Slots back to the setup pose (the pose below forgets its animation).
  void SetSlotsToSetupPose();
  void SetToSetupPose();
  // The pose: the animation and time applied last ("" in the setup pose).
  const std::string& poseAnimation() const { return m_poseAnimation; }
  float poseTime() const { return m_poseTime; }
  int setupPoseCount() const { return m_setupPoses; }
  void Pose(const std::string& animation, float time) {
    m_poseAnimation = animation;
    m_poseTime = time;
  }

 private:
  std::shared_ptr<const SkeletonData> m_data;
  std::string m_skin;
  std::string m_poseAnimation;
  float m_poseTime = 0.0f;
  int m_setupPoses = 0;
};

struct TrackEntry {
  const SkeletalAnimation* animation = nullptr;
  bool loop = false;
  float delay = 0.0f;
  float trackTime = 0.0f;
  float timeScale = 1.0f;  // multiplies the state's step; 0 holds the entry where it is set
};

class SkeletalAnimationState {
 public:
  explicit SkeletalAnimationState(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {}
  // Replaces the track's animation and its queue; throws SkeletalError for an unknown name.
  TrackEntry& SetAnimation(int track, const std::string& name, bool loop);
  // Queues after the track's last entry, starting delay seconds after it ends
  // (at once on an empty track); throws SkeletalError for an unknown name.
  TrackEntry& AddAnimation(int track, const std::string& name, bool loop, float delay);
  void ClearTracks() { m_tracks.clear(); }
  // The playing entry of the track, or null.
  const TrackEntry* GetCurrent(int track) const;
  TrackEntry* GetCurrent(int track);
  // The entries waiting after the playing one.
  int QueuedCount(int track) const;
  int trackCount() const { return static_cast<int>(m_tracks.size()); }
  void Update(float dt);
  // Poses the skeleton with every track's current entry (the highest track last).
  void Apply(Skeleton& skeleton) const;

 private:
  const SkeletalAnimation& Find(const std::string& name) const;
  std::shared_ptr<const SkeletonData> m_data;
  std::vector<std::vector<TrackEntry>> m_tracks;  // per track: current first, then the queue
};

// The graphic and the component share their skeleton parts.
class SkeletonParts {
 public:
  // A new skeleton and state over the data.
  void Initialize(std::shared_ptr<const SkeletonData> data);
  const SkeletonData* skeletonData() const { return m_data.get(); }
  Skeleton* skeleton() const { return m_skeleton.get(); }
  SkeletalAnimationState* animationState() const { return m_state.get(); }

 private:
  std::shared_ptr<const SkeletonData> m_data;
  std::unique_ptr<Skeleton> m_skeleton;
  std::unique_ptr<SkeletalAnimationState> m_state;
};

class SkeletonImage : public Graphic, public SkeletonParts {
 public:
  std::string TypeName() const override { return "SkeletonImage"; }

  float timeScale() const { return m_timeScale; }
  void SetTimeScale(float scale) { m_timeScale = scale; }
  bool freeze() const { return m_freeze; }
  void SetFreeze(bool freeze) { m_freeze = freeze; }
  // Advances the state by dt times the time scale and applies it to the skeleton.
  void Update(float dt);
  // Rebuilds the drawn mesh from the skeleton, unless frozen.
  void LateUpdate() override;
  // Times the mesh was rebuilt, and the pose it shows.
  int meshRebuilds() const { return m_meshRebuilds; }
  const std::string& meshAnimation() const { return m_meshAnimation; }
  float meshTime() const { return m_meshTime; }

 protected:
  void Update() override;

 private:
  float m_timeScale = 1.0f;
  bool m_freeze = false;
  int m_meshRebuilds = 0;
  std::string m_meshAnimation;
  float m_meshTime = 0.0f;
};

// The scene-object form: the data comes from its data asset.
class SkeletonRenderer : public Behaviour, public SkeletonParts {
 public:
  std::string TypeName() const override { return "SkeletonRenderer"; }
};

class SkeletonAnimation : public SkeletonRenderer {
 public:
  std::string TypeName() const override { return "SkeletonAnimation"; }
  void Update(float dt);

 protected:
  void Update() override;
};

}  // namespace engine
