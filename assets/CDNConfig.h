// CDNConfig: the ordered list of content-network bases built from the
// version-information reply, each network repeated as often as
// "config/CDNRetryData.asset" says (main twice, origin and each backup once
// by default; a count of 0 drops the network). When the server allows
// switching, the network that worked is copied over place 0, so later
// downloads start there. Main thread; the Lua host reads and writes the
// fields directly.
#pragma once

#include <string>
#include <vector>

namespace Lumora::GameFramework {

class CDNConfig {
 public:
  // Addresses end in "/". Replaces the list and forgets the last front copy.
  static void Init(const std::string& url, const std::string& backupUrl, const std::vector<std::string>& backupUrls,
                   bool isCDNSwitch);
  // The base at that place of the list; empty outside it.
  static std::string GetCDNUrl(int index);
  // Copies the base at `index` over place 0 when switching is on and the
  // index is new, above 0 and inside the list.
  static void SetCDNUrl(int index);

  // Most content networks one Init takes (the hot-fix base, its origin and
  // the backups, in that order; at least 1): a reply cannot make the walk of
  // a failing file as long as it likes. The rest are ignored, with a log line.
  static inline int MaxNetworks = 8;

  static std::vector<std::string> CDNUrls;
  static int CDNUrlsCount;  // the list's length when built; bounds every walk
  static int lastSuccessIndex;
  static bool isCDNSwitch;

  // What the last Init was given, and how many Init calls there were (the
  // version-information tests read them).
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
