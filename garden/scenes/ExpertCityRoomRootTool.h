// ExpertCityRoomRootTool: on an expert-city building's root, previews the
// building with its rooms 0 to roomExistCount built (walls facing built rooms
// hidden) or with one room alone. Room r is the direct child named
// roomNodeNamePrefix + r in two digits; its first child holds
// "hideable_walls", whose children prefix + rr + "_" + hh are the walls of
// room r facing room h. Rooms and walls run from 0 to 20; a missing one is
// left alone. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

class ExpertCityRoomRootTool : public engine::Behaviour {
 public:
  static constexpr int32_t kMaxRoom = 20;

  std::string TypeName() const override { return "ExpertCityRoomRootTool"; }
  void Transfer(engine::Serializer& s) override;

  void PreviewExistRoom();
  void PreviewTargetRoom();
  void HideAllRoom();
  void ShowAllRoom();
  std::string GetRoomName(int32_t roomIndex) const;
  std::string GetRoomHideNodeName(int32_t roomIndex, int32_t roomHideIndex) const;

  std::string roomNodeNamePrefix = "expertcity_building_room_";
  int32_t roomExistCount = 0;
  int32_t roomTargetIndex = 0;

 private:
  engine::GameObject* Room(int32_t index) const;
  // The room's "hideable_walls" holder; null (warned) when the room has no first child.
  engine::GameObject* WallHolder(engine::GameObject* room) const;
  void SetWalls(engine::GameObject* holder, int32_t roomIndex, int32_t hiddenUpTo) const;
};
