/*
 * Requests the version data and decides how the launch goes on. Action creates the request,
 * OnChildWorkDone stores its outcome, and OnWorkDone turns that into a decision through
 * HandleReply. Done moves the launch on to the next task; where a notice or the network error
 * prompt is opened instead, the launch stays on this task.
 */
#include "boot/launch/CheckAppVersion.h"

#include <exception>

#include "assets/EmptyWork.h"
#include "assets/HttpGetAppVersion.h"
#include "assets/config/HotFixConfig.h"
#include "boot/launch/LaunchUI.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "platform/sdk/SDKTraceDataHelper.h"

namespace Lumora::GameFramework {

void CheckAppVersion::Action() {
  SDKTraceDataHelper::TraceData_Launch("CheckAppVersion");
  LaunchTaskBase::Action();
  const ConfigData& config = ConfigData::Instance();
  // A check needs asset bundles and at least one of hot fix and asset split. Bundles on with both
  // of those off ends the task at once, without a reload.
  if (!config.AssetBundleMode || (!config.EnableHotFix && !config.EnableAssetSplit)) {
    Done(false);
    return;
  }
  std::shared_ptr<WorkBase> work;
  HotFixState& state = HotFixConfig::State();
  // HandleReply sets this flag when a run ended without reply bytes. The empty work then takes the
  // request's place, so the task still goes through AddWork and StartWork.
  if (state.isSkipChectAppVersion) {
    work = std::make_shared<EmptyWork>();
  } else {
    state.WebUrl = state.WebUrl_Or;
    const std::string url = HotFixConfig::AppConfigUrl();
    const int timeout = TimeOutFor(m_retryTime);
    work = CreateVersionWork ? CreateVersionWork(url, state.WebUrl_CDN, state.WebUrl_Fallback, timeout)
                             : std::make_shared<HttpGetAppVersion>(url, state.WebUrl_CDN, state.WebUrl_Fallback,
                                                                   timeout);
  }
  AddWork(std::move(work));
  StartWork();
}

void CheckAppVersion::OnChildWorkProgress(float progress) { Progress(progress); }

void CheckAppVersion::OnChildWorkDone(ErrorCode code, const std::string& msg, const std::any& data) {
  LaunchTaskBase::OnChildWorkDone(code, msg, data);
  m_Error = code;
  if (code != ErrorCode::SUCCESS) {
    m_ErrorDes = msg;
    // A failed request does not end the task: the versions fall back to the build's app version
    // and the current resource version, and OnWorkDone decides later.
    HotFixConfig::SetVersionByGameServer(ConfigData::Instance().Version, HotFixConfig::resVersion());
    return;
  }
  if (data.has_value()) {
    // The pointer form of any_cast gives null for another type and does not throw, so an
    // unexpected payload counts as no reply.
    const auto* bytes = std::any_cast<std::vector<uint8_t>>(&data);
    m_data = bytes ? std::optional<std::vector<uint8_t>>(*bytes) : std::nullopt;
  }
}

void CheckAppVersion::OnWorkDone() {
  LaunchTaskBase::OnWorkDone();
  // An exception while the reply is handled must not leave the launch stuck on this task, so the
  // handler falls back to local values and ends it without a reload.
  try {
    HandleReply();
  } catch (const std::exception& e) {
    const HotFixState& state = HotFixConfig::State();
    Debuger::LogErrorFormat("CheckAppVersion:OnWorkDone error:{0}, WebUrl:{1}, HotFixUrl:{2}", e.what(),
                            state.WebUrl, state.curHotFixUrl);
    HotFixConfig::SetVersionByGameServer(ConfigData::Instance().Version, HotFixConfig::resVersion());
    // The content networks fall back with the versions; left as they were,
    // they may be none at all, and every download would ask a relative path.
    HotFixConfig::UseLocalContentNetworks();
    Done(false);
  }
}

void CheckAppVersion::HandleReply() {
  bool skip = true;
  if (m_data) {
    const std::string text(m_data->begin(), m_data->end());
    if (!HotFixConfig::ParseAppVersionJson(text)) {
      UI().ShowNetWorkError(m_ErrorDes, Life().Guard([this] { Retry(); }));
      return;
    }
    UI().CheckShowStore();
    skip = false;
  } else {
    HotFixConfig::ParseAppVersionByGameServer();
  }
  HotFixState& state = HotFixConfig::State();
  state.isSkipChectAppVersion = skip;
  // Only a higher version asks for a reload: 12 against a current 10 gives true, 10 against 10
  // gives false.
  const bool isNeedReload = state.curResVersion > HotFixConfig::resVersion();
  // Maintenance comes before a forced update: with both set and no skip, the maintenance notice
  // opens and carries the forced update in isForceUpdate.
  if (!state.isMaintainNotice || state.isSkipMaintainNotice) {
    if (state.isForceUpdateApp) {
      UI().OpenUpdateNotice();
      return;
    }
    Done(isNeedReload);
    return;
  }
  LaunchUI::MaintainNotice notice;
  notice.isForceUpdate = state.isForceUpdateApp || state.isOldApp;
  notice.onRestart = Life().Guard([this] { Action(); });
  const ConfigData& config = ConfigData::Instance();
  // Only a TEST build that is not an inner test gets a skip handler; elsewhere onSkip stays unset.
  if (config.Release == ReleaseType::TEST && !config.IsInnerTest) {
    notice.onSkip = Life().Guard([this](bool reload) { Done(reload); });
    notice.isNeedReload = isNeedReload;
  }
  UI().OpenMaintainNotice(notice);
}

}  // namespace Lumora::GameFramework
