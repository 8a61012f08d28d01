/*
 * Keeps a list of named key chords and, once a frame, reads the keyboard for each and calls the
 * callbacks of those that are complete. Update runs CheckHotKeys, which asks Examine whether a
 * record fires and then passes it to Fire. A callback may edit the list while the pass is running,
 * so m_changes counts the edits and tells the pass when its positions can no longer be trusted.
 */
#include "ui/InputManager.h"

#include <fmt/format.h>

#include <cstdint>
#include <exception>

#include "engine/Input.h"
#include "engine/Log.h"

namespace Lumora::GameFramework {

void InputManager::Start() { _instance = this; }

void InputManager::AddHotKey(const std::string& name, const std::vector<int>& keys, HotKeyFunc func, bool isClick) {
  if (!func) return;
  if (const int i = FindHotKey(name); i >= 0) {
    engine::Debug::LogWarning(fmt::format("注册快捷键重复[{}] <{}>", name, GetHotKeyText(m_keyFuncs[static_cast<size_t>(i)])));
    m_keyFuncs.erase(m_keyFuncs.begin() + i);
  }
  KeyFunc record;
  record.name = name;
  record.hotKeys = ConvertKeyCode(keys);
  // keyDown runs parallel to hotKeys, and its presence is what marks press mode for Examine and
  // Fire; hold mode leaves it empty.
  if (isClick) record.keyDown = std::vector<bool>(keys.size(), false);
  record.func = std::move(func);
  m_keyFuncs.push_back(std::move(record));
  // A replacement leaves the list the same size but moves the record to the end, so a pass needs
  // this count to notice it.
  ++m_changes;
}

void InputManager::RemoveHotKey(const std::string& name) {
  if (const int i = FindHotKey(name); i >= 0) {
    m_keyFuncs.erase(m_keyFuncs.begin() + i);
    ++m_changes;
  }
}

int InputManager::FindHotKey(const std::string& name) const {
  for (size_t i = 0; i < m_keyFuncs.size(); ++i) {
    if (m_keyFuncs[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::vector<engine::KeyCode> InputManager::ConvertKeyCode(const std::vector<int>& keys) {
  std::vector<engine::KeyCode> codes;
  codes.reserve(keys.size());
  for (int k : keys) codes.push_back(static_cast<engine::KeyCode>(k));
  return codes;
}

std::string InputManager::GetHotKeyText(const KeyFunc& record) {
  std::string text;
  for (size_t i = 0; i < record.hotKeys.size(); ++i) {
    if (i > 0) text += " + ";
    const int code = static_cast<int>(record.hotKeys[i]);
    if (engine::IsKnownKeyCode(code)) {
      text += engine::KeyCodeName(record.hotKeys[i]);
    } else {
      text += std::to_string(code);
    }
  }
  return text;
}

std::string InputManager::GetHotKeyTable() const {
  std::string table = fmt::format("快捷键[{}]个:\n", m_keyFuncs.size());
  for (const KeyFunc& record : m_keyFuncs) table += fmt::format("[{}]\t\t<{}>\n", record.name, GetHotKeyText(record));
  return table;
}

void InputManager::Update() {
  // An exception from a callback ends the pass, so the hot keys after it are not examined until
  // the next frame.
  try {
    CheckHotKeys();
  } catch (const std::exception& e) {
    engine::Logger::Write(engine::LogType::Exception, fmt::format("InputManager: {}", e.what()));
  }
}

bool InputManager::Examine(KeyFunc& record) {
  using engine::Input;
  if (!record.keyDown) {
    for (engine::KeyCode key : record.hotKeys) {
      if (!Input::GetKey(key)) return false;
    }
    return true;
  }
  // With keys A and B, A going down sets down[0] and the loop waits at B; B going down later
  // completes the chord. B pressed first is not seen, because the loop returns at A.
  std::vector<bool>& down = *record.keyDown;
  for (size_t i = 0; i < record.hotKeys.size(); ++i) {
    const engine::KeyCode key = record.hotKeys[i];
    if (Input::GetKeyUp(key)) {
      down[i] = false;
      record.hasTrigger = false;
    } else if (Input::GetKeyDown(key)) {
      down[i] = true;
    }
    // Later keys of the chord are not read this frame.
    if (!down[i]) return false;
  }
  if (record.hasTrigger) return false;
  record.hasTrigger = true;
  return true;
}

void InputManager::CheckHotKeys() {
  // The pass walks the list as it stood when it began: once a callback has
  // added or removed hot keys, the rest are found by name in a snapshot
  // taken before the first callback, and new ones wait for the next frame.
  const uint64_t changesAtStart = m_changes;
  const size_t count = m_keyFuncs.size();
  std::vector<std::string> names;
  bool byName = false;
  for (size_t n = 0; n < count; ++n) {
    KeyFunc* record = nullptr;
    if (byName) {
      // If the list is A, B, C and A's callback removes B, B is skipped here and C is found at
      // index 1, where position 2 would be past the end.
      const int i = FindHotKey(names[n]);
      if (i < 0) continue;
      record = &m_keyFuncs[static_cast<size_t>(i)];
    } else {
      record = &m_keyFuncs[n];
    }
    if (!Examine(*record)) continue;
    if (names.empty()) {
      names.reserve(count);
      for (const KeyFunc& r : m_keyFuncs) names.push_back(r.name);
    }
    Fire(*record);
    if (m_changes != changesAtStart) byName = true;
  }
}

void InputManager::Fire(KeyFunc& record) {
  // The copies keep the name and the running function alive if the callback erases its own record
  // or makes the vector reallocate.
  const std::string name = record.name;
  const HotKeyFunc func = record.func;
  func();
  // The callback may have removed or replaced the record.
  const int i = FindHotKey(name);
  if (i < 0) return;
  KeyFunc& after = m_keyFuncs[static_cast<size_t>(i)];
  if (after.keyDown) {
    // After firing, each key must go down again: holding the first key and tapping the second does
    // not repeat the chord.
    after.keyDown->assign(after.keyDown->size(), false);
    after.hasTrigger = false;
  }
}

}  // namespace Lumora::GameFramework
