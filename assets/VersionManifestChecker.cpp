#include "assets/VersionManifestChecker.h"

#include <vector>

#include "assets/AssetHelper.h"
#include "assets/DownloadWorkBase.h"
#include "assets/HotUpdateManifestSignature.h"
#include "assets/HttpMemoryGetWork.h"
#include "assets/config/HotFixConfig.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "core/MD5Helper.h"
#include "engine/PlayerPrefs.h"
#include "engine/StringFormat.h"

namespace Lumora::GameFramework {

VersionManifestChecker::VersionManifestChecker(std::string groupName, InitManifestHandler onInitManifest)
    : m_groupName(std::move(groupName)), m_onInitManifest(std::move(onInitManifest)) {}

VersionManifestChecker::~VersionManifestChecker() {
  if (m_work) m_work->Dispose();
}

std::string VersionManifestChecker::PrefsKey(const std::string& groupName) {
  std::string upper = groupName;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return "__KEY_MD5_" + upper + "__";
}

void VersionManifestChecker::Run() {
  if (HotUpdateManifestSignature::IsRequired()) return;
  const int32_t resVersion = HotFixConfig::State().curResVersion;
  const std::string path = AssetHelper::GetVersionManifestPath(m_groupName, resVersion);
  const std::string key = PrefsKey(m_groupName);
  const std::string storedMd5 = MD5Helper::GetFileMd5(path);
  if (!storedMd5.empty() && storedMd5 == engine::PlayerPrefs::GetString(key, "")) return;

  const ConfigData& config = ConfigData::Instance();
  const std::string name = engine::StringFormat("{0}/{1}_{2}_{3}_{4}", {m_groupName, m_groupName, config.Version,
                                                                        config.VersionCode, resVersion});
  if (m_work) m_work->Dispose();
  m_work = std::make_shared<HttpMemoryGetWork>(&HotFixConfig::GetHotFixUrl, name);
  m_work->AddCallback(nullptr, [this, path, key](ErrorCode code, const std::string&, const std::any& data) {
    const auto* bytes = std::any_cast<std::vector<uint8_t>>(&data);
    if (code != ErrorCode::SUCCESS || !bytes) return;
    const std::string receivedMd5 = MD5Helper::GetMd5(*bytes);
    const std::string currentMd5 = MD5Helper::GetFileMd5(path);
    if (receivedMd5 == currentMd5) {
      engine::PlayerPrefs::SetString(key, receivedMd5);
      return;
    }
    try {
      DownloadWorkBase::WriteFileReplacing(path, *bytes);
      engine::PlayerPrefs::SetString(key, receivedMd5);
    } catch (const std::exception&) {
      Debuger::LogError(
          engine::StringFormat("覆盖描述文件失败,name:{0} md5:{1} - {2}", {m_groupName, currentMd5, receivedMd5}));
    }
    // The owner re-reads its table from the new manifest even when it could not
    // be stored. Called last, from a copy: the owner may drop this checker in it.
    const InitManifestHandler onInitManifest = m_onInitManifest;
    if (onInitManifest) onInitManifest(std::string(bytes->begin(), bytes->end()));
  });
  m_work->Run();
}

}  // namespace Lumora::GameFramework
