// UIFontDirty: repairs the texts of dynamic fonts whose glyph texture was
// rebuilt. Every font reported since the last late frame is kept, each once,
// and in the late frame every active UI text of the loaded scenes whose font
// is one of them is told that its font texture changed, so that two fonts
// rebuilt in one frame both get their texts repaired. dirtyFont holds the
// last font reported. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Font.h"
#include "engine/Object.h"

namespace Lumora::GameFramework {

class UIFontDirty : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UIFontDirty"; }

  // What the rebuild notification does: remembers the font for the late frame.
  void OnFontTextureRebuilt(engine::Font* font);

  bool isDirty = false;
  engine::Ref<engine::Font> dirtyFont;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  std::vector<engine::Ref<engine::Font>> _dirtyFonts;
  int _listener = 0;
};

}  // namespace Lumora::GameFramework
