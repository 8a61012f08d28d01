/*
 * Builds the table of input actions, their groups, the context and the map around them, and logs
 * how a changed map differs from it. The provider hands out the map held by Statics; the listener
 * looks up each remapped action there by its numeric id, then logs the old and new key codes, or
 * an error when it finds no match. The remapping option on the map, group and action decides what
 * the listener looks at.
 */
#include "ui/InputMappingProvider.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/Log.h"

namespace Lumora::GameFramework {

namespace {

using inputmapping::InputAction;
using inputmapping::InputContext;
using inputmapping::InputControls;
using inputmapping::InputEnums;
using inputmapping::InputGroup;
using inputmapping::InputIdentifier;
using inputmapping::InputMap;
using inputmapping::MouseSettings;

// The listener tests for kOff alone, so an option with any other value is treated as remappable.
constexpr InputEnums kOn = InputEnums::REMAP_OPTION_ENABLED;
constexpr InputEnums kOff = InputEnums::REMAP_OPTION_DISABLED;

InputAction Key(const char* label, int64_t id, int keycode) {
  return InputAction::Create(label, id, InputControls::Create({keycode}, {}), kOn);
}

InputAction Mouse(const char* label, int64_t id, int mouseAction) {
  return InputAction::Create(label, id, InputControls::Create({}, {mouseAction}), kOff);
}

}  // namespace

const InputMappingProvider::Map& InputMappingProvider::Statics() {
  // The language runs this initializer once, even when several threads arrive together. Order
  // matters inside it: groups take copies of the actions, and the context and map take copies of
  // the groups, so an action changed after its group is built would not reach the map.
  static const Map map = [] {
    Map m;
    m.INPUT_MAP_VERSION = "1.0.0";
    m.INPUT_MAP_ID = 0;
    m.mouseMoveAction = Mouse("Camera Panning", 1, 8);
    m.mouseSelectAction = Mouse("Select", 2, 10);
    m.mouseZoomInAction = Mouse("Zoom In", 3, 5);
    m.mouseZoomOutAction = Mouse("Zoom Out", 4, 6);
    // Built without Key because that helper turns remapping on; this action stays off inside a
    // group that is on.
    m.cancelAction = InputAction::Create("Cancel", 0, InputControls::Create({111}, {}), kOff);
    m.moveUpAction = Key("Camera Pan Up", 5, 51);
    m.moveDownAction = Key("Camera Pan Down", 6, 47);
    m.moveLeftAction = Key("Camera Pan Left", 7, 29);
    m.moveRightAction = Key("Camera Pan Right", 8, 32);
    m.cameraPanBoostAction = Key("Camera Pan Boost", 9, 59);
    // The alternative actions reuse labels, so only the id tells them apart: "Camera Pan Up" is 5
    // on key 51 and 10 on key 19. Ids must stay unique across the groups, since the lookup returns
    // the first match.
    m.moveUpAltAction = Key("Camera Pan Up", 10, 19);
    m.moveDownAltAction = Key("Camera Pan Down", 11, 20);
    m.moveLeftAltAction = Key("Camera Pan Left", 12, 21);
    m.moveRightAltAction = Key("Camera Pan Right", 13, 22);
    m.cameraPanBoostAltAction = Key("Camera Pan Boost)", 14, 60);
    m.mouseInputGroup = InputGroup::Create(
        "Mouse Action", {m.mouseMoveAction, m.mouseSelectAction, m.mouseZoomInAction, m.mouseZoomOutAction}, 0, kOff);
    m.keyboardInputGroup = InputGroup::Create("Keyboard Action",
                                              {m.cancelAction, m.moveUpAction, m.moveDownAction, m.moveLeftAction,
                                               m.moveRightAction, m.cameraPanBoostAction},
                                              1, kOn);
    m.keyboardAltInputGroup = InputGroup::Create("Keyboard Action (Alternative)",
                                                 {m.moveUpAltAction, m.moveDownAltAction, m.moveLeftAltAction,
                                                  m.moveRightAltAction, m.cameraPanBoostAltAction},
                                                 2, kOn);
    const std::vector<InputGroup> groups{m.mouseInputGroup, m.keyboardInputGroup, m.keyboardAltInputGroup};
    m.mainInputContext = InputContext::Create("Main", InputIdentifier::Create("1.0.0", 0), groups);
    m.inputMap = InputMap::Create(groups, MouseSettings::Create(true, false),
                                  InputIdentifier::Create(m.INPUT_MAP_VERSION, m.INPUT_MAP_ID), kOn,
                                  {InputControls::Create({111}, {})});
    return m;
  }();
  return map;
}

void InputSDKRemappingListener::OnInputMapChanged(const InputMap& inputMap) {
  engine::Debug::Log("Received update on remapped controls.");
  if (inputMap.inputRemappingOption == kOff) return;
  for (const InputGroup& group : inputMap.inputGroups) {
    // An option that is off hides everything below it: the mouse group is skipped whole, while in
    // the keyboard group only Cancel is.
    if (group.inputRemappingOption == kOff) continue;
    for (const InputAction& action : group.inputActions) {
      if (action.inputRemappingOption == kOff) continue;
      const std::vector<int>& remapped = action.remappedInputControls.keycodes;
      const std::string& version = action.inputActionId.versionString;
      const int64_t id = action.inputActionId.uniqueId;
      // An empty version counts as the current one. The literal is separate from
      // INPUT_MAP_VERSION, so a new map version has to be changed in both places. For id 5 moved
      // to key 19, the log reads "from key (51) to key (19)".
      if (version.empty() || version == "1.0.0") {
        if (const auto current = GetCurrentVersionInputAction(id)) {
          engine::Debug::Log(fmt::format("Found Input Action with id {} remapped from key {} to key {}", id,
                                  KeyCodesToString(current->inputControls.keycodes), KeyCodesToString(remapped)));
          continue;
        }
      } else {
        engine::Debug::Log("Detected version of used-saved input action defers from current version");
      }
      // Reached in two cases: the version differs, or it matches but the id is not in the current
      // map.
      engine::Debug::LogError(fmt::format("Input Action with id {} and version {} not found", id,
                                   version.empty() ? std::string("UNKNOWN") : version));
    }
  }
}

std::optional<InputAction> InputSDKRemappingListener::GetCurrentVersionInputAction(int64_t id) {
  for (const InputGroup& group : InputMappingProvider::Statics().inputMap.inputGroups) {
    for (const InputAction& action : group.inputActions) {
      if (action.inputActionId.uniqueId == id) return action;
    }
  }
  return std::nullopt;
}

std::optional<InputAction> InputSDKRemappingListener::GetCurrentVersionInputActionFromPreviousVersion(
    int64_t, const std::string&) {
  return std::nullopt;
}

std::string InputSDKRemappingListener::KeyCodesToString(const std::vector<int>& codes) {
  // The codes are printed as plain numbers, and an empty list gives "()".
  return fmt::format("({})", fmt::join(codes, " + "));
}

}  // namespace Lumora::GameFramework
