// Refreshes an unsigned stored manifest from the content networks: when the
// MD5 of the stored manifest is not the one last taken from the network
// (the preference "__KEY_MD5_{GROUP}__"), the manifest is fetched into
// memory, written over the stored one (through a temporary file) and handed
// to onInitManifest as text. Does nothing while signing is on: signed
// manifests are replaced only with their signatures. Lives for one request;
// its owner keeps it until the callback has run. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Lumora::GameFramework {

class HttpMemoryGetWork;

class VersionManifestChecker {
 public:
  using InitManifestHandler = std::function<void(const std::string& manifest)>;

  VersionManifestChecker(std::string groupName, InitManifestHandler onInitManifest);
  ~VersionManifestChecker();
  VersionManifestChecker(const VersionManifestChecker&) = delete;
  VersionManifestChecker& operator=(const VersionManifestChecker&) = delete;

  void Run();

  // "__KEY_MD5_" + the group in upper case + "__".
  static std::string PrefsKey(const std::string& groupName);
  // The request in flight, if any.
  const HttpMemoryGetWork* Work() const { return m_work.get(); }

 private:
  std::string m_groupName;
  InitManifestHandler m_onInitManifest;
  std::shared_ptr<HttpMemoryGetWork> m_work;
};

}  // namespace Lumora::GameFramework
