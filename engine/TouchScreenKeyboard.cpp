/*
 * Keeps one factory and one unowned pointer to the last keyboard opened, shared by the whole
 * program. Open makes a keyboard through the factory and records it, but the caller owns it, so a
 * keyboard must leave that record when it dies.
 */
#include "engine/TouchScreenKeyboard.h"

#include <utility>

#include "engine/Utf.h"

namespace engine {

namespace {

struct KeyboardState {
  TouchScreenKeyboard::Factory factory;
  TouchScreenKeyboard* current = nullptr;
};

KeyboardState& State() {
  static KeyboardState state;
  return state;
}

}  // namespace

void TouchScreenKeyboard::Install(Factory factory) { State().factory = std::move(factory); }

bool TouchScreenKeyboard::isSupported() { return static_cast<bool>(State().factory); }

std::unique_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(const std::string& text, const Options& options) {
  if (!State().factory) return nullptr;
  auto keyboard = State().factory(text, options);
  if (keyboard) SetCurrent(keyboard.get());
  return keyboard;
}

bool TouchScreenKeyboard::visible() { return State().current && State().current->active(); }

TouchScreenKeyboard* TouchScreenKeyboard::current() { return State().current; }

void TouchScreenKeyboard::SetCurrent(TouchScreenKeyboard* keyboard) { State().current = keyboard; }

ScriptedTouchScreenKeyboard::ScriptedTouchScreenKeyboard(std::string text, Options options)
    : m_text(std::move(text)), m_options(std::move(options)) {
  // The caret starts behind the text as an empty selection, counted in UTF-16 units: a letter that
  // takes two UTF-8 bytes moves it by 1.
  const int length = static_cast<int>(Utf16Length(m_text));
  m_selection = {length, 0};
}

ScriptedTouchScreenKeyboard::~ScriptedTouchScreenKeyboard() {
  // If a second keyboard was opened before this one dies, the record names that one and must stay.
  if (current() == this) SetCurrent(nullptr);
}

void ScriptedTouchScreenKeyboard::SetActive(bool active) { m_active = active; }

void ScriptedTouchScreenKeyboard::InstallScripted() {
  Install([](const std::string& text, const Options& options) -> std::unique_ptr<TouchScreenKeyboard> {
    return std::make_unique<ScriptedTouchScreenKeyboard>(text, options);
  });
}

}  // namespace engine
