#include "ui/UiLayer.h"

#include "assets/AtlasModule.h"
#include "ui/EmojiImage.h"
#include "ui/TextEx.h"

namespace Lumora::GameFramework {

void RegisterUiLayer() {
  AtlasModule::AddEmojiConfigReceiver(&TextEx::InitEmjDic);
  AtlasModule::AddEmojiConfigReceiver(&EmojiImage::InitEmjDic);
}

}  // namespace Lumora::GameFramework
