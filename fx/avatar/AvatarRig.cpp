/*
 * Plays baked clips by turning the current time into a row of the animation texture. Play selects
 * a clip, OnUpdate advances its time, and Refresh sends the new shader offset to the renderers,
 * poses the listed bones from the same texture and fires the events that were passed. Awake must
 * have sized the bone tables and read the texture's dimensions before bones can follow. Event and
 * start handlers may replace the clip or destroy the rig, so code that goes on after them checks a
 * Ref to itself first.
 */
#include "fx/avatar/AvatarRig.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "fx/avatar/AvatarRigUpdater.h"

namespace Lumora::GameFramework {

using engine::Vector3;

int AvatarRigTexel::Column(float xOffset, int width) {
  const float scaled = xOffset * static_cast<float>(width);
  const float centred = scaled - 0.5f;
  return static_cast<int>(std::nearbyint(centred));
}

// t runs from 0 to 1 along the clip's strip: offset 0.5, length 0.25 and t 0.5 give v 0.625, which
// at height 100 is 62.5 and so row 62.
int AvatarRigTexel::Row(float yOffset, float yLength, float t, int height) {
  const float v = yOffset + yLength * t;
  const float scaled = v * static_cast<float>(height);
  const float centred = scaled - 0.5f;
  return static_cast<int>(std::nearbyint(centred));
}

void AvatarRig::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("BindPosesName", BindPosesName);
  s.Field("Renderers", Renderers);
  s.Field("Bones", Bones);
  s.Field("DefaultAnimName", DefaultAnimName);
  s.Field("DefaultAnimCycleOffset", DefaultAnimCycleOffset);
  s.Field("EnableJobSystem", EnableJobSystem);
  s.Field("ReplayInEnable", ReplayInEnable);
}

void AvatarRig::Awake() {
  m_useJobSystem = AvatarRigUpdater::GlobalEnableJobSystem && EnableJobSystem;
  AvatarRigConfig* config = Config.Get();
  if (!config) return;
  m_shaderOffset.x = Bindposes.x;
  m_shaderOffset.y = Bindposes.y;
  // A named bind pose overrides the Bindposes pair.
  if (!BindPosesName.empty()) {
    const engine::Vector2 poses = config->GetBindPoses(BindPosesName);
    m_shaderOffset.x = poses.x;
    m_shaderOffset.y = poses.y;
  }
  // Written before any clip plays, so the renderers have their bind pose even when there is no
  // default animation.
  WriteOffset();
  if (engine::Texture2D* texture = config->texture.Get()) {
    m_width = texture->width();
    m_height = texture->height();
  }
  // Both tables run parallel to Bones; -1 marks a bone that is missing or unknown to the config
  // and is left untouched.
  m_boneIndexes.assign(Bones.size(), -1);
  m_boneOffsets.assign(Bones.size(), -1);
  for (size_t i = 0; i < Bones.size(); ++i) {
    engine::Transform* bone = Bones[i].Get();
    int index = 0;
    // A bone takes three texels side by side, so bone 5 starts 15 columns into a frame's row.
    if (bone && config->FindBoneIndex(bone->gameObject()->Name(), index)) m_boneIndexes[i] = 3 * index;
  }
  // A clip that was started before Awake is kept.
  if (!m_clip && !DefaultAnimName.empty()) Play(DefaultAnimName, DefaultAnimCycleOffset);
}

void AvatarRig::OnEnable() {
  if (!engine::Application::IsPlaying()) return;
  AvatarRigUpdater::Instance().AddTarget(this);
  if (ReplayInEnable && m_clip) {
    // The jump back to 0 is below the last event time, so RunEvents treats it as a new round.
    m_currentTime = 0.0f;
    Refresh();
  }
  onSwitchEnable.Invoke(true);
}

void AvatarRig::OnDisable() {
  if (!engine::Application::IsPlaying()) return;
  AvatarRigUpdater::Instance().RemoveTarget(this);
  onSwitchEnable.Invoke(false);
}

void AvatarRig::OnDestroy() {
  // A disabled rig has left the updater already; a second removal changes nothing.
  if (AvatarRigUpdater::Exists()) AvatarRigUpdater::Instance().RemoveTarget(this);
  m_events.clear();
}

bool AvatarRig::FindClip(const std::string& animName, const AvatarRigConfig::ClipConfig*& clip) {
  AvatarRigConfig* config = Config.Get();
  clip = nullptr;
  return config && config->FindClipConfig(animName, clip);
}

// Returns false, with the running clip untouched, when the name is unknown. A ratio of 0.25 on a 2
// second clip starts at 0.5; events up to that point fire in the first Refresh, because the cursor
// starts at 0.
bool AvatarRig::Play(const std::string& animName, float ratio) {
  const AvatarRigConfig::ClipConfig* clip = nullptr;
  if (!FindClip(animName, clip)) return false;
  m_clip = *clip;
  m_playing = true;
  m_lastEventTime = 0.0f;
  m_lastEventIndex = 0;
  m_wrapped = false;
  m_currentTime = m_clip->duration * ratio;
  m_shaderOffset.z = m_clip->xOffset;
  // The new state is complete before onPlayStart, so a handler that calls Play itself wins and the
  // Refresh below shows its clip. If the handler destroys the rig, nothing more is touched.
  engine::Ref<AvatarRig> self(this);
  onPlayStart.Invoke(animName, ratio);
  if (!self) return true;
  Refresh();
  return true;
}

void AvatarRig::SetSpeed(float speed) {
  m_speed = speed;
  onSpeedChange.Invoke(speed);
}

void AvatarRig::SetCurrentRatio(float ratio) {
  if (!m_clip) return;
  // Setting a ratio stops the clock, yet the Refresh still fires events lying between the old time
  // and the new one.
  m_playing = false;
  m_currentTime = m_clip->duration * ratio;
  Refresh();
}

void AvatarRig::SetFrameByTime(float time) {
  if (!m_clip) return;
  const float duration = m_clip->duration;
  if (time > duration) {
    if (m_clip->loop && duration > 0.0f) {
      // Drops whole rounds: time 5 on a 2 second loop becomes 1. A time equal to the duration is
      // not wrapped and shows the end.
      time = std::clamp(time - duration * std::floor(time / duration), 0.0f, duration);
    } else {
      time = duration;
    }
  }
  m_currentTime = time;
  Refresh();
}

void AvatarRig::SetControllerVisible(bool visible) {
  m_visible = visible;
  SetEnabled(visible);
}

void AvatarRig::WriteOffset() { SetBlockVectorValue(AvatarRigDefine::OFFSET, m_shaderOffset.x, m_shaderOffset.y,
                                                    m_shaderOffset.z, m_shaderOffset.w); }

void AvatarRig::SetBlockVectorValue(const std::string& id, float x, float y, float z, float w) {
  for (const auto& ref : Renderers) {
    engine::MeshRenderer* renderer = ref.Get();
    if (!renderer) continue;
    // Reads the renderer's block back first, so properties set by others survive; m_block is just
    // scratch space refilled for each renderer.
    renderer->GetPropertyBlock(m_block);
    m_block.SetVector(id, {x, y, z, w});
    renderer->SetPropertyBlock(m_block);
  }
}

void AvatarRig::SetBlockFloatValue(const std::string& id, float value) {
  for (const auto& ref : Renderers) {
    engine::MeshRenderer* renderer = ref.Get();
    if (!renderer) continue;
    renderer->GetPropertyBlock(m_block);
    m_block.SetFloat(id, value);
    renderer->SetPropertyBlock(m_block);
  }
}

void AvatarRig::OnUpdate(float dt) {
  if (!m_playing || !m_clip) return;
  m_currentTime += m_speed * dt;
  const float duration = m_clip->duration;
  if (m_currentTime >= duration) {
    if (m_clip->loop) {
      // The flag is needed because a long step can land past the old time: on a 1 second loop, 0.2
      // plus 1.1 wraps to 0.3, which looks like plain progress.
      m_wrapped = true;
      m_currentTime = duration > 0.0f
                          ? std::clamp(m_currentTime - duration * std::floor(m_currentTime / duration), 0.0f, duration)
                          : 0.0f;
    } else {
      // Copied because an end handler may call Play and overwrite m_clip.
      const std::string ended = m_clip->name;
      engine::Ref<AvatarRig> self(this);
      // The end events run before the next clip is chosen, while the ended clip and its cursor are
      // still in place.
      RunEvents();
      if (!self || !m_clip) return;
      // The same name with a time below the old duration means a handler restarted the clip.
      const bool replaced = m_clip->name != ended || m_currentTime < duration;
      if (m_clip->autoPlayNext && m_autoPlayNext) {
        std::string next;
        AvatarRigConfig* config = Config.Get();
        // Falls back to the default animation when the config names no successor.
        if (!config || !config->FindNextAnimation(m_clip->name, next)) next = DefaultAnimName;
        // An empty next name lets a clip a handler started go on; one that
        // nothing replaced stops at its last frame below.
        if (next.empty() && replaced) {
          Refresh();
          return;
        }
        if (!next.empty() && Play(next, 0.0f)) {
          if (self) Refresh();
          return;
        }
        if (!self) return;
      }
      m_playing = false;
      m_currentTime = m_clip->duration;
      // The end's events have run: the stop does not count as a restart.
      m_lastEventTime = m_currentTime;
    }
  }
  Refresh();
}

void AvatarRig::Refresh() {
  if (!m_clip) return;
  const float duration = m_clip->duration;
  // A clip without length stays on its first row and avoids a division by zero.
  const float t = duration > 0.0f ? m_currentTime / duration : 0.0f;
  m_shaderOffset.w = t * m_clip->yLength + m_clip->yOffset;
  WriteOffset();
  UpdateBones(t);
  // Comes last because a handler may destroy the rig or start another clip.
  RunEvents();
}

void AvatarRig::UpdateBones(float t) {
  if (Bones.empty() || !m_clip) return;
  float xOffset = m_clip->xOffset;
  float yOffset = m_clip->yOffset;
  float yLength = m_clip->yLength;
  AvatarRigConfig* config = Config.Get();
  // bind counts from 1, with 0 for none, so bind 1 reads offsets[0]. The bones then sample that
  // region while the shader offset keeps the clip's own.
  if (m_clip->bind > 0 && config && m_clip->bind <= config->offsets.size()) {
    const Vector3& region = config->offsets[m_clip->bind - 1u];
    xOffset = region.x;
    yOffset = region.y;
    yLength = region.z;
  }
  const int x = AvatarRigTexel::Column(xOffset, m_width);
  // An ended clip that ran on samples its last row, never past it.
  const int y = std::clamp(AvatarRigTexel::Row(yOffset, yLength, std::clamp(t, 0.0f, 1.0f), m_height), 0,
                           std::max(m_height - 1, 0));
  const bool rowInside = m_height > 0 && m_width > 0;
  if (m_useJobSystem) {
    // Job mode just records linear texel indexes, in the form AvatarBoneTransformJob takes: column
    // 10 of row 2 at width 128 is 266, and -1 means skip.
    for (size_t i = 0; i < Bones.size() && i < m_boneIndexes.size(); ++i) {
      const int column = x + m_boneIndexes[i];
      // The three texels must lie in one row; a linear index would otherwise run on into the next.
      const bool inside = rowInside && m_boneIndexes[i] >= 0 && column >= 0 && column + 2 < m_width;
      m_boneOffsets[i] = inside ? column + y * m_width : -1;
    }
    return;
  }
  engine::Texture2D* texture = config ? config->texture.Get() : nullptr;
  if (!texture || !rowInside) return;
  for (size_t i = 0; i < Bones.size() && i < m_boneIndexes.size(); ++i) {
    engine::Transform* bone = Bones[i].Get();
    const int column = x + m_boneIndexes[i];
    if (!bone || m_boneIndexes[i] < 0 || column < 0 || column + 2 >= m_width) continue;
    const engine::Color p0 = texture->GetPixel(column, y);
    const engine::Color p1 = texture->GetPixel(column + 1, y);
    const engine::Color p2 = texture->GetPixel(column + 2, y);
    // The rows of the bone matrix lie in the texels, so each axis is read across them and its
    // length is the scale.
    const Vector3 forward(p0.b, p1.b, p2.b);
    const Vector3 up(p0.g, p1.g, p2.g);
    const Vector3 side(p0.r, p1.r, p2.r);
    bone->SetLocalPositionAndRotation({p0.a, p1.a, p2.a}, engine::Quaternion::LookRotation(forward, up));
    bone->SetLocalScale({side.Magnitude(), up.Magnitude(), forward.Magnitude()});
  }
}

void AvatarRig::AddEvent(const std::string& animName, float time, CallbackDefine::AnimatorEventHandler onEvent,
                         const std::string& param, const void* owner) {
  std::vector<EventData>& list = m_events[animName];
  const AvatarRigConfig::ClipConfig* clip = nullptr;
  // Capped so that an event past the end still fires: time 3 on a 2 second clip is stored as 2.
  // HasEvent compares with this stored time.
  if (FindClip(animName, clip)) time = std::min(time, clip->duration);
  // Keeps the list sorted by time, as RunEvents requires; equal times stay in the order they were
  // added.
  auto at = std::upper_bound(list.begin(), list.end(), time, [](float t, const EventData& e) { return t < e.time; });
  // An insertion before the cursor moves it along, from 3 to 4 for instance, so that an event
  // already passed does not fire again.
  const auto index = static_cast<int>(at - list.begin());
  // An empty param is stored as the clip name, which is then the key for RemoveEvent and HasEvent.
  list.insert(at, EventData{time, param.empty() ? animName : param, std::move(onEvent), owner});
  // Only the running clip's list moves the cursor.
  if (m_clip && m_clip->name == animName && index < m_lastEventIndex) ++m_lastEventIndex;
}

void AvatarRig::RemoveEvent(const std::string& animName, const std::string& key) {
  auto it = m_events.find(animName);
  if (it == m_events.end()) return;
  auto& list = it->second;
  // Removes just the first event with this param; the cursor steps back when that event lay before
  // it.
  auto found = std::find_if(list.begin(), list.end(), [&](const EventData& e) { return e.param == key; });
  if (found == list.end()) return;
  const auto index = static_cast<int>(found - list.begin());
  list.erase(found);
  if (m_clip && m_clip->name == animName && index < m_lastEventIndex) --m_lastEventIndex;
}

bool AvatarRig::HasEvent(const std::string& animName, float time, const void* owner, const std::string& param) const {
  auto it = m_events.find(animName);
  if (it == m_events.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const EventData& e) {
    return e.owner == owner && e.param == param && std::fabs(e.time - time) <= 0.001f;
  });
}

void AvatarRig::ClearEvent() {
  m_lastEventIndex = 0;
  m_lastEventTime = 0.0f;
  m_events.clear();
}

const std::vector<AvatarRig::EventData>* AvatarRig::Events(const std::string& animName) const {
  auto it = m_events.find(animName);
  return it == m_events.end() ? nullptr : &it->second;
}

// m_lastEventIndex is a cursor to the first event not yet passed, so a normal step walks on from
// there. After a wrap the rest of the old round fires first, then the new round up to the current
// time.
void AvatarRig::RunEvents() {
  if (!m_enableEvent || !m_clip) {
    m_wrapped = false;
    return;
  }
  auto it = m_events.find(m_clip->name);
  if (it == m_events.end()) {
    m_wrapped = false;
    m_lastEventTime = m_currentTime;
    return;
  }
  const std::vector<EventData>& list = it->second;
  const float time = m_currentTime;
  const float last = m_lastEventTime;
  const int size = static_cast<int>(list.size());
  const int start = std::clamp(m_lastEventIndex, 0, size);
  // With events at 0.1, 0.5 and 0.95, going from 0.9 to 0.2 starts at cursor 2, fires 0.95 and
  // then 0.1, and leaves the cursor at 1. A seek backwards counts as a wrap too.
  const bool wrapped = time < last || m_wrapped;
  m_wrapped = false;
  const int walkStart = wrapped ? 0 : start;
  int index = walkStart;
  while (index < size && list[static_cast<size_t>(index)].time <= time) ++index;
  // Saved before the handlers run, because a Play inside one resets both values and must not be
  // overwritten.
  m_lastEventIndex = index;
  m_lastEventTime = time;
  // The due events are copied out, since a handler may add, remove or clear events and so
  // invalidate the list.
  std::vector<EventData> due;
  if (wrapped) due.insert(due.end(), list.begin() + start, list.end());
  due.insert(due.end(), list.begin() + walkStart, list.begin() + index);
  if (due.empty()) return;
  engine::Ref<AvatarRig> self(this);
  for (const EventData& e : due) {
    if (e.onEvent) e.onEvent(e.param);
    // A handler that destroys the rig drops the remaining events; one that merely switches clips
    // does not.
    if (!self) return;
  }
}

}  // namespace Lumora::GameFramework
