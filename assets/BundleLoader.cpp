/*
 * Opens one bundle in three steps: look up its record, let SecureBundleLoader name a source (file
 * and offset, or bytes in memory), then open that source at once or through m_request. Opens that
 * were attempted end in OnBundleCompleted, which sends a null bundle through ReportCorruptAsset
 * before it completes the load. That diagnosis may still produce a bundle, so a failed
 * asynchronous open can end in success.
 */
#include "assets/BundleLoader.h"

#include <fmt/format.h>

#include <filesystem>

#include "assets/AssetHelper.h"
#include "assets/AssetModule.h"
#include "assets/AssetStatus.h"
#include "assets/AssetsCorrupt.h"
#include "assets/SecureBundleLoader.h"
#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "core/MD5Helper.h"
#include "engine/AssetBundle.h"
#include "engine/AsyncOperation.h"
#include "engine/BundleAssets.h"

namespace Lumora::GameFramework {
namespace {

bool SearchRecord(const std::string& name, std::shared_ptr<AssetDataInfo>& record) {
  AssetModule* assets = AssetModule::Instance();
  return assets && assets->SearchAsset(name, record);
}

const char* Bool(bool value) { return value ? "True" : "False"; }

}  // namespace

BundleLoader::Source::~Source() { engine::WipeBytes(plainBytes); }

BundleLoader::~BundleLoader() = default;

void BundleLoader::Load(bool async) {
  const bool inFlight = static_cast<bool>(m_request);
  Loader::Load(async);
  if (inFlight) {
    // The handler set when the request was started will deliver the result, so a second
    // asynchronous call has nothing to do.
    if (async) return;
    OnBundleCompleted(m_request.Release()->assetBundle());  // forces the engine to finish
    return;
  }
  std::shared_ptr<AssetDataInfo> record;
  if (!SearchRecord(Path(), record)) {
    // Without a record there is no file to diagnose, so the load completes empty and skips
    // ReportCorruptAsset and its log line.
    OnLoadCompleted({});
    return;
  }
  if (!async) {
    OnBundleCompleted(OpenNow(record));
    return;
  }
  Source source;
  if (!TryPrepareLoadPath(record, source)) {
    // A failed preparation counts as a failed open: it is diagnosed, and since this path is
    // asynchronous, a sound file is prepared and opened once more by OpenNow.
    OnBundleCompleted(nullptr);
    return;
  }
  // Empty plainBytes is what marks a plain file; path and offset matter only then. Moving the
  // bytes hands them to the engine, so the destructor of source has none left to wipe.
  m_request = source.plainBytes.empty()
                  ? engine::AssetBundleCreateRequest::LoadFromFileAsync(source.path, source.offset)
                  : engine::AssetBundleCreateRequest::LoadFromMemoryAsync(std::move(source.plainBytes));
  m_request->completed = [this](engine::AsyncOperation&) { OnBundleCompleted(m_request.Release()->assetBundle()); };
}

bool BundleLoader::TryPrepareLoadPath(const std::shared_ptr<AssetDataInfo>& record, Source& source) {
  return SecureBundleLoader::TryPrepareForLoad(record.get(), record->GetFullPath(), source.path, source.offset,
                                               source.plainBytes);
}

std::shared_ptr<engine::AssetBundle> BundleLoader::OpenNow(const std::shared_ptr<AssetDataInfo>& record) {
  Source source;
  if (!TryPrepareLoadPath(record, source)) return nullptr;
  if (!source.plainBytes.empty()) return engine::BundleAssets::LoadFromMemory(std::move(source.plainBytes));
  return engine::BundleAssets::LoadFromFile(source.path, source.offset);
}

void BundleLoader::OnBundleCompleted(std::shared_ptr<engine::AssetBundle> bundle) {
  // The replacement happens before OnLoadCompleted, so listeners hear of the load once, with the
  // outcome of the retry if there was one.
  if (!bundle) bundle = ReportCorruptAsset();
  OnLoadCompleted(bundle ? std::any(std::move(bundle)) : std::any());
}

// Builds one log line piece by piece and returns early for each cause it can name. Only a file
// that passes the checks for its status reaches the end, where an asynchronous load gets its
// synchronous retry. The retry calls OpenNow directly and not OnBundleCompleted, so a second
// failure returns null instead of starting another diagnosis.
std::shared_ptr<engine::AssetBundle> BundleLoader::ReportCorruptAsset() {
  std::string line = "Load AssetBundle Failed:";
  std::shared_ptr<AssetDataInfo> record;
  if (!SearchRecord(Path(), record)) {
    line += Path();
    line += " not found";
    Debuger::LogError(line);
    return nullptr;
  }
  const std::string file = record->GetFullPath();
  line += file;
  line += " async:";
  line += Bool(IsAsync());
  line += " status:";
  line += AssetStatusName(record->status);
  switch (record->status) {
    case AssetStatus::DOWNLOADED: {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) {
        // A missing file is only logged; the corrupt list gets files that exist but differ from
        // their record.
        line += " not exist";
        Debuger::LogError(line);
        return nullptr;
      }
      const std::string md5 = MD5Helper::GetFileMd5(file);
      const int64_t size = FileHelper::GetFileSize(file);
      line += fmt::format(" md5:{} size:{}", md5, size);
      // Hash and size must both match. With a recorded size of 1000, a file of 900 bytes is pushed
      // to the corrupt list and not retried; a file that matches both breaks out to the retry
      // below.
      if (md5 != record->code || size != static_cast<int64_t>(record->size)) {
        AssetsCorrupt::Push(record->GetFileNameWithSubPath());
        Debuger::LogError(line);
        return nullptr;
      }
      break;
    }
    // A bundle still marked REMOTE has no downloaded file to check, so neither a corrupt entry nor
    // a retry follows.
    case AssetStatus::REMOTE:
      Debuger::LogError(line);
      return nullptr;
    case AssetStatus::BUILT_IN: {
      if (!FileHelper::IsFileExist(file)) {
        line += " not exist split";
        // For a built-in file that is absent, the log also records whether the split manifest
        // exists, its size and whether the asset module has it ready.
        const std::string manifest = AssetHelper::GetVersionManifestPath("split");
        if (FileHelper::IsFileExist(manifest)) {
          line += fmt::format(" size:{}", FileHelper::GetFileSize(manifest));
        } else {
          line += " " + manifest + " not exist";
        }
        AssetModule* assets = AssetModule::Instance();
        line += " ready:";
        line += Bool(assets && assets->SplitManifestReady());
        Debuger::LogError(line);
        return nullptr;
      }
      break;
    }
  }
  // The file looks sound.
  if (!IsAsync()) {
    // The open that just failed was itself synchronous, so repeating it here would only do the
    // same again.
    Debuger::LogError(line);
    return nullptr;
  }
  std::shared_ptr<engine::AssetBundle> bundle = OpenNow(record);
  line += " try sync load success:";
  line += Bool(bundle != nullptr);
  // Logged even when the retry succeeds, so the failed asynchronous open still leaves a trace.
  Debuger::LogError(line);
  return bundle;
}

void BundleLoader::ImmediateFinish(std::shared_ptr<engine::AssetBundle> bundle) {
  // Nobody is told of a cancelled open; what it opened is closed again.
  engine::BundleAssets::Unload(bundle, true);
}

void BundleLoader::CancelLoad() {
  if (!m_request) return;
  ImmediateFinish(m_request.Release()->assetBundle());
}

void BundleLoader::Reset() {
  m_request.Reset();
  Loader::Reset();
}

}  // namespace Lumora::GameFramework
