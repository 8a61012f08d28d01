/*
 * Starts AssetModule::DownloadPatch and feeds its reports into the title and the progress.
 * m_totalSize links the two callbacks: progress reports set it, and completion reads it to tell a
 * run that fetched files from one that had none. Only a success changes the stored resource
 * version; a failure leaves it alone and offers a retry through Action.
 */
#include "boot/launch/DownloadHotFix.h"

#include <fmt/format.h>

#include <cmath>

#include "assets/AssetModule.h"
#include "assets/config/HotFixConfig.h"
#include "boot/launch/LaunchUI.h"
#include "core/ConfigData.h"
#include "core/Helper.h"
#include "engine/Log.h"
#include "platform/sdk/SDKTraceDataHelper.h"

namespace Lumora::GameFramework {

void DownloadHotFix::Action() {
  SDKTraceDataHelper::TraceData_Launch("DownloadHotFixVersion");
  LaunchTaskBase::Action();
  // A retry enters here too; a size left from the failed run would make a run without downloads
  // end with a full-size title.
  m_totalSize = 0.0f;
  const ConfigData& config = ConfigData::Instance();
  AssetModule* assets = AssetModule::Instance();
  if (config.EnableHotFix && config.AssetBundleMode && assets) {
    assets->DownloadPatch(
        Life().Guard([this](int id, float progress, float total, const std::any& param) {
          OnPatchDownloadProgress(id, progress, total, param);
        }),
        Life().Guard([this](int id, ErrorCode code, const std::string& msg, const std::any& data,
                            const std::any& param) { OnPatchDownloadCompleted(id, code, msg, data, param); }),
        {});
    return;
  }
  if (assets) assets->DownloadSplitManifest(nullptr, {});
  Done(false);
}

void DownloadHotFix::OnPatchDownloadProgress(int, float progress, float totalSize, const std::any&) {
  // NaN fails every ordered comparison, so the size test below would let it through to the title.
  if (std::isnan(progress) || std::isnan(totalSize)) return;
  // Every file was kept: there is no download to count (its progress reads 0).
  if (totalSize <= 0.0f) return;
  m_totalSize = totalSize;
  // With 40 MB in total and progress 0.25 the text gets 10, 40 and 25.
  UI().SetTaskTitleText(FormatSizes("loading_tips_2", {static_cast<double>(totalSize) * progress,
                                                       static_cast<double>(totalSize), progress * 100.0}));
  Progress(progress);
}

void DownloadHotFix::OnPatchDownloadCompleted(int, ErrorCode code, const std::string& msg, const std::any&,
                                              const std::any&) {
  if (Helper::IsSuccess(code)) {
    if (m_totalSize > 0.0f) {
      // The last file can end between two progress reports: show the whole size as done.
      const double total = static_cast<double>(m_totalSize);
      UI().SetTaskTitleText(FormatSizes("loading_tips_2", {total, total, 100.0}));
      Progress(1.0f);
    }
    // Read before the store below, since the log line prints both the new and the old version.
    const int32_t installed = HotFixConfig::resVersion();
    HotFixConfig::SetResVersion(HotFixConfig::State().curResVersion);
    engine::Debug::LogFormat("DownloadHotFix: {}; resource version {} stored (was {}); {}",
                             m_totalSize > 0.0f ? fmt::format("{:.2f} MB downloaded", m_totalSize)
                                                : std::string("no file to download"),
                             HotFixConfig::resVersion(), installed,
                             code == ErrorCode::SUCCESS ? "a fresh split manifest: the asset modules reload"
                                                        : "the split manifest was kept: nothing to reload");
    // IsSuccess accepts more than SUCCESS; another accepted code finishes the task without a
    // reload.
    Done(code == ErrorCode::SUCCESS);
    return;
  }
  Fail(code, msg);
  UI().ShowHotFixError(msg, Life().Guard([this] { Action(); }));
}

}  // namespace Lumora::GameFramework
