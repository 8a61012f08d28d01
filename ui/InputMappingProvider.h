// The game's PC input map (fifteen actions in a mouse group and two
// keyboard groups, one context) and the listener that logs what the user
// remapped. Both only read the map, built once on first use, and write logs,
// so the library may call them on any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/inputmapping/InputMapping.h"

namespace Lumora::GameFramework {

class InputMappingProvider : public inputmapping::InputMappingProvider {
 public:
  struct Map {
    std::string INPUT_MAP_VERSION;
    int64_t INPUT_MAP_ID = 0;
    inputmapping::InputAction mouseMoveAction, mouseSelectAction, mouseZoomInAction, mouseZoomOutAction, cancelAction,
        moveUpAction, moveDownAction, moveLeftAction, moveRightAction, cameraPanBoostAction, moveUpAltAction,
        moveDownAltAction, moveLeftAltAction, moveRightAltAction, cameraPanBoostAltAction;
    inputmapping::InputGroup mouseInputGroup, keyboardInputGroup, keyboardAltInputGroup;
    inputmapping::InputContext mainInputContext;
    inputmapping::InputMap inputMap;
  };
  // The static fields, in the order they are built.
  static const Map& Statics();

  inputmapping::InputMap OnProvideInputMap() override { return Statics().inputMap; }
};

class InputSDKRemappingListener : public inputmapping::InputRemappingListener {
 public:
  void OnInputMapChanged(const inputmapping::InputMap& inputMap) override;
  // The first action of the current map with that unique id.
  static std::optional<inputmapping::InputAction> GetCurrentVersionInputAction(int64_t id);
  // Nothing maps earlier versions: always none.
  static std::optional<inputmapping::InputAction> GetCurrentVersionInputActionFromPreviousVersion(
      int64_t id, const std::string& version);
  // "(51 + 47)".
  static std::string KeyCodesToString(const std::vector<int>& codes);
};

}  // namespace Lumora::GameFramework
