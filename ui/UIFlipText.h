// UIFlipText: a change of text shown as a flip-clock flap turning over. The
// flap turns -90 degrees about its local x axis in half the period showing
// the old value on its front, then its faces swap and it turns another -90
// degrees showing the new value on its back. A new text restarts the flip
// from zero. Main thread; the turns run on the tween package.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Lumora::GameFramework {

class UIFlipText : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UIFlipText"; }
  void Transfer(engine::Serializer& s) override;

  void InitText(const std::string& initText);
  void SetText(const std::string& newText);
  // SetText only when the text differs from the one shown.
  void UpdateText(const std::string& newText);
  // Used by the next flip.
  void SetPeriod(float newPeriod) { period = newPeriod; }
  // Cancels the flip: front shown, back hidden, no rotation.
  void Reset();

  const std::string& currText() const { return _currText; }

  engine::Ref<engine::Text> TxtCurText;
  engine::Ref<engine::Text> TxtNextText;
  engine::Ref<engine::Text> TxtFlipCurText;
  engine::Ref<engine::Text> TxtFlipNextText;
  engine::Ref<engine::GameObject> Flip;
  engine::Ref<engine::GameObject> Flip_for;
  engine::Ref<engine::GameObject> Flip_back;
  float period = 1.0f;

 private:
  std::string _currText;
};

}  // namespace Lumora::GameFramework
