/*
 * Runs registered drawers in an immediate-mode pass and keeps what they ask for as a flat list of
 * records; nothing is drawn here. A pass empties the list and calls the drawers in the order they
 * were added, and their GUI and GUILayout calls append records, with begin and end records marking
 * the nesting. Button presses travel the other way: they are queued by text and handed to the
 * first button call with that text. All of it lives in one static state tied to the current
 * engine.
 */
#include "engine/GUI.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

struct Drawer {
  int id = 0;
  std::function<void()> onGUI;
};

struct PassState {
  const Engine* engine = nullptr;
  GUISkin skin;
  std::vector<Drawer> drawers;
  int nextId = 1;
  std::vector<GUIRecord> records;
  std::vector<std::string> presses;
  int passes = 0;
  int depth = 0;  // inside a pass
};

GUISkin DefaultSkin() {
  GUISkin skin;
  skin.window.name = "window";
  skin.window.normal.textColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
  skin.window.alignment = TextAnchor::UpperCenter;
  skin.button.name = "button";
  skin.button.normal.textColor = Color(0.9f, 0.9f, 0.9f, 1.0f);
  skin.button.alignment = TextAnchor::MiddleCenter;
  skin.label.name = "label";
  skin.label.normal.textColor = Color(0.9f, 0.9f, 0.9f, 1.0f);
  skin.label.wordWrap = true;
  skin.box.name = "box";
  skin.box.alignment = TextAnchor::UpperCenter;
  skin.scrollView.name = "scrollview";
  return skin;
}

// The state of the current engine's passes; a new engine starts afresh.
PassState& State() {
  static PassState state;
  const Engine* current = Engine::Current();
  // The object is overwritten in place, so references to it stay valid, but the previous engine's
  // drawers, records, queued presses and skin changes are gone and ids start again at 1.
  if (state.engine != current) {
    state = PassState{};
    state.engine = current;
    state.skin = DefaultSkin();
  }
  return state;
}

float OptionOf(std::initializer_list<GUILayoutOption> options, GUILayoutOption::Kind kind) {
  // -1 stands for an option not given. If a kind is repeated the last one wins: Width 100 followed
  // by Width 200 gives 200.
  float value = -1.0f;
  for (const GUILayoutOption& o : options) {
    if (o.kind == kind) value = o.value;
  }
  return value;
}

GUIRecord& Record(GUIRecord::Kind kind) {
  // The reference holds until the next record is added, since a growing vector may move its
  // elements. Fill the record before running code that could add another.
  GUIRecord& r = State().records.emplace_back();
  r.kind = kind;
  return r;
}

bool TakePress(std::string_view text) {
  auto& presses = State().presses;
  // The whole text must match, and one call uses up one press: two buttons labelled "OK" need two
  // queued presses to both report it. A press that no button takes stays queued for later passes.
  const auto it = std::find(presses.begin(), presses.end(), text);
  if (it == presses.end()) return false;
  presses.erase(it);
  return true;
}

Rect WindowCall(GUIRecord::Kind kind, int id, const Rect& rect, const GUI::WindowFunction& contents,
                std::string_view title, const GUIStyle& style) {
  GUIRecord& r = Record(kind);
  r.id = id;
  r.rect = rect;
  r.text = std::string(title);
  r.style = style;
  // The window's record is complete by now. The contents append theirs between it and EndWindow,
  // so the order of the list shows what lies inside the window.
  if (contents) contents(id);
  Record(GUIRecord::Kind::EndWindow).id = id;
  // The rectangle comes back as given; no dragging or resizing is applied.
  return rect;
}

}  // namespace

GUISkin& GUI::skin() { return State().skin; }

Rect GUI::ModalWindow(int id, const Rect& rect, const WindowFunction& contents, std::string_view title,
                      const GUIStyle& style) {
  return WindowCall(GUIRecord::Kind::ModalWindow, id, rect, contents, title, style);
}

Rect GUI::Window(int id, const Rect& rect, const WindowFunction& contents, std::string_view title,
                 const GUIStyle& style) {
  return WindowCall(GUIRecord::Kind::Window, id, rect, contents, title, style);
}

bool GUI::Button(const Rect& rect, std::string_view text, const GUIStyle& style) {
  const bool pressed = TakePress(text);
  GUIRecord& r = Record(GUIRecord::Kind::Button);
  r.rect = rect;
  r.text = std::string(text);
  r.style = style;
  r.pressed = pressed;
  return pressed;
}

void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
  GUIRecord& r = Record(GUIRecord::Kind::Label);
  r.rect = rect;
  r.text = std::string(text);
  r.style = style;
}

bool GUILayout::Button(std::string_view text, const GUIStyle& style, std::initializer_list<GUILayoutOption> options) {
  const bool pressed = TakePress(text);
  GUIRecord& r = Record(GUIRecord::Kind::Button);
  // The rectangle keeps its default here; the requested size goes into width and height, with -1
  // where no option was given.
  r.text = std::string(text);
  r.style = style;
  r.width = OptionOf(options, GUILayoutOption::Kind::Width);
  r.height = OptionOf(options, GUILayoutOption::Kind::Height);
  r.pressed = pressed;
  return pressed;
}

void GUILayout::Label(std::string_view text, const GUIStyle& style, std::initializer_list<GUILayoutOption> options) {
  GUIRecord& r = Record(GUIRecord::Kind::Label);
  r.text = std::string(text);
  r.style = style;
  r.width = OptionOf(options, GUILayoutOption::Kind::Width);
  r.height = OptionOf(options, GUILayoutOption::Kind::Height);
}

void GUILayout::BeginHorizontal(std::initializer_list<GUILayoutOption> options) {
  GUIRecord& r = Record(GUIRecord::Kind::BeginHorizontal);
  r.width = OptionOf(options, GUILayoutOption::Kind::Width);
  r.height = OptionOf(options, GUILayoutOption::Kind::Height);
}

void GUILayout::EndHorizontal() { Record(GUIRecord::Kind::EndHorizontal); }

Vector2 GUILayout::BeginScrollView(const Vector2& scrollPosition, std::initializer_list<GUILayoutOption> options) {
  GUIRecord& r = Record(GUIRecord::Kind::BeginScrollView);
  r.scroll = scrollPosition;
  r.width = OptionOf(options, GUILayoutOption::Kind::Width);
  r.height = OptionOf(options, GUILayoutOption::Kind::Height);
  // No scrolling is applied, so the caller gets its own position back.
  return scrollPosition;
}

void GUILayout::EndScrollView() { Record(GUIRecord::Kind::EndScrollView); }

int GUIPass::Add(std::function<void()> onGUI) {
  PassState& s = State();
  const int id = s.nextId++;
  s.drawers.push_back({id, std::move(onGUI)});
  return id;
}

void GUIPass::Remove(int id) {
  std::erase_if(State().drawers, [id](const Drawer& d) { return d.id == id; });
}

int GUIPass::DrawerCount() { return static_cast<int>(State().drawers.size()); }

void GUIPass::Run() {
  PassState& s = State();
  if (s.depth > 0) return;  // a drawer cannot start a pass of its own
  s.records.clear();
  ++s.passes;
  ++s.depth;
  // A drawer may add or remove drawers: those present at the start run,
  // unless removed before their turn.
  const std::vector<Drawer> drawers = s.drawers;
  for (const Drawer& d : drawers) {
    const bool present = std::any_of(s.drawers.begin(), s.drawers.end(), [&](const Drawer& x) { return x.id == d.id; });
    if (!present || !d.onGUI) continue;
    // An exception ends that drawer's turn only: the records it had added stay, the next drawer
    // runs, and depth is still lowered at the end.
    try {
      d.onGUI();
    } catch (const std::exception& e) {
      Debug::LogException(std::string("OnGUI: ") + e.what());
    } catch (...) {
      Debug::LogException("OnGUI: unknown exception");
    }
  }
  --s.depth;
}

// This is the live list, not a copy, so the next pass clears and refills what the caller holds.
const std::vector<GUIRecord>& GUIPass::Records() { return State().records; }

int GUIPass::PassCount() { return State().passes; }

void GUIPass::PressButton(std::string_view text) { State().presses.emplace_back(text); }

void GUIPass::Reset() {
  PassState& s = State();
  s = PassState{};
  // With the engine noted here, the next State call sees no change and does not start over once
  // more.
  s.engine = Engine::Current();
  s.skin = DefaultSkin();
}

}  // namespace engine
