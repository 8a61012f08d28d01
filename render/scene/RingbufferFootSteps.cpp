/*
 * Emits one footprint particle each time the object gets far enough from the last one. Update
 * first advances the timeline, which sets the distance in force (logic_delta), and then calls
 * FootPrint, which compares that distance with the way from lastEmit. frameIndex is shared: it
 * selects the next switch in the timeline and the colour of the prints. The emit parameters in ep
 * persist between prints.
 */
#include "render/scene/RingbufferFootSteps.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

void RingbufferFootSteps::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("system", system);
  s.Field("delta", delta);
  s.Field("gap", gap);
  s.Field("dir", dir);
  s.Field("timelineEvent", timelineEvent);
  engine::Json& node = s.Node();
  // Switches as booleans, colours as [r, g, b, a] bytes.
  if (s.IsWriting()) {
    engine::Json status = engine::Json::array();
    for (bool b : timelineStatus) status.push_back(b);
    node["timelineStatus"] = std::move(status);
    engine::Json colors = engine::Json::array();
    for (const engine::Color32& c : customColors) colors.push_back({c.r, c.g, c.b, c.a});
    node["customColors"] = std::move(colors);
    return;
  }
  if (auto it = node.find("timelineStatus"); it != node.end() && it->is_array()) {
    timelineStatus.clear();
    // An entry that is not a boolean counts as false, a pause, and keeps its slot so that later
    // switches stay aligned with their times.
    for (const auto& b : *it) timelineStatus.push_back(b.is_boolean() && b.get<bool>());
  }
  if (auto it = node.find("customColors"); it != node.end() && it->is_array()) {
    customColors.clear();
    for (const auto& c : *it) {
      engine::Color32 color;
      if (c.is_array() && c.size() == 4) {
        const auto byte = [](const engine::Json& v) {
          // Integers are clamped to a byte (300 becomes 255, -5 becomes 0); other kinds give 0.
          return static_cast<uint8_t>(v.is_number_integer() ? std::clamp(v.get<int>(), 0, 255) : 0);
        };
        color = engine::Color32(byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3]));
      }
      // A malformed entry is stored as the default colour, since dropping it would shift the
      // colours after it.
      customColors.push_back(color);
    }
  }
}

void RingbufferFootSteps::Start() {
  ep.ResetAll();
  lastEmit = transform()->Position();
  curFrame = 0.0f;
  frameIndex = 0;
  logic_delta = delta;
}

void RingbufferFootSteps::Update() {
  const size_t index = frameIndex < 0 ? 0 : static_cast<size_t>(frameIndex);
  if (!timelineEvent.empty() && index < timelineEvent.size()) {
    // At most one switch is taken per update. With times 2 and 5 and statuses true and false,
    // prints use delta from 2 s on and pause at 5 s. The clock stops after the last switch.
    if (curFrame >= static_cast<float>(timelineEvent[index]) && index < timelineStatus.size()) {
      logic_delta = timelineStatus[index] ? delta : kPausedDelta;
      ++frameIndex;
    }
    curFrame += engine::Time::DeltaTime();
  }
  FootPrint();
}

void RingbufferFootSteps::FootPrint() {
  engine::Transform* t = transform();
  const engine::Vector3 position = t->Position();
  // Movement during a pause still counts, as lastEmit stays put: after 10 units of paused walking
  // and a delta of 1, the resuming update prints at once.
  if (!(engine::Vector3::Distance(lastEmit, position) > logic_delta)) return;
  ep.SetPosition(position + t->Right() * (gap * static_cast<float>(dir)));
  dir = -dir;
  float yaw = t->EulerAngles().y;
  // Brings a negative yaw into the positive range: -90 becomes 270.
  if (yaw < 0.0f) yaw += 360.0f;
  ep.SetRotation(yaw);
  // Colour 0 holds until the first switch and colour 1 after it, so n switches can use n + 1
  // colours. Past the end of the list, ep keeps the last colour set.
  if (frameIndex >= 0 && static_cast<size_t>(frameIndex) < customColors.size()) {
    ep.SetStartColor(engine::Color(customColors[static_cast<size_t>(frameIndex)]));
  }
  if (engine::ParticleSystem* ps = system.Get()) ps->Emit(ep, 1);
  // The object's own position, without the sideways gap, so the spacing is measured along the path
  // and not between left and right prints.
  lastEmit = position;
}
