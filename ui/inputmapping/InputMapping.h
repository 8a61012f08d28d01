// The PC input-mapping library: the game declares its keyboard and mouse
// controls as an input map (groups of actions, each with its controls), the
// PC edition shows them and lets the user remap keys, and tells a
// registered listener about remapped maps. Our own small layer: one client
// interface and a scriptable client that records its calls and hands remapped
// maps to its listener. Records are plain values built by their Create
// functions. Key codes are Android key codes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace inputmapping {

enum class InputEnums : int { REMAP_OPTION_ENABLED = 0, REMAP_OPTION_DISABLED = 1 };

struct InputControls {
  std::vector<int> keycodes;
  std::vector<int> mouseActions;  // the library's numbers
  static InputControls Create(std::vector<int> keycodes, std::vector<int> mouseActions);
};

struct InputIdentifier {
  std::string versionString;
  int64_t uniqueId = 0;
  static InputIdentifier Create(std::string versionString, int64_t uniqueId);
};

struct InputAction {
  std::string actionLabel;
  InputIdentifier inputActionId;
  InputControls inputControls;
  // What the user mapped the action to; the declared controls until remapped.
  InputControls remappedInputControls;
  InputEnums inputRemappingOption = InputEnums::REMAP_OPTION_ENABLED;
  static InputAction Create(std::string actionLabel, int64_t uniqueId, InputControls inputControls,
                            InputEnums inputRemappingOption);
};

struct InputGroup {
  std::string groupLabel;
  std::vector<InputAction> inputActions;
  InputIdentifier inputGroupId;
  InputEnums inputRemappingOption = InputEnums::REMAP_OPTION_ENABLED;
  static InputGroup Create(std::string groupLabel, std::vector<InputAction> inputActions, int64_t uniqueId,
                           InputEnums inputRemappingOption);
};

struct InputContext {
  std::string contextLabel;
  InputIdentifier inputContextId;
  std::vector<InputGroup> inputGroups;
  static InputContext Create(std::string contextLabel, InputIdentifier inputContextId,
                             std::vector<InputGroup> inputGroups);
};

struct MouseSettings {
  bool allowMouseSensitivityAdjustment = false;
  bool invertMouseMovement = false;
  static MouseSettings Create(bool allowMouseSensitivityAdjustment, bool invertMouseMovement);
};

struct InputMap {
  std::vector<InputGroup> inputGroups;
  MouseSettings mouseSettings;
  InputIdentifier inputMapId;
  InputEnums inputRemappingOption = InputEnums::REMAP_OPTION_ENABLED;
  std::vector<InputControls> reservedControls;
  static InputMap Create(std::vector<InputGroup> inputGroups, MouseSettings mouseSettings, InputIdentifier inputMapId,
                         InputEnums inputRemappingOption, std::vector<InputControls> reservedControls);
};

// What the game implements: the map the library asks for.
class InputMappingProvider {
 public:
  virtual ~InputMappingProvider() = default;
  virtual InputMap OnProvideInputMap() = 0;
};

// Told after the user changed the mapping; may be called on any thread.
class InputRemappingListener {
 public:
  virtual ~InputRemappingListener() = default;
  virtual void OnInputMapChanged(const InputMap& inputMap) = 0;
};

class InputMappingClient {
 public:
  virtual ~InputMappingClient() = default;
  virtual void SetInputMappingProvider(std::shared_ptr<InputMappingProvider> provider) = 0;
  virtual void ClearInputMappingProvider() = 0;
  virtual void RegisterRemappingListener(std::shared_ptr<InputRemappingListener> listener) = 0;
  virtual void UnregisterRemappingListener() = 0;
  virtual void SetInputContext(const InputContext& context) = 0;
};

// Records every call by name ("SetInputMappingProvider", ...) and keeps what
// it was given.
class ScriptedInputMappingClient : public InputMappingClient {
 public:
  void SetInputMappingProvider(std::shared_ptr<InputMappingProvider> provider) override;
  void ClearInputMappingProvider() override;
  void RegisterRemappingListener(std::shared_ptr<InputRemappingListener> listener) override;
  void UnregisterRemappingListener() override;
  void SetInputContext(const InputContext& context) override;

  const std::vector<std::string>& Calls() const { return m_calls; }
  InputMappingProvider* Provider() const { return m_provider.get(); }
  InputRemappingListener* Listener() const { return m_listener.get(); }
  const InputContext* Context() const { return m_context ? &*m_context : nullptr; }
  // The user remapped: the listener (when registered) receives the map.
  void Remap(const InputMap& remapped);

 private:
  std::vector<std::string> m_calls;
  std::shared_ptr<InputMappingProvider> m_provider;
  std::shared_ptr<InputRemappingListener> m_listener;
  std::unique_ptr<InputContext> m_context;
};

class Input {
 public:
  // The client for the activity; a scriptable client is made on first use
  // unless one was installed. The context is the host's activity (unused).
  static InputMappingClient* GetInputMappingClient(const void* context = nullptr);
  // Replaces the client (null: a fresh scriptable one on the next request).
  static void InstallClient(std::unique_ptr<InputMappingClient> client);
  static int ClientRequests();
};

}  // namespace inputmapping
