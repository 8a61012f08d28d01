// TouchScreenKeyboard: the platform's on-screen keyboard. One interface; the
// desktop has none (Open answers null and isSupported is false); tests install
// the scriptable one, which keeps what the field handed it and lets the test
// play the player's side (text, selection, status). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Vector.h"

namespace engine {

enum class TouchScreenKeyboardType {
  Default = 0,
  ASCIICapable = 1,
  NumbersAndPunctuation = 2,
  URL = 3,
  NumberPad = 4,
  PhonePad = 5,
  NamePhonePad = 6,
  EmailAddress = 7,
  NintendoNetworkAccount = 8,
  Social = 9,
  Search = 10,
  DecimalPad = 11,
  OneTimeCode = 12,
};

struct RangeInt {
  int start = 0;
  int length = 0;
};

class TouchScreenKeyboard {
 public:
  enum class Status { Visible = 0, Done = 1, Canceled = 2, LostFocus = 3 };

  // What a field asks for when it opens the keyboard; customKind is the
  // program's own keyboard kind (0 default, 1 chat), which a platform may use.
  struct Options {
    TouchScreenKeyboardType type = TouchScreenKeyboardType::Default;
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false;
    std::string placeholder;
    int characterLimit = 0;
    int customKind = 0;
  };

  virtual ~TouchScreenKeyboard() = default;

  // UTF-8, as the platform reports it.
  virtual std::string text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual RangeInt selection() const = 0;
  virtual void SetSelection(RangeInt range) = 0;
  virtual Status status() const = 0;
  virtual bool active() const = 0;
  virtual void SetActive(bool active) = 0;
  virtual const Options& options() const = 0;

  // The installed keyboard's factory: null on the desktop.
  using Factory = std::function<std::unique_ptr<TouchScreenKeyboard>(const std::string& text, const Options& options)>;
  static void Install(Factory factory);
  static bool isSupported();
  // A new keyboard showing text; null when the platform has none. The caller owns it.
  static std::unique_ptr<TouchScreenKeyboard> Open(const std::string& text, const Options& options);
  // Any keyboard opened and still active (the last one opened).
  static bool visible();
  static TouchScreenKeyboard* current();

 protected:
  static void SetCurrent(TouchScreenKeyboard* keyboard);
};

// The scriptable keyboard: the test plays the player.
class ScriptedTouchScreenKeyboard : public TouchScreenKeyboard {
 public:
  ScriptedTouchScreenKeyboard(std::string text, Options options);
  ~ScriptedTouchScreenKeyboard() override;

  // Installs the factory of scripted keyboards (Install(nullptr) removes it).
  static void InstallScripted();

  std::string text() const override { return m_text; }
  void SetText(const std::string& text) override { m_text = text; }
  RangeInt selection() const override { return m_selection; }
  void SetSelection(RangeInt range) override { m_selection = range; }
  Status status() const override { return m_status; }
  void SetStatus(Status status) { m_status = status; }
  bool active() const override { return m_active; }
  void SetActive(bool active) override;
  const Options& options() const override { return m_options; }

 private:
  std::string m_text;
  Options m_options;
  RangeInt m_selection;
  Status m_status = Status::Visible;
  bool m_active = true;
};

}  // namespace engine
