// EmojiImage: the image that draws emoji pictures over a text's
// placeholders. For now only its shared table of emoji rectangles, rebuilt
// from the emoji configuration the atlas module hands over; the drawing
// comes with the UI work.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/Vector.h"
#include "engine/ui/Image.h"

namespace Lumora::GameFramework {

class EmojiConfig;

class EmojiImage : public engine::Image {
 public:
  std::string TypeName() const override { return "EmojiImage"; }

  // Emoji name to its UV rectangle in the emoji atlas.
  static inline std::unordered_map<std::string, engine::Vector4> EmjRectDic;

  // Empties the table, then adds each entry of m_datas in order.
  static void InitEmjDic(const EmojiConfig& config);
};

}  // namespace Lumora::GameFramework
