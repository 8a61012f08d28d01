#include "assets/CDNConfig.h"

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
  if (!url.empty()) CDNUrls.insert(CDNUrls.end(), 2, url);
  if (!backupUrl.empty()) CDNUrls.push_back(backupUrl);
  CDNUrls.insert(CDNUrls.end(), backupUrls.begin(), backupUrls.end());
  CDNUrlsCount = static_cast<int>(CDNUrls.size());
}

std::string CDNConfig::GetCDNUrl(int index) {
  if (index < 0 || index >= CDNUrlsCount) return {};
  return CDNUrls[static_cast<size_t>(index)];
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
