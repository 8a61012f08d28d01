#include "worldmap/scene/MapCameraFollow.h"

#include "engine/Serializer.h"

namespace Lumora::GameFramework {

void MapCameraFollow::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("m_Follow", m_Follow);
  s.Field("m_IsFollow", m_IsFollow);
  s.Field("m_IsLocal", m_IsLocal);
}

void MapCameraFollow::StartFollow(engine::Transform* follow, float offsetX, float offsetZ) {
  m_Follow = follow;
  m_offset = engine::Vector3(offsetX, 0.0f, offsetZ);
  m_IsFollow = true;
  if (follow) transform()->SetLocalPosition(follow->LocalPosition() + m_offset);
}

void MapCameraFollow::StopFollow() {
  m_Follow.Reset();
  m_IsFollow = false;
}

void MapCameraFollow::Follow() {
  if (!m_IsFollow) return;
  engine::Transform* target = m_Follow.Get();
  if (!target) {
    StopFollow();
    return;
  }
  if (m_IsLocal) {
    transform()->SetLocalPosition(target->LocalPosition() + m_offset);
  } else {
    transform()->SetPosition(target->Position());
  }
}

}  // namespace Lumora::GameFramework
