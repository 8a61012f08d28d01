/*
 * Builds the input-map records by moving their arguments into place, and implements a client that
 * logs the setting and clearing calls by name before acting on them. One process-wide state holds
 * the current client, made on first request or put there by InstallClient. A changed map reaches
 * the game through Remap, which forwards it to the registered listener.
 */
#include "ui/inputmapping/InputMapping.h"

#include <utility>

namespace inputmapping {

InputControls InputControls::Create(std::vector<int> keycodes, std::vector<int> mouseActions) {
  return {std::move(keycodes), std::move(mouseActions)};
}

InputIdentifier InputIdentifier::Create(std::string versionString, int64_t uniqueId) {
  return {std::move(versionString), uniqueId};
}

InputAction InputAction::Create(std::string actionLabel, int64_t uniqueId, InputControls inputControls,
                                InputEnums inputRemappingOption) {
  InputAction action;
  action.actionLabel = std::move(actionLabel);
  // The caller supplies only a number, so the identifier gets an empty version string.
  action.inputActionId = InputIdentifier::Create({}, uniqueId);
  // Copied before the next line moves from inputControls; in the other order the remapped controls
  // would come from a moved-from value.
  action.remappedInputControls = inputControls;
  action.inputControls = std::move(inputControls);
  action.inputRemappingOption = inputRemappingOption;
  return action;
}

InputGroup InputGroup::Create(std::string groupLabel, std::vector<InputAction> inputActions, int64_t uniqueId,
                              InputEnums inputRemappingOption) {
  return {std::move(groupLabel), std::move(inputActions), InputIdentifier::Create({}, uniqueId),
          inputRemappingOption};
}

InputContext InputContext::Create(std::string contextLabel, InputIdentifier inputContextId,
                                  std::vector<InputGroup> inputGroups) {
  return {std::move(contextLabel), std::move(inputContextId), std::move(inputGroups)};
}

MouseSettings MouseSettings::Create(bool allowMouseSensitivityAdjustment, bool invertMouseMovement) {
  return {allowMouseSensitivityAdjustment, invertMouseMovement};
}

InputMap InputMap::Create(std::vector<InputGroup> inputGroups, MouseSettings mouseSettings, InputIdentifier inputMapId,
                          InputEnums inputRemappingOption, std::vector<InputControls> reservedControls) {
  return {std::move(inputGroups), mouseSettings, std::move(inputMapId), inputRemappingOption,
          std::move(reservedControls)};
}

void ScriptedInputMappingClient::SetInputMappingProvider(std::shared_ptr<InputMappingProvider> provider) {
  m_calls.emplace_back("SetInputMappingProvider");
  m_provider = std::move(provider);
}

void ScriptedInputMappingClient::ClearInputMappingProvider() {
  m_calls.emplace_back("ClearInputMappingProvider");
  m_provider.reset();
}

void ScriptedInputMappingClient::RegisterRemappingListener(std::shared_ptr<InputRemappingListener> listener) {
  m_calls.emplace_back("RegisterRemappingListener");
  m_listener = std::move(listener);
}

void ScriptedInputMappingClient::UnregisterRemappingListener() {
  m_calls.emplace_back("UnregisterRemappingListener");
  m_listener.reset();
}

void ScriptedInputMappingClient::SetInputContext(const InputContext& context) {
  m_calls.emplace_back("SetInputContext");
  // Keeps its own copy, so the caller may drop its context. A pointer from an earlier Context()
  // call is dead after this.
  m_context = std::make_unique<InputContext>(context);
}

void ScriptedInputMappingClient::Remap(const InputMap& remapped) {
  // Without a listener the map is dropped, not saved for one registered later. The call runs on
  // the caller's thread and is not logged in m_calls.
  if (m_listener) m_listener->OnInputMapChanged(remapped);
}

namespace {

struct ClientState {
  std::unique_ptr<InputMappingClient> client;
  int requests = 0;
};

ClientState& State() {
  static ClientState state;
  return state;
}

}  // namespace

InputMappingClient* Input::GetInputMappingClient(const void*) {
  ClientState& s = State();
  // The request that creates the client counts too: two calls after InstallClient(nullptr) give a
  // count of 2 and one client.
  ++s.requests;
  if (!s.client) s.client = std::make_unique<ScriptedInputMappingClient>();
  // The state keeps ownership; the pointer holds until the next InstallClient.
  return s.client.get();
}

void Input::InstallClient(std::unique_ptr<InputMappingClient> client) {
  State().client = std::move(client);
  State().requests = 0;
}

int Input::ClientRequests() { return State().requests; }

}  // namespace inputmapping
