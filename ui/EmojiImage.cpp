#include "ui/EmojiImage.h"

#include "assets/EmojiConfig.h"

namespace Lumora::GameFramework {

void EmojiImage::InitEmjDic(const EmojiConfig& config) {
  EmjRectDic.clear();
  for (const EmojiConfig::EmojiData& data : config.m_datas) EmjRectDic[data.m_name] = data.m_rect;
}

}  // namespace Lumora::GameFramework
