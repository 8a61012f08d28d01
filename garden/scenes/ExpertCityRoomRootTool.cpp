/*
 * Finds rooms and walls by name on each call, keeping no cached nodes, and switches them with
 * SetActive. The previews and the hide and show actions walk the room numbers, reach a room
 * through Room and its wall holder through WallHolder, then pass the holder to SetWalls. One
 * threshold covers both wall states: n hides the walls facing rooms 0 to n, and -1 shows them all.
 */
#include "garden/scenes/ExpertCityRoomRootTool.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Debuger.h"
#include "engine/Serializer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "garden/scenes/ExpertCityChildren.h"

void ExpertCityRoomRootTool::Transfer(engine::Serializer& s) {
  s.Field("roomNodeNamePrefix", roomNodeNamePrefix);
  s.Field("roomExistCount", roomExistCount);
  s.Field("roomTargetIndex", roomTargetIndex);
}

// Two digits is a minimum width: with the default prefix, index 3 gives
// expertcity_building_room_03.
std::string ExpertCityRoomRootTool::GetRoomName(int32_t roomIndex) const {
  return fmt::format("{}{:02d}", roomNodeNamePrefix, roomIndex);
}

std::string ExpertCityRoomRootTool::GetRoomHideNodeName(int32_t roomIndex, int32_t roomHideIndex) const {
  return fmt::format("{}{:02d}_{:02d}", roomNodeNamePrefix, roomIndex, roomHideIndex);
}

engine::GameObject* ExpertCityRoomRootTool::Room(int32_t index) const {
  return expert_city::FindChildFromName(gameObject(), GetRoomName(index));
}

engine::GameObject* ExpertCityRoomRootTool::WallHolder(engine::GameObject* room) const {
  if (room->transform()->ChildCount() == 0) {
    engine::Debug::LogWarning(fmt::format("room {} has no first child to hold its walls", room->Name()));
    return nullptr;
  }
  return expert_city::FindChildFromName(room->transform()->GetChild(0)->gameObject(), "hideable_walls");
}

// Wall h of the room is active exactly when h > hiddenUpTo.
void ExpertCityRoomRootTool::SetWalls(engine::GameObject* holder, int32_t roomIndex, int32_t hiddenUpTo) const {
  // With hiddenUpTo 2, walls 00 to 02 go off and 03 to 20 go on.
  for (int32_t h = 0; h <= kMaxRoom; ++h) {
    if (engine::GameObject* wall = expert_city::FindChildFromName(holder, GetRoomHideNodeName(roomIndex, h))) {
      wall->SetActive(h > hiddenUpTo);
    }
  }
}

void ExpertCityRoomRootTool::PreviewExistRoom() {
  const int32_t n = roomExistCount;
  // The highest built room must exist before anything is changed; gaps below it are simply passed
  // over.
  if (!Room(n)) {
    Lumora::GameFramework::Debuger::LogError("预览已建成房间失败，房间不存在" + GetRoomName(n));
    return;
  }
  for (int32_t r = 0; r <= n && r <= kMaxRoom; ++r) {
    engine::GameObject* room = Room(r);
    if (!room) continue;
    room->SetActive(true);
    engine::GameObject* holder = WallHolder(room);
    if (!holder) {
      Lumora::GameFramework::Debuger::LogError("隐藏墙体节点不存在" + GetRoomName(r));
      continue;
    }
    SetWalls(holder, r, n);
  }
  // Rooms past the built ones go off: with n = 5, that is 6 to 20.
  for (int32_t r = std::max(n + 1, 0); r <= kMaxRoom; ++r) {
    if (engine::GameObject* room = Room(r)) room->SetActive(false);
  }
}

void ExpertCityRoomRootTool::PreviewTargetRoom() {
  for (int32_t r = 0; r <= kMaxRoom; ++r) {
    engine::GameObject* room = Room(r);
    if (!room) continue;
    room->SetActive(r == roomTargetIndex);
    // Only the target room gets its walls back, which an earlier PreviewExistRoom may have hidden.
    if (r != roomTargetIndex) continue;
    if (engine::GameObject* holder = WallHolder(room)) SetWalls(holder, r, -1);
  }
}

void ExpertCityRoomRootTool::HideAllRoom() {
  for (int32_t r = 0; r <= kMaxRoom; ++r) {
    if (engine::GameObject* room = Room(r)) room->SetActive(false);
  }
}

void ExpertCityRoomRootTool::ShowAllRoom() {
  for (int32_t r = 0; r <= kMaxRoom; ++r) {
    engine::GameObject* room = Room(r);
    if (!room) continue;
    room->SetActive(true);
    if (engine::GameObject* holder = WallHolder(room)) SetWalls(holder, r, -1);
  }
}
