// The immediate-mode GUI as a recorded per-frame pass. Components register a
// drawing function (their OnGUI); once per frame, at the frame's end, the
// pass calls each one and records what it drew: windows, buttons, labels,
// rows and scroll views, each with its rectangle or layout sizes, its text
// and a copy of its style. Nothing is rendered: tests read the records of
// the last pass and press a button by its text, which makes that button
// report a click in the next pass. Main thread.
//
// Index: GUIStyleState, GUIStyle, GUISkin, GUILayoutOption, GUIRecord, GUI,
// GUILayout, GUIPass.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Rect.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

struct GUIStyleState {
  Ref<Texture2D> background;
  Color textColor{0.0f, 0.0f, 0.0f, 1.0f};
};

// Copied by value: a style built from a skin's style is its own.
struct GUIStyle {
  std::string name;
  GUIStyleState normal;
  GUIStyleState active;
  GUIStyleState hover;
  GUIStyleState focused;
  int fontSize = 0;  // 0: the skin font's own size
  bool wordWrap = false;
  bool richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GUISkin {
  GUIStyle window;
  GUIStyle button;
  GUIStyle label;
  GUIStyle box;
  GUIStyle scrollView;
};

struct GUILayoutOption {
  enum class Kind { Width, Height };
  Kind kind = Kind::Width;
  float value = 0.0f;
};

// One call of a pass.
struct GUIRecord {
  enum class Kind {
    ModalWindow,
    Window,
    EndWindow,
    Button,
    Label,
    BeginHorizontal,
    EndHorizontal,
    BeginScrollView,
    EndScrollView,
  };
  Kind kind = Kind::Label;
  int id = 0;            // windows
  Rect rect;             // windows and the fixed-rectangle calls
  std::string text;      // window title, button and label text
  GUIStyle style;        // as given, copied
  float width = -1.0f;   // layout options; -1 when not given
  float height = -1.0f;
  Vector2 scroll;        // scroll views
  bool pressed = false;  // buttons: reported a click in this pass
};

class GUI {
 public:
  using WindowFunction = std::function<void(int id)>;

  // The default skin (a fresh one for each engine).
  static GUISkin& skin();

  // A window over `rect` that blocks the windows and controls beneath it;
  // `contents` draws its inside at once. Returns the rectangle.
  static Rect ModalWindow(int id, const Rect& rect, const WindowFunction& contents, std::string_view title,
                          const GUIStyle& style);
  static Rect Window(int id, const Rect& rect, const WindowFunction& contents, std::string_view title,
                     const GUIStyle& style);
  static bool Button(const Rect& rect, std::string_view text, const GUIStyle& style);
  static void Label(const Rect& rect, std::string_view text, const GUIStyle& style);
};

class GUILayout {
 public:
  static GUILayoutOption Width(float width) { return {GUILayoutOption::Kind::Width, width}; }
  static GUILayoutOption Height(float height) { return {GUILayoutOption::Kind::Height, height}; }

  static bool Button(std::string_view text, const GUIStyle& style, std::initializer_list<GUILayoutOption> options = {});
  static void Label(std::string_view text, const GUIStyle& style, std::initializer_list<GUILayoutOption> options = {});
  static void BeginHorizontal(std::initializer_list<GUILayoutOption> options = {});
  static void EndHorizontal();
  // Returns the scroll position (headless: as given).
  static Vector2 BeginScrollView(const Vector2& scrollPosition, std::initializer_list<GUILayoutOption> options = {});
  static void EndScrollView();
};

class GUIPass {
 public:
  // Adds a drawing function, called once per pass in the order added; returns
  // an id for Remove. The pass runs at every frame's end of the current engine.
  static int Add(std::function<void()> onGUI);
  static void Remove(int id);
  static int DrawerCount();

  // One pass now: forgets the last records and calls every drawing function.
  static void Run();
  // The records of the last pass, in call order.
  static const std::vector<GUIRecord>& Records();
  // Passes run so far with this engine.
  static int PassCount();

  // The next pass's first button with this text reports a click (once).
  static void PressButton(std::string_view text);

  // A fresh skin and no drawers, records or presses (a new engine).
  static void Reset();
};

}  // namespace engine
