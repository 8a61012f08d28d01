#include "engine/ui/SkeletonImage.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace engine {

const SkeletalAnimation* SkeletonData::FindAnimation(const std::string& name) const {
  for (const SkeletalAnimation& a : m_animations) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

bool SkeletonData::HasSkin(const std::string& name) const {
  return std::find(m_skins.begin(), m_skins.end(), name) != m_skins.end();
}

void Skeleton::SetSkin(const std::string& name) {
  if (!m_data || !m_data->HasSkin(name)) throw SkeletalError("Skin not found: " + name);
  m_skin = name;
}

void Skeleton::SetSlotsToSetupPose() {
  m_poseAnimation.clear();
  m_poseTime = 0.0f;
  ++m_setupPoses;
}

void Skeleton::SetToSetupPose() { SetSlotsToSetupPose(); }

const SkeletalAnimation& SkeletalAnimationState::Find(const std::string& name) const {
  const SkeletalAnimation* a = m_data ? m_data->FindAnimation(name) : nullptr;
  if (!a) throw SkeletalError("Animation not found: " + name);
  return *a;
}

TrackEntry& SkeletalAnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  const SkeletalAnimation& a = Find(name);
  if (track < 0) throw std::out_of_range("track index");
  if (static_cast<int>(m_tracks.size()) <= track) m_tracks.resize(static_cast<size_t>(track) + 1);
  auto& entries = m_tracks[static_cast<size_t>(track)];
  entries.assign(1, TrackEntry{&a, loop, 0.0f, 0.0f});
  return entries.front();
}

TrackEntry& SkeletalAnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  const SkeletalAnimation& a = Find(name);
  if (track < 0) throw std::out_of_range("track index");
  if (static_cast<int>(m_tracks.size()) <= track) m_tracks.resize(static_cast<size_t>(track) + 1);
  auto& entries = m_tracks[static_cast<size_t>(track)];
  entries.push_back(TrackEntry{&a, loop, delay, 0.0f});
  return entries.back();
}

const TrackEntry* SkeletalAnimationState::GetCurrent(int track) const {
  if (track < 0 || track >= static_cast<int>(m_tracks.size())) return nullptr;
  const auto& entries = m_tracks[static_cast<size_t>(track)];
  return entries.empty() ? nullptr : &entries.front();
}

int SkeletalAnimationState::QueuedCount(int track) const {
  if (track < 0 || track >= static_cast<int>(m_tracks.size())) return 0;
  const auto& entries = m_tracks[static_cast<size_t>(track)];
  return entries.empty() ? 0 : static_cast<int>(entries.size()) - 1;
}

TrackEntry* SkeletalAnimationState::GetCurrent(int track) {
  if (track < 0 || track >= static_cast<int>(m_tracks.size())) return nullptr;
  auto& entries = m_tracks[static_cast<size_t>(track)];
  return entries.empty() ? nullptr : &entries.front();
}

void SkeletalAnimationState::Update(float dt) {
  for (auto& entries : m_tracks) {
    if (entries.empty()) continue;
    TrackEntry* current = &entries.front();
    current->trackTime += dt * current->timeScale;
    // A queued entry takes over once the current one has played out and its delay passed.
    while (entries.size() > 1 && !current->loop &&
           current->trackTime >= current->animation->duration + entries[1].delay) {
      const float over = current->trackTime - current->animation->duration - entries[1].delay;
      entries.erase(entries.begin());
      current = &entries.front();
      current->trackTime = over;
    }
  }
}

void SkeletalAnimationState::Apply(Skeleton& skeleton) const {
  for (const auto& entries : m_tracks) {
    if (entries.empty()) continue;
    const TrackEntry& e = entries.front();
    const float d = e.animation->duration;
    float t = e.trackTime;
    if (d > 0.0f) t = e.loop ? std::fmod(t, d) : std::min(t, d);
    skeleton.Pose(e.animation->name, t);
  }
}

void SkeletonParts::Initialize(std::shared_ptr<const SkeletonData> data) {
  m_data = std::move(data);
  m_skeleton = std::make_unique<Skeleton>(m_data);
  m_state = std::make_unique<SkeletalAnimationState>(m_data);
}

void SkeletonImage::Update(float dt) {
  if (!animationState()) return;
  animationState()->Update(dt * m_timeScale);
  animationState()->Apply(*skeleton());
}

void SkeletonImage::Update() {
  if (!m_freeze) Update(Time::DeltaTime());
}

void SkeletonImage::LateUpdate() {
  if (m_freeze || !skeleton()) return;
  ++m_meshRebuilds;
  m_meshAnimation = skeleton()->poseAnimation();
  m_meshTime = skeleton()->poseTime();
}

void SkeletonAnimation::Update(float dt) {
  if (!animationState()) return;
  animationState()->Update(dt);
  animationState()->Apply(*skeleton());
}

void SkeletonAnimation::Update() { Update(Time::DeltaTime()); }

}  // namespace engine
