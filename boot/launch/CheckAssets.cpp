/*
 * Action either starts an AssetsChecker and leaves the finish to its callbacks, or calls
 * AssetsCorrupt::Clear and finishes at once. A successful check clears
 * GameConfig::EnableCheckAssets, so the next Action takes the second path. A failed check leaves
 * the flag set, and its retry runs Action from the start.
 */
#include "boot/launch/CheckAssets.h"

#include <memory>

#include "assets/AssetsChecker.h"
#include "assets/AssetsCorrupt.h"
#include "boot/launch/LaunchUI.h"
#include "core/ConfigData.h"
#include "core/GameConfig.h"
#include "core/Helper.h"
#include "platform/sdk/SDKTraceDataHelper.h"

namespace Lumora::GameFramework {

void CheckAssets::Action() {
  SDKTraceDataHelper::TraceData_Launch("CheckAssets");
  LaunchTaskBase::Action();
  bool fix = false;
  const ConfigData& config = ConfigData::Instance();
  if (config.EnableHotFix && config.AssetBundleMode) {
    if (GameConfig::EnableCheckAssets) {
      auto checker = std::make_shared<AssetsChecker>(
          Life().Guard([this](float progress) { OnCheckProgress(progress); }),
          Life().Guard([this](ErrorCode code, const std::string& msg, const std::any& data) {
            OnCheckCompleted(code, msg, data);
          }));
      checker->Start();
      return;
    }
    // Reached only with hot fix and bundle mode on and the check flag off; in the other modes
    // Clear gets false.
    fix = true;
  }
  AssetsCorrupt::Clear(fix);
  Done(false);
}

void CheckAssets::OnCheckProgress(float progress) { Progress(progress); }

void CheckAssets::OnCheckCompleted(ErrorCode code, const std::string& msg, const std::any&) {
  if (Helper::IsSuccess(code)) {
    GameConfig::EnableCheckAssets = false;
    Done(code == ErrorCode::DELETE_ERROR_ASSET);
    return;
  }
  Fail(code, msg);
  UI().ShowHotFixError(msg, Life().Guard([this] { Action(); }));
}

}  // namespace Lumora::GameFramework
