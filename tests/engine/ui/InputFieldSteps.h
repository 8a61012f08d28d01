// An input field driven as a player drives it, on any engine fixture: focus
// through the event system, then text and keys, each taking effect over the
// frame that follows.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace ui_test {

template <typename Fixture>
class InputFieldSteps : public Fixture {
 protected:
  // Selects the field afresh (a field already selected is entered again).
  void Focus(engine::EventSystem* system, engine::InputField* field) {
    system->SetSelectedGameObject(nullptr);
    system->SetSelectedGameObject(field->gameObject());
    this->Step();
    ASSERT_TRUE(field->isFocused());
  }
  void Type(std::u16string_view keys) {
    engine::Input::InjectText(keys);
    this->Step();
  }
  // The key pressed for a frame, with the modifier held around it.
  void Press(engine::KeyCode key, engine::KeyCode modifier = engine::KeyCode::None) {
    if (modifier != engine::KeyCode::None) engine::Input::InjectKeyDown(modifier);
    engine::Input::InjectKeyPress(key);
    this->Step();
    if (modifier != engine::KeyCode::None) {
      engine::Input::InjectKeyUp(modifier);
      this->Step();
    }
  }
};

}  // namespace ui_test
