// GardenMarker: on its first frame, moves the garden ground of the UI
// hierarchies under its object (the widget entries named "ground") onto the
// layer the hot-map renderer draws, "Hotmap".
#pragma once

#include <string>

#include "engine/Component.h"

class GardenMarker : public engine::Behaviour {
 public:
  static constexpr const char* kGroundWidget = "ground";
  static constexpr const char* kHotmapLayer = "Hotmap";

  std::string TypeName() const override { return "GardenMarker"; }

 protected:
  void Start() override;
};
