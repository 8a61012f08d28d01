#include "ui/TextEx.h"

#include "assets/EmojiConfig.h"

namespace Lumora::GameFramework {

void TextEx::InitEmjDic(const EmojiConfig&) {}

}  // namespace Lumora::GameFramework
