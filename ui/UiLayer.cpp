/*
 * Hooks the UI classes into two process-wide services, AtlasModule for emoji configuration and
 * ProcessState for resets. The reset lambdas only get stored here; the static state they clear
 * stays untouched until a reset runs them.
 */
#include "ui/UiLayer.h"

#include "assets/AtlasModule.h"
#include "core/ProcessState.h"
#include "engine/gesture/TouchGestures.h"
#include "engine/ui/StencilMaterial.h"
#include "ui/ButtonEx.h"
#include "ui/ClickListener2D.h"
#include "ui/EmojiImage.h"
#include "ui/GooglePlayGamesPlatformManager.h"
#include "ui/InputManager.h"
#include "ui/InputModule.h"
#include "ui/TextCountdown.h"
#include "ui/TextEx.h"
#include "ui/UIFollow.h"
#include "ui/UIScale.h"

namespace Lumora::GameFramework {

void RegisterUiLayer() {
  AtlasModule::AddEmojiConfigReceiver(&TextEx::InitEmjDic);
  AtlasModule::AddEmojiConfigReceiver(&EmojiImage::InitEmjDic);
  // EmojiImage keeps a rectangle table separate from that of TextEx, so each has its own reset.
  ProcessState::AddReset("EmojiImage", [] { EmojiImage::EmjRectDic.clear(); });
  ProcessState::AddReset("ButtonEx", [] { ButtonEx::ResetStatics(); });
  ProcessState::AddReset("ClickListener2D", [] { ClickListener2D::ResetInstance(); });
  ProcessState::AddReset("ClickListener3D", [] { ClickListener3D::ResetInstance(); });
  ProcessState::AddReset("CityUIFollow", [] { CityUIFollow::ResetStatics(); });
  ProcessState::AddReset("UIScale", [] {
    UIScaleManager::ResetStatics();
    UIScaleCamera::ResetStatics();
  });
  ProcessState::AddReset("StencilMaterial", [] { engine::StencilMaterial::ClearAll(); });
  ProcessState::AddReset("TextCountdownFull", [] { TextCountdownFull::ResetI18NDayTimeFormat(); });
  // One entry covers the whole input group. InputManager's static pointer is only set to null; the
  // object behind it isn't destroyed here.
  ProcessState::AddReset("PC input", [] {
    GooglePlayGamesPlatformManager::Reset();
    inputmapping::Input::InstallClient(nullptr);
    InputModule::ClearHandlers();
    GooglePCInputHelper::Clear();
    InputManager::_instance = nullptr;
    engine::gesture::TouchGestures::ClearEvents();
  });
  // The index is rebuilt last, when both tables are empty, so that it can't pick up entries being
  // dropped.
  ProcessState::AddReset("TextEx", [] {
    TextEx::EmjRectDic.clear();
    TextEx::customEmoji.clear();
    TextEx::RebuildEmojiIndex();
  });
}

}  // namespace Lumora::GameFramework
