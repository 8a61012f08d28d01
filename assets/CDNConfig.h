// CDNConfig: the ordered list of content-network bases built from the
// version-information reply. For now it builds the list with the default
// counts (main twice, origin and each backup once) and records its Init calls;
// the per-network counts and the move of a working network to the front come
// with the downloads.
#pragma once

#include <string>
#include <vector>

namespace Lumora::GameFramework {

class CDNConfig {
 public:
  // Addresses end in "/". Replaces the list.
  static void Init(const std::string& url, const std::string& backupUrl, const std::vector<std::string>& backupUrls,
                   bool isCDNSwitch);
  // The base at that place of the list; empty outside it.
  static std::string GetCDNUrl(int index);

  static std::vector<std::string> CDNUrls;
  static int CDNUrlsCount;
  static int lastSuccessIndex;
  static bool isCDNSwitch;

  // What the last Init was given, and how many Init calls there were.
  struct InitRecord {
    std::string url;
    std::string backupUrl;
    std::vector<std::string> backupUrls;
    bool isCDNSwitch = false;
  };
  static InitRecord lastInit;
  static int initCount;
  // Back to the state before any Init.
  static void Reset();
};

}  // namespace Lumora::GameFramework
