/*
 * Asks AssetModule::GetPatchSize for the bytes still missing and turns the answer into the task's
 * result. With hot fix or bundle mode off, or no asset module, it finishes at once. Otherwise the
 * completion callback finishes it, holds it behind the size question until the player agrees, or
 * shows an error whose retry runs Action again.
 */
#include "boot/launch/CheckHotFix.h"

#include "assets/AssetModule.h"
#include "assets/config/GameSettingData.h"
#include "boot/launch/LaunchUI.h"
#include "core/ConfigData.h"
#include "core/Helper.h"
#include "platform/sdk/QbSdkUtils.h"
#include "platform/sdk/SDKTraceDataHelper.h"
#include "ui/GooglePlayGamesPlatformManager.h"

namespace Lumora::GameFramework {

void CheckHotFix::Action() {
  SDKTraceDataHelper::TraceData_Launch("CheckHotFix");
  LaunchTaskBase::Action();
  const ConfigData& config = ConfigData::Instance();
  AssetModule* assets = AssetModule::Instance();
  if (!config.EnableHotFix || !config.AssetBundleMode || !assets) {
    Done(false);
    return;
  }
  assets->GetPatchSize(
      Life().Guard([this](int id, float progress, float total, const std::any& param) {
        OnPatchDownloadProgress(id, progress, total, param);
      }),
      Life().Guard([this](int id, ErrorCode code, const std::string& msg, const std::any& data, const std::any& param) {
        OnPatchDownloadCompleted(id, code, msg, data, param);
      }),
      {});
}

void CheckHotFix::OnPatchDownloadProgress(int, float progress, float, const std::any&) { Progress(progress); }

bool CheckHotFix::NeedsTip(float sizeMB) {
  // The limit itself counts as large: with HotTipSize 10, a size of 10 asks and 9.9 does not,
  // provided the other two tests hold as well.
  return sizeMB >= static_cast<float>(GameSettingData::Instance().HotTipSize) &&
         !GooglePlayGamesPlatformManager::instance().IsAnyValidPlatform() &&
         qbgame::QbSdkUtils::Instance().GetNetworkType() != qbgame::QbNetworkType::QbNetworkTypeWifi;
}

void CheckHotFix::OnPatchDownloadCompleted(int, ErrorCode code, const std::string& msg, const std::any& data,
                                           const std::any&) {
  if (Helper::IsSuccess(code)) {
    // The pointer form of any_cast gives null instead of throwing, so a payload of another type
    // counts as 0 bytes, which means nothing to download.
    const auto* value = std::any_cast<int64_t>(&data);
    const int64_t bytes = value ? *value : 0;
    if (bytes < 1) {
      Done(false);
      return;
    }
    // 5,242,880 bytes become 5 MB before RoundSize; the rounded value is both tested and shown.
    const float size = RoundSize(static_cast<double>(bytes) / 1024.0 / 1024.0);
    if (NeedsTip(size)) {
      UI().ShowHotFixTip(size, Life().Guard([this] { Done(true); }));
      return;
    }
    Done(true);
    return;
  }
  Fail(code, msg);
  SDKTraceDataHelper::TraceData_Launch("CheckHotFix.Error:" + msg);
  UI().ShowHotFixError(msg, Life().Guard([this] { Action(); }));
}

}  // namespace Lumora::GameFramework
