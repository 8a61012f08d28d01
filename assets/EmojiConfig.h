// EmojiConfig: the data asset "config/EmojiConfig.asset": the emoji of the
// emoji atlas with their UV rectangles, and the custom emoji codes. The atlas
// module loads it at Init and hands it to the text and emoji image controls,
// which build their tables from it.
//
// JSON: {"m_datas": [{"m_name": s, "m_rect": [x, y, z, w]}],
// "m_custom": [{"m_key": s, "m_name": s}]}. A field of the wrong kind reads
// as absent (logged with its key).
#pragma once

#include <string>
#include <vector>

#include "engine/Serializer.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class EmojiConfig {
 public:
  static constexpr const char* kAssetPath = "config/EmojiConfig.asset";

  struct EmojiData {
    std::string m_name;
    engine::Vector4 m_rect;
    void Transfer(engine::Serializer& s);
  };
  struct CustomEmoji {
    std::string m_key;
    std::string m_name;
    void Transfer(engine::Serializer& s);
  };

  std::vector<EmojiData> m_datas;
  std::vector<CustomEmoji> m_custom;

  void Transfer(engine::Serializer& s);
  static EmojiConfig FromData(const engine::Json& data);
};

}  // namespace Lumora::GameFramework
