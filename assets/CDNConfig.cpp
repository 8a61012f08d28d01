/*
 * Flattens the content networks of a reply into one list in which a network's repeats are separate
 * places, so a walk by index also carries out the repeats. Init rebuilds the list and SetCDNUrl
 * changes only place 0. With the default counts, main A, origin B and backups C and D give A A B C
 * D, and CDNUrlsCount is 5.
 */
#include "assets/CDNConfig.h"

#include <fmt/format.h>

#include <algorithm>

#include "assets/CDNRetryData.h"
#include "core/Debuger.h"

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
  // Null when the retry asset cannot be had; the default counts passed to take are then used as
  // they are.
  const CDNRetryData* retry = CDNRetryData::Instance();
  const auto count = [retry](const std::string& address, int defaultCount) {
    return retry ? retry->GetCount(address, defaultCount) : defaultCount;
  };
  const int limit = std::max(MaxNetworks, 1);
  int taken = 0;
  size_t ignored = 0;
  const auto take = [&](const std::string& address, int defaultCount) {
    if (taken >= limit) {
      ++ignored;
      return;
    }
    // Counted before the repeat count is known, so a network whose count is 0 adds no place but
    // still uses up one of the limit. With a limit of 8 and 11 networks named, 8 are taken and 3
    // ignored.
    ++taken;
    const int times = count(address, defaultCount);
    for (int i = 0; i < times; ++i) CDNUrls.push_back(address);
  };
  if (!url.empty()) take(url, 2);
  if (!backupUrl.empty()) take(backupUrl, 1);
  for (const std::string& backup : backupUrls) take(backup, 1);
  CDNUrlsCount = static_cast<int>(CDNUrls.size());
  if (ignored > 0) {
    Debuger::LogError(fmt::format("CDNConfig: the reply names {} content networks; the first {} are taken, {} ignored",
                                  static_cast<size_t>(taken) + ignored, taken, ignored));
  }
}

std::string CDNConfig::GetCDNUrl(int index) {
  // Both bounds are tested because the count and the vector are separate public fields that can be
  // changed apart from each other.
  if (index < 0 || index >= CDNUrlsCount || index >= static_cast<int>(CDNUrls.size())) return {};
  return CDNUrls[static_cast<size_t>(index)];
}

void CDNConfig::SetCDNUrl(int index) {
  if (index <= 0 || !isCDNSwitch) return;
  if (index >= CDNUrlsCount || index >= static_cast<int>(CDNUrls.size()) || index == lastSuccessIndex) return;
  lastSuccessIndex = index;
  // Only place 0 is overwritten, so the higher places keep their networks: in A A B C D, index 2
  // gives B A B C D, and index 3 after that gives C A B C D.
  CDNUrls[0] = CDNUrls[static_cast<size_t>(index)];
}

void CDNConfig::Reset() {
  MaxNetworks = 8;
  CDNUrls.clear();
  CDNUrlsCount = 0;
  lastSuccessIndex = 0;
  isCDNSwitch = false;
  lastInit = {};
  initCount = 0;
}

}  // namespace Lumora::GameFramework
