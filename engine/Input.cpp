#include "engine/Input.h"

#include <bitset>
#include <vector>

namespace engine {
namespace {

constexpr int kMaxKey = 512;

struct KeyEvent {
  KeyCode key;
  bool down;
};

struct InputState {
  std::bitset<kMaxKey> held;
  std::bitset<kMaxKey> down;
  std::bitset<kMaxKey> up;
  std::vector<KeyEvent> queued;
  std::vector<KeyEvent> carried;  // the up of a press, for the frame after
};

InputState& State() {
  static InputState state;
  return state;
}

bool Valid(KeyCode key) {
  const int k = static_cast<int>(key);
  return k > 0 && k < kMaxKey;
}

}  // namespace

bool Input::GetKey(KeyCode key) { return Valid(key) && State().held[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Valid(key) && State().down[static_cast<size_t>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Valid(key) && State().up[static_cast<size_t>(key)]; }
bool Input::AnyKey() { return State().held.any(); }
bool Input::AnyKeyDown() { return State().down.any(); }

void Input::InjectKeyDown(KeyCode key) {
  if (Valid(key)) State().queued.push_back({key, true});
}

void Input::InjectKeyUp(KeyCode key) {
  if (Valid(key)) State().queued.push_back({key, false});
}

void Input::InjectKeyPress(KeyCode key) {
  if (!Valid(key)) return;
  State().queued.push_back({key, true});
  State().carried.push_back({key, false});
}

void Input::Reset() { State() = InputState{}; }

void Input::BeginFrame() {
  InputState& s = State();
  s.down.reset();
  s.up.reset();
  std::vector<KeyEvent> events;
  events.swap(s.queued);
  // The ups of last frame's presses become this frame's queued events' tail.
  s.queued.swap(s.carried);
  for (const KeyEvent& e : events) {
    const auto k = static_cast<size_t>(e.key);
    if (e.down) {
      if (!s.held[k]) s.down[k] = true;
      s.held[k] = true;
    } else {
      if (s.held[k]) s.up[k] = true;
      s.held[k] = false;
    }
  }
}

}  // namespace engine
