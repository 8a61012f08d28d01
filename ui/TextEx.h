// TextEx: the extended text control of every screen. For now only the entry
// through which the atlas module hands over the emoji configuration; the
// control itself comes with the UI work.
#pragma once

#include "engine/ui/Text.h"

namespace Lumora::GameFramework {

class EmojiConfig;

class TextEx : public engine::Text {
 public:
  std::string TypeName() const override { return "TextEx"; }

  // Rebuilds the text control's emoji tables from the configuration (nothing yet).
  static void InitEmjDic(const EmojiConfig& cfg);
};

}  // namespace Lumora::GameFramework
