// UIColorGroup: tints every UI graphic of its object and children with one
// colour while enabled; disabled, the graphics show white and the colour is
// kept for the next enable. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace Lumora::GameFramework {

class UIColorGroup : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UIColorGroup"; }
  void Transfer(engine::Serializer& s) override;

  // Stored, and shown at once while enabled.
  void SetColor(const engine::Color& color);
  void SetColor(float r, float g, float b, float a);
  void SetWhiteColor() { SetColor(engine::Color::White()); }
  // Collects the graphics again.
  void Reset();

  std::vector<engine::Ref<engine::Graphic>> m_Graphics;
  engine::Color m_Color = engine::Color::White();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Paint(const engine::Color& color);
};

}  // namespace Lumora::GameFramework
