// InputManager: the registry of named keyboard hot keys (chords of one or
// more keys), each bound to a script callback, checked once a frame while
// the component is enabled. A press-mode hot key fires once each of its keys
// has gone down, in chord order (or in the frame of the keys before it); a
// hold-mode one fires every frame its keys are all held. The facade's
// AddHotKey / RemoveHotKey / GetHotKeyTable forward here while _instance is
// live. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/KeyCode.h"
#include "engine/Object.h"

namespace Lumora::GameFramework {

using HotKeyFunc = std::function<void()>;

class InputManager : public engine::Behaviour {
 public:
  struct KeyFunc {
    std::string name;
    std::vector<engine::KeyCode> hotKeys;
    // Press mode only: one flag per key, set when the key has gone down.
    std::optional<std::vector<bool>> keyDown;
    HotKeyFunc func;
    bool hasTrigger = false;
  };

  std::string TypeName() const override { return "InputManager"; }

  // The component that started last; never cleared (reads as null once it is gone).
  static inline engine::Ref<InputManager> _instance;

  // Ignored without func. A name in use is replaced, after a warning naming
  // the old chord. isClick: press mode, else hold mode.
  void AddHotKey(const std::string& name, const std::vector<int>& keys, HotKeyFunc func, bool isClick);
  void RemoveHotKey(const std::string& name);
  int FindHotKey(const std::string& name) const;
  static std::vector<engine::KeyCode> ConvertKeyCode(const std::vector<int>& keys);
  // The keys' engine names joined with " + "; an unnamed number as its value.
  static std::string GetHotKeyText(const KeyFunc& record);
  std::string GetHotKeyTable() const;

  const std::vector<KeyFunc>& KeyFuncs() const { return m_keyFuncs; }

  // One pass over the hot keys, as the frame runs it.
  void CheckHotKeys();

 protected:
  void Start() override;
  void Update() override;

 private:
  // Reads the frame's keys into the record; true when it fires now.
  static bool Examine(KeyFunc& record);
  // Calls the record's callback, then clears its flags.
  void Fire(KeyFunc& record);

  std::vector<KeyFunc> m_keyFuncs;
  uint64_t m_changes = 0;
};

}  // namespace Lumora::GameFramework
