/*
 * Buffers injected input and turns it into a stable per-frame snapshot. The Inject calls and
 * SetAxis append to queues in one shared state, BeginFrame drains those queues once per frame, and
 * the getters read just the drained side, so a reading doesn't change in the middle of a frame.
 * The composition string is the exception and changes at once. Touches are processed before the
 * mouse, because the first touch overrides the mouse, and keys before the axes derived from them.
 * Nothing here takes a lock.
 */
#include "engine/Input.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr int kMaxKey = 512;

struct KeyEvent {
  KeyCode key;
  bool down;
};

struct TouchEvent {
  int fingerId;
  Vector2 position;
  TouchPhase phase;
};

constexpr int kMouseButtons = 3;

// Fields named queued, along with carried and clearedAxes, wait for BeginFrame; the others, apart
// from composition and mouseMoved, are what the getters see this frame.
struct InputState {
  std::vector<Touch> touches;
  std::vector<TouchEvent> queuedTouches;
  Vector2 mouse;
  Vector2 wheel;
  Vector2 queuedWheel;
  bool mouseMoved = false;
  Vector2 queuedMouse;
  std::bitset<kMouseButtons> buttonHeld, buttonDown, buttonUp;
  std::vector<std::pair<int, bool>> queuedButtons;
  std::bitset<kMaxKey> held;
  std::bitset<kMaxKey> down;
  std::bitset<kMaxKey> up;
  std::vector<KeyEvent> queued;
  std::vector<KeyEvent> carried;  // the up of a press, for the frame after
  float horizontal = 0.0f, vertical = 0.0f;
  std::map<std::string, float, std::less<>> setAxes, queuedAxes;
  std::vector<std::string> clearedAxes;
  std::u16string typed;
  std::u16string queuedText;
  std::u16string composition;
};

InputState& State() {
  static InputState state;
  return state;
}

// Guards the bitsets, whose operator[] does no range check. Key value 0 is refused as well, so the
// usable range is 1 to 511.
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

// The up goes to carried, which BeginFrame moves into the queue one frame later. Queued together,
// both events would be drained in the same frame and GetKey would never read true for the press.
void Input::InjectKeyPress(KeyCode key) {
  if (!Valid(key)) return;
  State().queued.push_back({key, true});
  State().carried.push_back({key, false});
}

const std::u16string& Input::inputString() { return State().typed; }
void Input::InjectText(std::u16string_view text) { State().queuedText.append(text); }
const std::u16string& Input::compositionString() { return State().composition; }
void Input::SetCompositionString(std::u16string_view text) { State().composition.assign(text); }

int Input::touchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& t = State().touches;
  return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}

const std::vector<Touch>& Input::touches() { return State().touches; }

void Input::InjectTouch(int fingerId, const Vector2& position, TouchPhase phase) {
  State().queuedTouches.push_back({fingerId, position, phase});
}

Vector2 Input::mousePosition() { return State().mouse; }
Vector2 Input::mouseScrollDelta() { return State().wheel; }

bool Input::GetMouseButton(int button) { return button >= 0 && button < kMouseButtons && State().buttonHeld[button]; }
bool Input::GetMouseButtonDown(int button) {
  return button >= 0 && button < kMouseButtons && State().buttonDown[button];
}
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < kMouseButtons && State().buttonUp[button]; }

void Input::InjectMousePosition(const Vector2& position) {
  State().queuedMouse = position;
  State().mouseMoved = true;
}

void Input::InjectMouseButton(int button, bool down) {
  if (button >= 0 && button < kMouseButtons) State().queuedButtons.emplace_back(button, down);
}

void Input::InjectMouseWheel(const Vector2& delta) { State().queuedWheel += delta; }

float Input::GetAxis(std::string_view axisName) {
  const InputState& s = State();
  // Overrides are looked up first, so they also replace the built-in names and can define new
  // ones.
  if (auto it = s.setAxes.find(axisName); it != s.setAxes.end()) return it->second;
  if (axisName == "Mouse ScrollWheel") return s.wheel.y;
  if (axisName == "Horizontal") return s.horizontal;
  if (axisName == "Vertical") return s.vertical;
  return 0.0f;
}

void Input::SetAxis(std::string_view axisName, float value) { State().queuedAxes[std::string(axisName)] = value; }

// Drops a value still queued and notes the name for BeginFrame, which erases before it applies
// queued values. So set then clear ends cleared, while clear then set in the same frame ends with
// the new value.
void Input::ClearAxis(std::string_view axisName) {
  State().queuedAxes.erase(std::string(axisName));
  State().clearedAxes.emplace_back(axisName);
}

void Input::Reset() { State() = InputState{}; }

namespace {

// Advances the touch list by one frame. Ended touches are removed before the new events are read,
// so they stay readable for exactly the frame in which they ended.
void BeginTouchFrame(InputState& s) {
  // Ended touches leave; the others stand still unless an event moves them.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::Zero();
  }
  // The queue is emptied into a local first, because the loop pushes postponed events back into
  // it. Began, Moved and Ended injected together for one finger are thus spread over three frames,
  // in order.
  std::vector<TouchEvent> events;
  events.swap(s.queuedTouches);
  std::vector<int> seen;
  for (const TouchEvent& e : events) {
    if (std::find(seen.begin(), seen.end(), e.fingerId) != seen.end()) {
      s.queuedTouches.push_back(e);  // one phase per finger and frame
      continue;
    }
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
    if (e.phase == TouchPhase::Began) {
      // Ignored events skip the push to seen, so they don't use up the finger's one phase: a
      // duplicate Began followed by Moved still moves the touch this frame.
      if (it != s.touches.end()) continue;  // already down
      s.touches.push_back({e.fingerId, e.position, Vector2::Zero(), TouchPhase::Began});
    } else {
      if (it == s.touches.end() || e.phase == TouchPhase::Stationary) continue;  // an unknown finger
      // Must come before the position is overwritten: from x = 10 to x = 14 gives a delta of 4.
      it->deltaPosition = e.position - it->position;
      it->position = e.position;
      it->phase = e.phase;
    }
    seen.push_back(e.fingerId);
  }
}

// Needs BeginTouchFrame to have run, since it reads this frame's phase of the first touch. Wheel
// deltas add up between frames, whereas only the last injected mouse position counts.
void BeginMouseFrame(InputState& s) {
  s.buttonDown.reset();
  s.buttonUp.reset();
  s.wheel = s.queuedWheel;
  s.queuedWheel = Vector2::Zero();
  if (s.mouseMoved) s.mouse = s.queuedMouse;
  s.mouseMoved = false;
  std::vector<std::pair<int, bool>> buttons;
  buttons.swap(s.queuedButtons);
  for (const auto& [button, down] : buttons) {
    // Edges are set only when the held state changes, so a repeated down isn't a new press. A down
    // and up in one frame set both edges and leave the button not held.
    if (down && !s.buttonHeld[button]) s.buttonDown[button] = true;
    if (!down && s.buttonHeld[button]) s.buttonUp[button] = true;
    s.buttonHeld[button] = down;
  }
  // The first touch drives the mouse while there is one.
  if (!s.touches.empty()) {
    const Touch& t = s.touches.front();
    s.mouse = t.position;
    if (t.phase == TouchPhase::Began) {
      // The edge is taken from the old held state, so it has to be assigned before buttonHeld
      // changes; the release below follows the same order.
      s.buttonDown[0] = !s.buttonHeld[0];
      s.buttonHeld[0] = true;
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      s.buttonUp[0] = s.buttonHeld[0];
      s.buttonHeld[0] = false;
    }
  }
}

}  // namespace

void Input::BeginFrame() {
  InputState& s = State();
  BeginTouchFrame(s);
  BeginMouseFrame(s);
  s.down.reset();
  s.up.reset();
  s.typed.clear();
  s.typed.swap(s.queuedText);
  // Taking the events out leaves queued empty, so the swap with carried also leaves carried empty
  // for new presses. The carried up then precedes anything injected later: pressing the same key
  // again next frame reads as up and down together, with the key held.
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
  const auto held = [&s](KeyCode a, KeyCode b) {
    return s.held[static_cast<size_t>(a)] || s.held[static_cast<size_t>(b)];
  };
  // The bools subtract as ints, so opposite keys cancel: D and A together give 1 - 1 = 0. Runs
  // after the key events so that the axes match this frame's held keys.
  s.horizontal = static_cast<float>(held(KeyCode::D, KeyCode::RightArrow) - held(KeyCode::A, KeyCode::LeftArrow));
  s.vertical = static_cast<float>(held(KeyCode::W, KeyCode::UpArrow) - held(KeyCode::S, KeyCode::DownArrow));
  for (const std::string& name : s.clearedAxes) s.setAxes.erase(name);
  s.clearedAxes.clear();
  for (const auto& [name, value] : s.queuedAxes) s.setAxes[name] = value;
  s.queuedAxes.clear();
}

}  // namespace engine
