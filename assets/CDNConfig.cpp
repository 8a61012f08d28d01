#include "assets/CDNConfig.h"

#include "assets/CDNRetryData.h"

namespace Lumora::GameFramework {

std::vector<std::string> CDNConfig::CDNUrls;
int CDNConfig::CDNUrlsCount = 0;
int CDNConfig::lastSuccessIndex = 0;
bool CDNConfig::isCDNSwitch = false;
CDNConfig::InitRecord CDNConfig::lastInit;
int CDNConfig::initCount = 0;

void CDNConfig::Init(const std::string& url, const std::string& backupUrl,
                     const std::vector<std::string>& backupUrls, bool cdnSwitch) {
  lastInit = {url, backupUrl, backupUrls, cdnSwitch};
  ++initCount;
  lastSuccessIndex = 0;
  isCDNSwitch = cdnSwitch;
  CDNUrls.clear();
  const CDNRetryData* retry = CDNRetryData::Instance();
  const auto count = [retry](const std::string& address, int defaultCount) {
    return retry ? retry->GetCount(address, defaultCount) : defaultCount;
  };
  const auto append = [](const std::string& address, int times) {
    for (int i = 0; i < times; ++i) CDNUrls.push_back(address);
  };
  if (!url.empty()) append(url, count(url, 2));
  if (!backupUrl.empty()) append(backupUrl, count(backupUrl, 1));
  for (const std::string& backup : backupUrls) append(backup, count(backup, 1));
  CDNUrlsCount = static_cast<int>(CDNUrls.size());
}

std::string CDNConfig::GetCDNUrl(int index) {
  if (index < 0 || index >= CDNUrlsCount || index >= static_cast<int>(CDNUrls.size())) return {};
  return CDNUrls[static_cast<size_t>(index)];
}

void CDNConfig::SetCDNUrl(int index) {
  if (index <= 0 || !isCDNSwitch) return;
  if (index >= CDNUrlsCount || index >= static_cast<int>(CDNUrls.size()) || index == lastSuccessIndex) return;
  lastSuccessIndex = index;
  CDNUrls[0] = CDNUrls[static_cast<size_t>(index)];
}

void CDNConfig::Reset() {
  CDNUrls.clear();
  CDNUrlsCount = 0;
  lastSuccessIndex = 0;
  isCDNSwitch = false;
  lastInit = {};
  initCount = 0;
}

}  // namespace Lumora::GameFramework
